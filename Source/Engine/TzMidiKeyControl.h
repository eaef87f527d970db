#pragma once

#include "Engine/SpscQueue.h"

#include <juce_audio_basics/juce_audio_basics.h>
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

    TzMidiKeyControl();

    void fillKeyMap();
    const Target& targetFor (int note) const     { return keyMap[(size_t) juce::jlimit (0, 127, note)]; }

    void setEnabled (bool shouldBeOn)            { enabled.store (shouldBeOn); }
    bool isEnabled() const                       { return enabled.load(); }

    // Audio thread: offers the block's incoming events in order of sample position.
    void collect (const juce::MidiBuffer& incoming);

    // Message thread: applies every queued note in arrival order.
    template <typename ApplyFn>
    void drain (ApplyFn&& apply)
    {
        int note = 0;
        while (noteQueue.pop (note))
        {
            const auto& target = targetFor (note);
            if (target.parameterIndex >= 0)
                apply (target.parameterIndex, target.normalisedValue);
        }
    }

    void emptyQueue()                            { int note; while (noteQueue.pop (note)) {} }
    bool hasQueuedNotes() const                  { return ! noteQueue.isEmpty(); }

private:
    std::array<Target, 128> keyMap {};
    std::atomic<bool> enabled { false };
    SpscQueue<int, queueCapacity> noteQueue;
};
