#pragma once

#include "Processor/TzorvaneAudioProcessor.h"
#include "Processor/TzHostSimulator.h"

#include <juce_events/juce_events.h>
#include <functional>
#include <memory>
#include <vector>

namespace juce
{
// JUCE's Linux message loop step; plug-in builds have no modal dispatch loop to call instead.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace tztest
{
// Runs the message loop for about `milliseconds` (timers, async updates).
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        while (juce::dispatchNextMessageOnSystemQueue (true)) {}
        juce::Thread::sleep (1);
    }
}

// Runs the message loop until `done` holds or `timeoutMs` passed; returns whether it held.
inline bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 2000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        while (juce::dispatchNextMessageOnSystemQueue (true)) {}
        juce::Thread::sleep (1);
    }
    return true;
}

struct TemporaryFolder
{
    TemporaryFolder()
        : folder (juce::File::createTempFile ("tz-test"))
    {
        folder.createDirectory();
    }
    ~TemporaryFolder() { folder.deleteRecursively(); }

    juce::File folder;
};

// A processor made the way JUCE's Standalone wrapper makes it: it then runs its own transport.
inline std::unique_ptr<TzorvaneAudioProcessor> makeStandaloneProcessor (const juce::File& settingsFolder)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    auto processor = std::make_unique<TzorvaneAudioProcessor> (settingsFolder);
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

// A processor with its own settings folder and a fixed random sequence.
struct ProcessorFixture
{
    explicit ProcessorFixture (std::int64_t seed = 1234)
        : processor (std::make_unique<TzorvaneAudioProcessor> (settings.folder))
    {
        processor->useFixedRandomSeed (seed);
    }

    // Sets a parameter in its own units, the way the editor or a preset does.
    void set (const juce::String& id, float value)
    {
        const int index = processor->getModel().getParamTable().indexOf (id);
        jassert (index >= 0);
        processor->getModel().setParameterNormalised (index, value / processor->getModel().getParamTable().getRangeEnd (index));
    }

    float get (const juce::String& id) const
    {
        return processor->getModel().getParameterState().getRawParameterValue (id)->load();
    }

    TemporaryFolder settings;
    std::unique_ptr<TzorvaneAudioProcessor> processor;
};

inline bool isNoteOn (const juce::MidiMessage& m)   { return m.isNoteOn (false); }
inline bool isNoteOff (const juce::MidiMessage& m)  { return m.isNoteOff (true); }

inline std::vector<TzHostSimulator::TimedMessage> noteOns (const std::vector<TzHostSimulator::TimedMessage>& events)
{
    std::vector<TzHostSimulator::TimedMessage> result;
    for (const auto& e : events)
        if (isNoteOn (e.message))
            result.push_back (e);
    return result;
}

// Notes left sounding after `events`, counting every note-on against the next note-off of the
// same channel and note.
inline int countSounding (const std::vector<TzHostSimulator::TimedMessage>& events)
{
    int sounding[16][128] {};
    for (const auto& e : events)
    {
        const auto& m = e.message;
        if (isNoteOn (m))
            ++sounding[m.getChannel() - 1][m.getNoteNumber()];
        else if (isNoteOff (m))
            sounding[m.getChannel() - 1][m.getNoteNumber()] = 0;
    }

    int total = 0;
    for (auto& channel : sounding)
        for (int count : channel)
            total += count;
    return total;
}
} // namespace tztest
