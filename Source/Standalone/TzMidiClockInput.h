#pragma once

#include "Engine/SpscQueue.h"
#include "Engine/TzMidiClockFollower.h"
#include "Engine/TzStandaloneTransport.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <memory>

// MIDI clock from one chosen MIDI input as the Standalone's outside clock. The device's callback
// thread only queues the messages with their arrival time; the audio thread feeds them to the
// follower at the start of each block and reads the position for the block's start.
class TzMidiClockInput : public TzStandaloneTransport::ExternalClock,
                         private juce::MidiInputCallback
{
public:
    TzMidiClockInput() = default;
    ~TzMidiClockInput() override;

    // Message thread. Opens the device with this identifier (an empty one closes it); false when
    // it cannot be opened. Only ever called while the transport does not read this clock.
    bool open (const juce::String& deviceIdentifier);
    void close();
    juce::String getDeviceIdentifier() const       { return deviceIdentifier; }

    bool readPosition (int numSamples, double sampleRate, TzStandaloneTransport::ExternalPosition&) noexcept override;

    // The tempo used until two beats of pulses have come.
    void setFallbackTempo (double bpm)             { fallbackTempo.store (bpm); }

    // For tests and the device callback alike: one message arriving at a time in seconds on
    // juce::Time::getMillisecondCounterHiRes's clock.
    void receive (const juce::MidiMessage& message, double timeSeconds);

private:
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override;

    std::unique_ptr<juce::MidiInput> device;
    juce::String deviceIdentifier;
    SpscQueue<TzMidiClockFollower::Event, 1024> queue;
    TzMidiClockFollower follower;    // audio thread only
    std::atomic<double> fallbackTempo { TzStandaloneTransport::defaultTempo };
};
