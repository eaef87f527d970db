#include "AudioThreadHost.h"
#include "Processor/StateDocument.h"

#include <gtest/gtest.h>

using tzrt::AudioThreadHost;

namespace
{
juce::MemoryBlock saveState (TzorvaneAudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

void restoreState (TzorvaneAudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), (int) state.getSize());
}

std::string documentText (TzorvaneAudioProcessor& processor)
{
    return processor.createStateDocument()->toString (juce::XmlElement::TextFormat().singleLine()).toStdString();
}
} // namespace

// The host saves and restores the state on the message thread while the audio thread plays and
// a third thread automates parameters. Nothing may race (the ThreadSanitizer build runs this),
// the audio thread stays free of the heap and locks, no note is left hanging, and once the
// threads are quiet a restore still gives back exactly what was saved.
TEST (Concurrency, StateSaveAndRestoreWhileTheAudioThreadPlaysAndAnotherThreadAutomates)
{
    tztest::ProcessorFixture f;

    f.set ("hexa_pitch_step0", 5);
    f.set ("global_transp", 15);
    f.set ("chainer_onoff", 1);
    f.set ("chainer_speed", 0);
    f.set ("chainer_step2", 4);
    f.set ("midiinput_input", 1);
    f.set ("pattern_snapshot", 2);
    f.set ("hexa_pitch_step1", 9);
    const auto stateA = saveState (*f.processor);
    const auto documentA = documentText (*f.processor);

    f.set ("pattern_snapshot", 7);
    f.set ("hexa_prob1", 0.5f);
    f.set ("global_clock", 0);
    f.set ("global_swing", 0.4f);
    f.set ("chainer_onoff", 0);
    const auto stateB = saveState (*f.processor);

    tzrt::reset();
    AudioThreadHost host (*f.processor,
                          tzrt::parameterThread | tzrt::hostPatternSwitches | tzrt::midiKeyNotes
                              | tzrt::tempoChanges | tzrt::loops | tzrt::startsAndStops,
                          23);
    int restores = 0;
    host.play (2000, [&]
    {
        const auto saved = saveState (*f.processor);
        const auto document = tzstate::readChunk (saved.getData(), (int) saved.getSize());
        EXPECT_TRUE (document != nullptr && document->hasTagName ("TZORVANEFREE"));
        restoreState (*f.processor, (restores++ % 2) == 0 ? stateA : stateB);
        return restores >= 40;
    });

    EXPECT_EQ (tzrt::trappedCount(), 0) << tzrt::firstTrappedReport();
    EXPECT_GT (host.getNoteOns(), 20);
    EXPECT_EQ (tztest::countSounding (host.getOutput()), 0);

    // What the other threads handed over is carried out first, so it cannot land after the restore.
    f.processor->timerCallback (TzorvaneAudioProcessor::messageThreadTimer);
    restoreState (*f.processor, stateA);
    EXPECT_EQ (documentText (*f.processor), documentA);
}

// A pattern switch the host makes off the message thread is carried out there later. If the
// parameter moved again in between (a restore, a key, the editor), the late switch must land on
// the pattern the parameter names now, never on the stale one: otherwise the shown pattern and
// the parameter part, and the next save writes the live values into the wrong pattern.
TEST (Concurrency, ALateHostPatternSwitchFollowsTheParameterAsItNowStands)
{
    struct Case { const char* how; std::function<void (tztest::ProcessorFixture&, const juce::MemoryBlock&)> moveBack; };
    const Case cases[] {
        { "restore",          [] (auto& f, const auto& state) { restoreState (*f.processor, state); } },
        { "editor or preset", [] (auto& f, const auto&)       { f.set ("pattern_snapshot", 2); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.how);
        tztest::ProcessorFixture f;
        f.set ("pattern_snapshot", 2);
        f.set ("hexa_pitch_step1", 9);
        const auto state = saveState (*f.processor);

        auto* pattern = f.processor->getParameterState().getParameter ("pattern_snapshot");
        std::thread ([pattern] { pattern->setValueNotifyingHost (10.0f / 11.0f); }).join();
        c.moveBack (f, state);
        f.processor->timerCallback (TzorvaneAudioProcessor::messageThreadTimer);

        EXPECT_EQ ((int) f.get ("pattern_snapshot"), 2);
        EXPECT_EQ (f.processor->getCurrentPattern(), 2);
        EXPECT_EQ ((int) f.get ("hexa_pitch_step1"), 9);
    }
}
