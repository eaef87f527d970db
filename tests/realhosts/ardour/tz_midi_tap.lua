ardour {
	["type"]    = "dsp",
	name        = "TZ MIDI Tap",
	category    = "Utility",
	license     = "MIT",
	author      = "Velmora",
	description = [[Test probe: records every process cycle and every MIDI event that reaches it]]
}

-- Records go into shared memory as four ints: a cycle is (transport sample, -1, length, rolling),
-- a MIDI event (transport sample of the event, status, data 1, data 2). The session script reads
-- them; nothing here may block the process thread.
local capacity = 100000

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 } }
end

function dsp_init (rate)
	self:shmem ():allocate (1 + 4 * capacity)
	self:shmem ():atomic_set_int (0, 0)
end

function dsp_run (_, _, n_samples)
	local shm = self:shmem ()
	local count = shm:atomic_get_int (0)
	local rec = shm:to_int (1):array ()
	local pos = Session:transport_sample ()

	local function put (a, b, c, d)
		if count < capacity then
			local i = count * 4
			rec[i + 1] = a; rec[i + 2] = b; rec[i + 3] = c; rec[i + 4] = d
			count = count + 1
		end
	end

	put (pos, -1, n_samples, Session:transport_rolling () and 1 or 0)
	for _, ev in pairs (midiin) do
		local d = ev["data"]
		-- event times are 1-based sample offsets within the cycle
		put (pos + ev["time"] - 1, d[1], d[2] or 0, d[3] or 0)
	end
	shm:atomic_set_int (0, count)
end
