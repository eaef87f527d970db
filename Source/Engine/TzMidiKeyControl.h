#pragma once

#include "Engine/SpscQueue.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <algorithm>
#include <array>
#include <atomic>

// Incoming notes that play the controls: 36 to 47 select patterns 1 to 12, 60 to 84 transpose by
// -12 to +12. Notes are collected on the audio thread into a lock-free queue and applied on the
// message thread, so a key press acts exactly like moving the control (host, editor and undo
// all follow).
class TzMidiKeyControl
{
public:
    struct Target
    {
        int parameterIndex = -1;   // -1: the note addresses nothing
        float normalisedValue = 0.0f;
    };

    // A few hundred notes between two drains is far beyond any keyboard; beyond it notes drop.
    static constexpr size_t queueCapacity = 512;
    // The controls the key map addresses: the pattern and the transposition.
    static constexpr int maxControls = 2;

    TzMidiKeyControl();

    void fillKeyMap();
    const Target& targetFor (int note) const     { return keyMap[(size_t) juce::jlimit (0, 127, note)]; }

    void setEnabled (bool shouldBeOn)            { enabled.store (shouldBeOn); }
    bool isEnabled() const                       { return enabled.load(); }

    // Audio thread: offers the block's incoming events in order of sample position.
    void collect (const juce::MidiBuffer& incoming);

    // Message thread: sets each control its queued notes address to what its last note asks for,
    // once, in the order of those last notes. A key press acts like moving the control, and only
    // the last press decides where a control ends up; replaying every press instead (each one a
    // whole pattern switch with its undo step) lets a message thread that runs slower than the
    // notes arrive (a loaded host, or one that renders faster than real time) fall behind until
    // the queue is full and drops the newest presses, the ones that count. One call takes at most
    // a queue's worth of notes, so a player who keeps going cannot hold the message thread; the
    // block that queues a note also hands the work over again.
    template <typename ApplyFn>
    void drain (ApplyFn&& apply)
    {
        std::array<Target, maxControls> pending {};
        int numPending = 0;

        int note = 0;
        for (size_t i = 0; i < queueCapacity && noteQueue.pop (note); ++i)
        {
            const auto& target = targetFor (note);
            if (target.parameterIndex < 0)
                continue;

            const auto end = pending.begin() + numPending;
            const auto same = std::find_if (pending.begin(), end, [&target] (const Target& t)
                                            { return t.parameterIndex == target.parameterIndex; });
            if (same == end && numPending == maxControls)
            {
                // A key map addressing more controls than kept here: the oldest is set now.
                apply (pending[0].parameterIndex, pending[0].normalisedValue);
                std::rotate (pending.begin(), pending.begin() + 1, end);
            }
            else if (same != end)
            {
                std::rotate (same, same + 1, end);
            }
            else
            {
                ++numPending;
            }
            pending[(size_t) numPending - 1] = target;
        }

        for (int i = 0; i < numPending; ++i)
            apply (pending[(size_t) i].parameterIndex, pending[(size_t) i].normalisedValue);
    }

    void emptyQueue()                            { int note; while (noteQueue.pop (note)) {} }
    bool hasQueuedNotes() const                  { return ! noteQueue.isEmpty(); }

private:
    std::array<Target, 128> keyMap {};
    std::atomic<bool> enabled { false };
    SpscQueue<int, queueCapacity> noteQueue;
};
