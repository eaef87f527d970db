#include "Standalone/TzMidiClockInput.h"

TzMidiClockInput::~TzMidiClockInput()
{
    close();
}

bool TzMidiClockInput::open (const juce::String& identifier)
{
    close();
    if (identifier.isEmpty())
        return false;

    device = juce::MidiInput::openDevice (identifier, this);
    if (device == nullptr)
        return false;

    deviceIdentifier = identifier;
    device->start();
    return true;
}

void TzMidiClockInput::close()
{
    if (device != nullptr)
        device->stop();
    device.reset();
    deviceIdentifier.clear();
}

void TzMidiClockInput::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    // JUCE's ALSA input stamps messages in whole milliseconds, a twentieth of a pulse at 120 bpm;
    // the callback runs as the message arrives, so the fine counter read here is closer.
    receive (message, juce::Time::getMillisecondCounterHiRes() * 0.001);
}

void TzMidiClockInput::receive (const juce::MidiMessage& message, double timeSeconds)
{
    const auto size = message.getRawDataSize();
    if (size < 1 || size > 3)
        return;

    const auto* data = message.getRawData();
    const auto status = data[0];
    // Only what the follower reads crosses to the audio thread; a full queue drops the message,
    // which costs at most a pulse of position until the next one.
    if (status == 0xf8 || status == 0xfa || status == 0xfb || status == 0xfc || status == 0xf2)
        queue.push ({ status, size > 1 ? data[1] : (std::uint8_t) 0, size > 2 ? data[2] : (std::uint8_t) 0, timeSeconds });
}

bool TzMidiClockInput::readPosition (int, double, TzStandaloneTransport::ExternalPosition& position) noexcept
{
    TzMidiClockFollower::Event event;
    while (queue.pop (event))
        follower.handle (event);

    const auto now = juce::Time::getMillisecondCounterHiRes() * 0.001;
    position.playing = follower.isPlaying();
    position.ppq = follower.positionAt (now);
    position.bpm = follower.hasTempo() ? follower.getTempo() : fallbackTempo.load();
    return true;
}
