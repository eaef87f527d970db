#include "AudioThreadTrap.h"
#include "support/TestHelpers.h"
#include "Standalone/TzMidiClockInput.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

// The Standalone's audio thread, with its own transport ruling or a MIDI clock arriving from a
// device thread, while the message thread plays, stops, rewinds and changes the tempo: no heap
// call and no mutex on the audio thread, and no note left sounding at the end.
TEST (AudioThread, StandaloneTransportAndMidiClockNeitherAllocateNorLock)
{
    for (const bool midiClock : { false, true })
    {
        SCOPED_TRACE (midiClock ? "MIDI clock" : "own transport");
        tztest::TemporaryFolder folder;
        auto processor = tztest::makeStandaloneProcessor (folder.folder);
        auto& transport = *processor->getStandaloneTransport();
        TzMidiClockInput clock;

        // The audio device's side, all of it allocated up front: JUCE's Standalone player gives
        // no play head with a position.
        processor->setPlayHead (nullptr);
        processor->prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        midi.ensureSize (65536);
        int sounding[128] {};
        int noteOns = 0;
        const auto block = [&] (int n)
        {
            juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), 2, n);
            midi.clear();
            processor->processBlock (view, midi);
            for (const auto event : midi)
            {
                const auto m = event.getMessage();
                if (m.isNoteOn())
                {
                    ++noteOns;
                    ++sounding[m.getNoteNumber()];
                }
                else if (m.isNoteOff() && sounding[m.getNoteNumber()] > 0)
                {
                    --sounding[m.getNoteNumber()];
                }
            }
        };
        block (256);    // the first block may set things up
        if (midiClock)
            transport.attachExternalClock (&clock);

        std::atomic<bool> done { false };
        std::thread messages ([&]
        {
            for (int i = 0; ! done.load(); ++i)
            {
                transport.requestPlaying (i % 40 < 30);
                transport.requestTempo (60.0 + (i % 7) * 30.0);
                if (i % 97 == 0)
                    transport.requestRewind();
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        });
        std::thread midiDevice ([&]
        {
            const auto start = juce::Time::getMillisecondCounterHiRes() * 0.001;
            clock.receive (juce::MidiMessage::midiStart(), start);
            for (int i = 0; ! done.load(); ++i)
            {
                const auto now = juce::Time::getMillisecondCounterHiRes() * 0.001;
                clock.receive (juce::MidiMessage::midiClock(), now);
                if (i % 500 == 250) clock.receive (juce::MidiMessage::midiStop(), now);
                if (i % 500 == 300) clock.receive (juce::MidiMessage::midiContinue(), now);
                std::this_thread::sleep_for (std::chrono::microseconds (600));
            }
        });

        tzrt::reset();
        std::thread audioThread ([&]
        {
            tzrt::ScopedArm armed (tzrt::Trap::allocationsAndLocks);
            for (int b = 0; b < 1500; ++b)
            {
                block (64 + (b * 37) % 448);
                std::this_thread::sleep_for (std::chrono::microseconds (300));
            }
        });
        audioThread.join();
        done.store (true);
        messages.join();
        midiDevice.join();
        const int trapped = tzrt::trappedCount();
        transport.attachExternalClock (nullptr);

        EXPECT_EQ (trapped, 0) << tzrt::firstTrappedReport();
        EXPECT_GT (noteOns, 20);
        transport.requestPlaying (false);
        block (512);
        block (512);
        for (int note = 0; note < 128; ++note)
            EXPECT_EQ (0, sounding[note]) << "note " << note;
    }
}
