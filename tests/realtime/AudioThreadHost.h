#pragma once

#include "AudioThreadTrap.h"
#include "support/TestHelpers.h"

#include <atomic>
#include <functional>
#include <random>
#include <thread>
#include <vector>

namespace tzrt
{
// Kinds of traffic a host session carries besides plain playback; combine with |.
enum Traffic : unsigned
{
    steadyPlayback        = 0,
    startsAndStops        = 1u << 0,
    loops                 = 1u << 1,
    tempoChanges          = 1u << 2,
    hostMutes             = 1u << 3,    // the host automates midi_mute on the audio thread
    hostPatternSwitches   = 1u << 4,    // the host automates pattern_snapshot on the audio thread
    hostAutomation        = 1u << 5,    // the host automates other parameters on the audio thread
    chainer               = 1u << 6,    // the chainer plays four patterns, a slot every four steps
    midiKeyNotes          = 1u << 7,    // notes arrive on the MIDI input with key control on
    parameterThread       = 1u << 8,    // another thread sets parameters while the audio thread plays
    blocksAboveAnnounced  = 1u << 9,    // blocks up to 8192 samples after announcing 512
    sysexInput            = 1u << 10,   // SysEx messages arrive on the MIDI input
    everything            = (1u << 11) - 1
};

// A host that plays the processor on an audio thread of its own, the way a DAW does: the play
// head, buffers and MIDI input are prepared before playback, every block after the first runs
// with the trap armed, and the thread that calls play() acts as the message thread meanwhile.
//
// What the host does between blocks (moving the transport, automating parameters) follows a
// seeded script, so a failure replays identically apart from thread interleaving.
class AudioThreadHost : public juce::AudioPlayHead
{
public:
    static constexpr double sampleRate = 44100.0;

    AudioThreadHost (TzorvaneAudioProcessor& processorToPlay, unsigned trafficKinds, std::uint32_t seed = 1)
        : processor (processorToPlay), traffic (trafficKinds), rng (seed)
    {
        announcedBlockSize = (traffic & blocksAboveAnnounced) != 0 ? 512 : 4096;
        maxBlockSize = (traffic & blocksAboveAnnounced) != 0 ? 8192 : 4096;

        audio.setSize (2, maxBlockSize);
        // As much room as JUCE's VST2 and VST3 wrappers reserve for their MIDI buffer.
        midi.ensureSize (2048);
        output.reserve (1 << 20);

        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                parameters.push_back (ranged);

        // Looked up now: a lookup by name on the audio thread would build strings there.
        patternParameter = &parameter ("pattern_snapshot");
        muteParameter = &parameter ("midi_mute");
        for (const auto* id : { "global_swing", "global_clock", "chainer_step3", "global_transp",
                                "hexa_pitch_step2", "hexa_prob1", "global_scale", "chainer_size" })
            automatedParameters.push_back (&parameter (id));

        processor.setRateAndBufferSizeDetails (sampleRate, announcedBlockSize);
        processor.prepareToPlay (sampleRate, announcedBlockSize);
        processor.setPlayHead (this);
    }

    ~AudioThreadHost() override { processor.setPlayHead (nullptr); }

    // Plays at least `numBlocks` blocks, then two stopped blocks so every note has ended. The
    // calling thread dispatches messages and runs `messageThreadWork` meanwhile; playback goes
    // on past `numBlocks` until `messageThreadWork` returns true (slow builds need longer).
    void play (int numBlocks, const std::function<bool()>& messageThreadWork = {})
    {
        std::atomic<bool> audioDone { false }, automationDone { false };
        std::atomic<bool> messageThreadDone { ! messageThreadWork };

        std::thread automation;
        if ((traffic & parameterThread) != 0)
            automation = std::thread ([this, &automationDone, seed = (std::uint32_t) rng()] { automateFromAnotherThread (automationDone, seed); });

        std::thread audioThread ([this, numBlocks, &audioDone, &messageThreadDone]
        {
            runBlocks (numBlocks, messageThreadDone);
            audioDone.store (true);
        });

        while (! audioDone.load())
        {
            while (juce::dispatchNextMessageOnSystemQueue (true)) {}
            if (messageThreadWork && messageThreadWork())
                messageThreadDone.store (true);
            juce::Thread::sleep (1);
        }

        audioThread.join();
        automationDone.store (true);
        if (automation.joinable())
            automation.join();
    }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        for (auto* p : parameters)
            if (p->getParameterID() == id)
                return *p;
        jassertfalse;
        return *parameters.front();
    }

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (tempo);
        info.setIsPlaying (playing);
        info.setPpqPosition (ppq);
        info.setTimeInSamples (samplePosition);
        info.setTimeSignature (TimeSignature { 4, 4 });
        if ((traffic & loops) != 0)
        {
            info.setIsLooping (true);
            info.setLoopPoints (LoopPoints { loopStart, loopEnd });
        }
        return info;
    }

    const std::vector<TzHostSimulator::TimedMessage>& getOutput() const   { return output; }
    int getNoteOns() const                                          { return noteOns; }
    int getLastPatternSwitch() const                                { return lastPatternSwitch; }
    int getLastPatternKey() const                                   { return lastPatternKey; }
    int getLastTransposeKey() const                                 { return lastTransposeKey; }

private:
    void runBlocks (int numBlocks, const std::atomic<bool>& messageThreadDone)
    {
        int stoppedBlocks = 0;
        for (int b = 0; stoppedBlocks < 2; ++b)
        {
            const bool finalStop = b >= numBlocks && messageThreadDone.load();
            stoppedBlocks += finalStop ? 1 : 0;
            if (finalStop)
                playing = false;
            else
                moveTransport (b);

            const int n = finalStop ? 512 : drawBlockSize();
            prepareIncomingMidi (b, n);

            if (! finalStop && b > 0)
                automateFromAudioThread (b);

            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, n);
            {
                // Every block, the first included, does without the heap and without locks.
                ScopedArm armed (Trap::allocationsAndLocks);
                processor.processBlock (block, midi);
            }

            for (const auto metadata : midi)
            {
                const auto message = metadata.getMessage();
                if (message.isNoteOn())
                    ++noteOns;
                if (output.size() < output.capacity())
                    output.push_back ({ samplePosition + metadata.samplePosition, message });
            }

            samplePosition += n;
            if (playing)
                ppq += n * tempo / (60.0 * sampleRate);

            // A host runs blocks in real time; a short pause lets the message thread and the
            // automation thread interleave with playback as they would there.
            std::this_thread::sleep_for (std::chrono::microseconds (100));
        }
    }

    int drawBlockSize()
    {
        // Mostly common sizes, often odd ones (hosts cut blocks at loop points and automation).
        static constexpr int common[] { 32, 64, 128, 256, 512, 1024, 2048, 4096 };
        if (std::uniform_int_distribution<int> (0, 2) (rng) == 0)
            return common[std::uniform_int_distribution<int> (0, 7) (rng)] * maxBlockSize / 4096;
        return std::uniform_int_distribution<int> (1, maxBlockSize) (rng);
    }

    void moveTransport (int b)
    {
        if ((traffic & startsAndStops) != 0 && b % 40 >= 36)
        {
            if (playing)
                ppq = (double) std::uniform_int_distribution<int> (-2, 16) (rng);   // may start in pre-roll
            playing = false;
        }
        else
        {
            playing = true;
        }

        if ((traffic & loops) != 0 && playing && ppq >= loopEnd)
            ppq = loopStart + (ppq - loopEnd);

        if ((traffic & tempoChanges) != 0 && b % 7 == 0)
            tempo = std::uniform_real_distribution<double> (40.0, 240.0) (rng);
    }

    void prepareIncomingMidi (int b, int numSamples)
    {
        midi.clear();

        if ((traffic & sysexInput) != 0 && b % 4 == 1)
        {
            // A device inquiry reply and a longer dump, as controllers send them.
            const juce::uint8 inquiry[] { 0xf0, 0x7e, 0x00, 0x06, 0x02, 0x41, 0x10, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xf7 };
            juce::uint8 dump[96] { 0xf0, 0x43, 0x10 };
            for (size_t i = 3; i < sizeof (dump) - 1; ++i)
                dump[i] = (juce::uint8) (i * 7 % 128);
            dump[sizeof (dump) - 1] = 0xf7;
            midi.addEvent (inquiry, (int) sizeof (inquiry), 0);
            midi.addEvent (dump, (int) sizeof (dump), numSamples - 1);
        }

        if ((traffic & midiKeyNotes) == 0 || b % 3 != 0)
            return;

        // A pattern key, a transpose key and a key that addresses nothing, with their note-offs.
        lastPatternKey = 36 + std::uniform_int_distribution<int> (0, 11) (rng);
        lastTransposeKey = 60 + std::uniform_int_distribution<int> (0, 24) (rng);
        const int keys[] { lastPatternKey, 20, lastTransposeKey };
        for (int k = 0; k < 3; ++k)
        {
            const int at = std::uniform_int_distribution<int> (0, numSamples - 1) (rng);
            midi.addEvent (juce::MidiMessage::noteOn (1 + k, keys[k], 0.7f), at);
            midi.addEvent (juce::MidiMessage::noteOff (1 + k, keys[k]), at);
        }
    }

    // The host's own parameter changes. JUCE's parameter classes notify their listeners under
    // their listener locks (recursive CriticalSections), on the audio thread as VST3 and AU hosts
    // deliver automation; those locks are JUCE's, so the heap and every other lock are trapped.
    void automateFromAudioThread (int b)
    {
        ScopedArm armed (Trap::allocationsAndPlainLocks);

        if ((traffic & hostPatternSwitches) != 0 && b % 17 == 0)
        {
            lastPatternSwitch = (lastPatternSwitch + 5) % 12;
            patternParameter->setValueNotifyingHost ((float) lastPatternSwitch / 11.0f);
        }

        if ((traffic & hostMutes) != 0 && b % 23 == 0)
            muteParameter->setValueNotifyingHost (b % 46 == 0 ? 1.0f : 0.0f);

        if ((traffic & hostAutomation) != 0 && b % 5 == 0)
        {
            auto* p = automatedParameters[(size_t) (b / 5) % automatedParameters.size()];
            p->setValueNotifyingHost (std::uniform_real_distribution<float> (0.0f, 1.0f) (rng));
        }
    }

    // Another thread (a host's automation or UI thread) sets any parameter at any moment.
    void automateFromAnotherThread (const std::atomic<bool>& done, std::uint32_t seed)
    {
        std::mt19937 own (seed);
        while (! done.load())
        {
            auto* p = parameters[(size_t) std::uniform_int_distribution<int> (0, (int) parameters.size() - 1) (own)];
            p->setValueNotifyingHost (std::uniform_real_distribution<float> (0.0f, 1.0f) (own));
            std::this_thread::sleep_for (std::chrono::microseconds (std::uniform_int_distribution<int> (20, 300) (own)));
        }
    }

    TzorvaneAudioProcessor& processor;
    const unsigned traffic;
    std::mt19937 rng;
    std::vector<juce::RangedAudioParameter*> parameters, automatedParameters;
    juce::RangedAudioParameter* patternParameter = nullptr;
    juce::RangedAudioParameter* muteParameter = nullptr;

    int announcedBlockSize = 4096, maxBlockSize = 4096;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;

    // The transport, read by the processor on the audio thread and moved only there.
    double tempo = 120.0, ppq = 0.0;
    bool playing = false;
    std::int64_t samplePosition = 0;
    const double loopStart = 2.0, loopEnd = 6.0;

    std::vector<TzHostSimulator::TimedMessage> output;
    int noteOns = 0;
    int lastPatternSwitch = 0, lastPatternKey = -1, lastTransposeKey = -1;
};
} // namespace tzrt
