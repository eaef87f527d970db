#pragma once

#include "Engine/TzStandaloneTransport.h"

#include <cstdint>

// Turns what JACK's transport says in each cycle into the Standalone's position, without libjack
// (so it is tested without a server).
//
// With a timebase master on the server, its bar, beat, tick and metre rule: the position in
// quarter notes is the master's (a beat is a 1/beatType note, and the master's tempo counts those
// beats). A master's bars and beats come in whole ticks and, when the server misses cycles, may
// be those of an earlier cycle while the frame has moved on; so while the frame runs on without a
// jump, the tempo holds and the master agrees within a few ticks, the position is carried on from
// the frame count, exact to the sample, instead of taking up the master's rounding every cycle.
// A locate, a start, a tempo or metre change, or a master that no longer agrees takes the
// master's position afresh.
//
// Without a master JACK gives only a frame count: the position is that count at the given tempo,
// in 4/4 from frame 0.
class TzJackPositionFollower
{
public:
    // One cycle of JACK's transport, as jack_transport_query gives it.
    struct Reading
    {
        bool rolling = false;
        std::uint32_t frame = 0;
        double frameRate = 0.0;
        bool hasBarBeat = false;        // JackPositionBBT is valid (a timebase master is on the server)
        int bar = 1, beat = 1, tick = 0;
        double ticksPerBeat = 0.0;
        double beatsPerBar = 4.0, beatType = 4.0, beatsPerMinute = 0.0;
    };

    // Audio thread: the position for a cycle of `numSamples` frames. `tempoWithoutMaster` is the
    // quarter-note tempo used while no master is on the server.
    TzStandaloneTransport::ExternalPosition follow (const Reading&, int numSamples, double tempoWithoutMaster) noexcept;

    // The quarter-note position of a JACK bar/beat/tick position; beats are of `beatType`.
    static double ppqFromBarBeatTick (int bar, int beat, int tick, double ticksPerBeat, double beatsPerBar, double beatType);
    // A master's tempo counts its own beats: in quarter notes per minute.
    static double quarterTempo (double beatsPerMinute, double beatType);

private:
    // The master's position carried on from: quarter notes at a frame, at a tempo and metre.
    bool anchored = false;
    double anchorPpq = 0.0, anchorTempo = 0.0;
    std::uint32_t anchorFrame = 0;
    int numerator = 4, denominator = 4;
    // The last cycle, to see a frame that jumped and bars and beats left over from an earlier one.
    bool lastRolling = false;
    std::uint32_t expectedFrame = 0, lastFrame = 0;
    int lastBar = 0, lastBeat = 0, lastTick = -1;
    double lastMasterPpq = 0.0;
};
