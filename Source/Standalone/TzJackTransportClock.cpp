/*
 * Reads JACK's transport through a small client of its own and hands each cycle's reading to
 * TzJackPositionFollower, which turns it into the Standalone's position. With libjack, the client
 * sits in an atomic: the message thread sets it in connect(), the destructor takes it out, and the
 * audio thread only loads it in readPosition. The same client starts, stops and locates the
 * server's transport for every client. Without libjack every call does nothing, and readPosition
 * reports no position.
 */
#include "Standalone/TzJackTransportClock.h"

#if TZ_HAS_JACK
 #include <jack/jack.h>
 #include <jack/transport.h>
#endif

#if TZ_HAS_JACK

TzJackTransportClock::~TzJackTransportClock()
{
    // The pointer is swapped to null before closing, so a later load finds no client rather than a
    // closed one.
    if (auto* c = static_cast<jack_client_t*> (client.exchange (nullptr)))
        jack_client_close (c);
}

bool TzJackTransportClock::isAvailable()    { return true; }

bool TzJackTransportClock::connect()
{
    if (isConnected())
        return true;

    jack_status_t status {};
    // With JackNoStartServer, the open fails and returns null when no server is running.
    auto* c = jack_client_open ("TZ-Orvane_free transport", JackNoStartServer, &status);
    if (c == nullptr)
        return false;

    client.store (c);
    return true;
}

void TzJackTransportClock::startRolling()
{
    if (auto* c = static_cast<jack_client_t*> (client.load()))
        jack_transport_start (c);
}

void TzJackTransportClock::stopRolling()
{
    if (auto* c = static_cast<jack_client_t*> (client.load()))
        jack_transport_stop (c);
}

void TzJackTransportClock::locateToStart()
{
    if (auto* c = static_cast<jack_client_t*> (client.load()))
        jack_transport_locate (c, 0);
}

bool TzJackTransportClock::readPosition (int numSamples, double, TzStandaloneTransport::ExternalPosition& position) noexcept
{
    auto* c = static_cast<jack_client_t*> (client.load());
    if (c == nullptr)
        return false;

    jack_position_t jackPosition {};
    const auto state = jack_transport_query (c, &jackPosition);

    TzJackPositionFollower::Reading reading;
    reading.rolling = state == JackTransportRolling;
    reading.frame = jackPosition.frame;
    reading.frameRate = (double) jackPosition.frame_rate;
    // The bar, beat and metre fields are copied even when this flag is clear; the follower then
    // ignores them and counts frames instead.
    reading.hasBarBeat = (jackPosition.valid & JackPositionBBT) != 0;
    reading.bar = jackPosition.bar;
    reading.beat = jackPosition.beat;
    reading.tick = jackPosition.tick;
    reading.ticksPerBeat = jackPosition.ticks_per_beat;
    reading.beatsPerBar = jackPosition.beats_per_bar;
    reading.beatType = jackPosition.beat_type;
    reading.beatsPerMinute = jackPosition.beats_per_minute;

    // The sample-rate argument goes unused because JACK reports its own frame rate. The fallback
    // tempo matters only while no timebase master gives bars and beats.
    position = follower.follow (reading, numSamples, fallbackTempo.load());
    return true;
}

#else

TzJackTransportClock::~TzJackTransportClock() = default;
bool TzJackTransportClock::isAvailable()    { return false; }
bool TzJackTransportClock::connect()        { return false; }
void TzJackTransportClock::startRolling()   {}
void TzJackTransportClock::stopRolling()    {}
void TzJackTransportClock::locateToStart()  {}
bool TzJackTransportClock::readPosition (int, double, TzStandaloneTransport::ExternalPosition&) noexcept { return false; }

#endif
