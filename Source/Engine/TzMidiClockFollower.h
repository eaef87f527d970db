#pragma once

#include <array>
#include <cstdint>

// Follows a MIDI clock: 24 pulses per quarter note, Start, Stop, Continue and Song Position
// Pointer. Every message is handed over with the time it arrived. Pulses from USB and software
// senders jitter by a millisecond or more against a pulse length of about 20 ms, so the tempo is
// taken over the last two beats of pulses: only the jitter of the window's two ends counts, and a
// real tempo change is fully taken over two beats later. Pure logic: no thread, no device, no
// allocation.
class TzMidiClockFollower
{
public:
    static constexpr int pulsesPerQuarter = 24;

    struct Event
    {
        std::uint8_t status = 0;
        std::uint8_t data1 = 0;
        std::uint8_t data2 = 0;
        double timeSeconds = 0.0;
    };

    // Every message is accepted; all but the realtime and song-position ones are ignored.
    void handle (const Event& event);
    void reset();

    // Running and the first pulse after Start or Continue has come: the sequencer plays.
    bool isPlaying() const                  { return running && pulseCount >= 0; }
    bool isRunning() const                  { return running; }
    bool hasTempo() const                   { return tempo > 0.0; }
    double getTempo() const                 { return tempo; }   // beats per minute; 0 until known

    // Quarter notes from the song start at `timeSeconds`: the last pulse plus the time since,
    // never reaching the next pulse before it comes (a sender that pauses is not run past).
    double positionAt (double timeSeconds) const;

    std::int64_t getPulseCount() const      { return pulseCount; }

private:
    void pulse (double timeSeconds);

    bool running = false;
    // The pulse number of the last pulse; one less than the next pulse's after Start, Continue
    // or a song position, since the first pulse after them marks their position.
    std::int64_t pulseCount = -1;
    double lastPulseTime = 0.0;

    // Arrival times of the latest pulses, for the tempo; emptied at a gap or a burst.
    static constexpr int windowIntervals = 2 * pulsesPerQuarter;
    std::array<double, windowIntervals + 1> window {};
    int windowStart = 0, windowSize = 0;
    double tempo = 0.0;
};
