#include "Engine/TzMidiClockFollower.h"

#include <algorithm>

namespace
{
constexpr std::uint8_t clockStatus = 0xf8;
constexpr std::uint8_t startStatus = 0xfa;
constexpr std::uint8_t continueStatus = 0xfb;
constexpr std::uint8_t stopStatus = 0xfc;
constexpr std::uint8_t songPositionStatus = 0xf2;

// Intervals far outside 20 to 300 beats per minute are gaps or bursts, not tempo; the room above
// 300 lets a jittered pulse at 300 through.
constexpr double shortestInterval = 60.0 / (450.0 * TzMidiClockFollower::pulsesPerQuarter);
constexpr double longestInterval = 60.0 / (18.0 * TzMidiClockFollower::pulsesPerQuarter);

// Until the window holds this many intervals after a gap, the last tempo stands.
constexpr int fewestIntervals = 6;
} // namespace

void TzMidiClockFollower::reset()
{
    *this = TzMidiClockFollower();
}

void TzMidiClockFollower::handle (const Event& event)
{
    switch (event.status)
    {
        case clockStatus:
            pulse (event.timeSeconds);
            break;

        case startStatus:
            running = true;
            pulseCount = -1;
            break;

        case continueStatus:
            running = true;
            // The next pulse plays the position after the last one played.
            break;

        case stopStatus:
            running = false;
            break;

        case songPositionStatus:
        {
            // Counted in sixteenth notes, six pulses each; senders send it only while stopped.
            const int sixteenths = (event.data1 & 0x7f) | ((event.data2 & 0x7f) << 7);
            pulseCount = (std::int64_t) sixteenths * 6 - 1;
            break;
        }

        default:
            break;
    }
}

void TzMidiClockFollower::pulse (double timeSeconds)
{
    const auto capacity = (int) window.size();
    if (windowSize > 0)
    {
        const auto interval = timeSeconds - lastPulseTime;
        if (interval < shortestInterval || interval > longestInterval)
            windowSize = 0;
    }

    if (windowSize == capacity)
    {
        windowStart = (windowStart + 1) % capacity;
        --windowSize;
    }
    window[(size_t) ((windowStart + windowSize) % capacity)] = timeSeconds;
    ++windowSize;

    if (windowSize > fewestIntervals)
    {
        const auto span = timeSeconds - window[(size_t) windowStart];
        tempo = 60.0 * (windowSize - 1) / (span * pulsesPerQuarter);
    }

    lastPulseTime = timeSeconds;

    if (running)
        ++pulseCount;
}

double TzMidiClockFollower::positionAt (double timeSeconds) const
{
    if (pulseCount < 0)
        return 0.0;

    double fraction = 0.0;
    if (running && tempo > 0.0)
        fraction = std::clamp ((timeSeconds - lastPulseTime) * tempo * pulsesPerQuarter / 60.0, 0.0, 0.999);

    return ((double) pulseCount + fraction) / pulsesPerQuarter;
}
