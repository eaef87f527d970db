-- Plays the plug-in in a headless Ardour session and writes what it sent to the log file.
-- Run by ardour7-lua through run_ardour.sh: arg[1] = format (LV2, VST, VST3), arg[2] = plug-in id,
-- arg[3] = session folder (must not exist), arg[4] = log file.
local format, plugin_id, session_dir, log_path = arg[1], arg[2], arg[3], arg[4]
local rate, block = 48000, 512
local bar = rate * 2 -- 4 beats at 120 bpm

local function fail (msg) print ("FAIL: " .. msg) quit () error (msg) end

-- Debian's release build hides the Dummy backend, whose "10x Speed" driver runs a simulated clock
-- ten times faster than real time without dropping a block.
ARDOUR.config ():set_hide_dummy_backend (false)
local backend = AudioEngine:set_backend ("None (Dummy)", "tz", "")
if not backend then fail ("no Dummy backend") end
backend:set_driver ("10x Speed")
backend:set_buffer_size (block)

-- Ardour runs a route ahead of the transport by its playback latency and, at every start, rolls
-- it over a pre-roll before the transport moves. Nothing here is heard, so nothing is connected:
-- with no outputs there is no latency and the plug-in's position is the transport's. Connections
-- are never made and then undone, because Ardour's auto-connect thread still walks a new track's
-- ports while the script runs, and a disconnect at that moment crashes Ardour 7.3 (seen about one
-- session in twenty under load).
ARDOUR.config ():set_input_auto_connect (ARDOUR.AutoConnectOption.ManualConnect)
ARDOUR.config ():set_output_auto_connect (ARDOUR.AutoConnectOption.ManualConnect)
ARDOUR.config ():set_auto_connect_standard_busses (false)

-- Lua cannot make a loop range in Ardour 7.3, but it can make a range marker and save it; the
-- saved marker becomes the loop range before the session is opened again.
local s = create_session (session_dir, "tz", rate)
if not s then fail ("cannot create the session") end
s:locations ():add_range (Temporal.timepos_t (2 * bar), Temporal.timepos_t (4 * bar))
s:save_state ("", false, false, false, false, false)
close_session ()
local state_file = session_dir .. "/tz.ardour"
local f = io.open (state_file) local state = f:read ("a") f:close ()
local looped, count = state:gsub ('flags="IsRangeMarker"', 'flags="IsAutoLoop,IsHidden"')
if count ~= 1 then fail ("no range marker in the saved session") end
f = io.open (state_file, "w") f:write (looped) f:close ()
s = load_session (session_dir, "tz")
if not s then fail ("cannot open the session again") end

local types = { LV2 = ARDOUR.PluginType.LV2, VST = ARDOUR.PluginType.LXVST, VST3 = ARDOUR.PluginType.VST3 }
local midi1 = ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1)
local track = s:new_midi_track (midi1, midi1, false, ARDOUR.PluginInfo (), nil, nil, 1, "seq",
                                ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false):front ()
local plugin = ARDOUR.LuaAPI.new_plugin (s, plugin_id, types[format], "")
if plugin:isnil () then fail ("Ardour did not find the " .. format .. " plug-in " .. plugin_id) end
track:add_processor_by_index (plugin, 0, nil, true)
local tap = ARDOUR.LuaAPI.new_luaproc (s, "TZ MIDI Tap")
if tap:isnil () then fail ("the MIDI tap script was not found") end
track:add_processor_by_index (tap, 1, nil, true)
local shm = tap:to_insert ():plugin (0):to_luaproc ():shmem ()
for _, io in ipairs ({ track:output (), s:master_out ():output () }) do
	for i = 0, io:n_ports ():n_total () - 1 do
		if io:nth (i):connected () then fail ("Ardour connected " .. io:nth (i):name ()) end
	end
end

local UI = ARDOUR.TransportRequestSource.TRS_UI
local function now () return ARDOUR.LuaAPI.monotonic_time () end
local function wait_until (what, cond)
	local t0 = now ()
	while not cond () do
		ARDOUR.LuaAPI.usleep (1000)
		if now () - t0 > 20e6 then fail ("timed out waiting for " .. what) end
	end
end
local function pos () return s:transport_sample () end
local function rolling () return s:transport_rolling () end
-- Lets the stopped transport run some cycles, so the plug-in's stop handling is seen.
local function idle () ARDOUR.LuaAPI.usleep (30000) end
local function stop ()
	s:request_stop (false, false, UI)
	wait_until ("stop", function () return not rolling () end)
	idle ()
end
local function roll_for (samples)
	local from = pos ()
	s:request_roll (UI)
	wait_until ("roll", rolling)
	wait_until ("play", function () return pos () >= from + samples end)
end
local function locate (sample, disposition)
	s:request_locate (sample, false, disposition, UI)
	wait_until ("locate", function () return pos () >= sample and pos () < sample + bar end)
end

idle ()
-- Eight bars from the start; the stop falls wherever the transport is, mostly inside a step.
roll_for (8 * bar + 2500)
stop ()
-- Resume from where it stopped.
roll_for (bar)
stop ()
-- Locate while stopped into the middle of a step, play, then locate while rolling.
locate (12 * bar + 3000, ARDOUR.LocateTransportDisposition.MustStop)
idle ()
roll_for (bar)
locate (20 * bar, ARDOUR.LocateTransportDisposition.MustRoll)
wait_until ("play after locate", function () return pos () >= 21 * bar end)
stop ()

-- Loop bars 3 and 4 until the loop has come round five times.
if not s:locations ():auto_loop_location () then fail ("no loop range") end
local function loop_wraps ()
	local n, rec, wraps, last = shm:atomic_get_int (0), shm:to_int (1):array (), 0, nil
	for i = 0, n - 1 do
		if rec[i * 4 + 2] == -1 then
			local p = rec[i * 4 + 1]
			if last and p < last then wraps = wraps + 1 end
			last = p
		end
	end
	return wraps
end
local wraps_before = loop_wraps ()
s:request_play_loop (true, true)
wait_until ("loop", function () return loop_wraps () >= wraps_before + 5 end)
stop ()
s:request_play_loop (false, false)
idle ()

local out = io.open (log_path, "w")
if track:playback_latency () ~= 0 then fail ("the track still has a playback latency") end
out:write (string.format ("host ardour %s rate %d tempo 120 tick %.4f\n", format, rate, rate * 60 / 120 / 1920))
local n, rec = shm:atomic_get_int (0), shm:to_int (1):array ()
for i = 0, n - 1 do
	local a, b, c, d = rec[i * 4 + 1], rec[i * 4 + 2], rec[i * 4 + 3], rec[i * 4 + 4]
	if b == -1 then
		out:write (string.format ("cycle %d %d %d\n", a, c, d))
	else
		out:write (string.format ("midi %d %d %d %d\n", a, b, c, d))
	end
end
out:close ()
print ("records", n)
close_session ()
