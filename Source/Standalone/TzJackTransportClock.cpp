#include "Standalone/TzJackTransportClock.h"

#if TZ_HAS_JACK
 #include <jack/jack.h>
 #include <jack/transport.h>
#endif

double TzJackTransportClock::ppqFromBarBeatTick (int bar, int beat, int tick, double ticksPerBeat, float beatsPerBar, float beatType)
{
    // JACK counts bars and beats from 1; a beat is a 1/beatType note, a quarter note is 1/4.
    const double beats = (double) (bar - 1) * beatsPerBar + (beat - 1) + (ticksPerBeat > 0.0 ? tick / ticksPerBeat : 0.0);
    return beats * 4.0 / (beatType > 0.0f ? beatType : 4.0);
}

#if TZ_HAS_JACK

TzJackTransportClock::~TzJackTransportClock()
{
    if (auto* c = static_cast<jack_client_t*> (client.exchange (nullptr)))
        jack_client_close (c);
}

bool TzJackTransportClock::isAvailable()    { return true; }

bool TzJackTransportClock::connect()
{
    if (isConnected())
        return true;

    jack_status_t status {};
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

bool TzJackTransportClock::readPosition (int, double, TzStandaloneTransport::ExternalPosition& position) noexcept
{
    auto* c = static_cast<jack_client_t*> (client.load());
    if (c == nullptr)
        return false;

    jack_position_t jackPosition {};
    const auto state = jack_transport_query (c, &jackPosition);
    position.playing = state == JackTransportRolling;

    if ((jackPosition.valid & JackPositionBBT) != 0 && jackPosition.beats_per_minute > 0.0)
    {
        position.bpm = jackPosition.beats_per_minute;
        position.ppq = ppqFromBarBeatTick (jackPosition.bar, jackPosition.beat, jackPosition.tick,
                                           jackPosition.ticks_per_beat, jackPosition.beats_per_bar, jackPosition.beat_type);
    }
    else
    {
        position.bpm = fallbackTempo.load();
        const auto rate = jackPosition.frame_rate > 0 ? (double) jackPosition.frame_rate : 48000.0;
        position.ppq = (double) jackPosition.frame * position.bpm / (60.0 * rate);
    }
    return true;
}

#else

TzJackTransportClock::~TzJackTransportClock() = default;
bool TzJackTransportClock::isAvailable()    { return false; }
bool TzJackTransportClock::connect()        { return false; }
void TzJackTransportClock::startRolling()   {}
void TzJackTransportClock::stopRolling()    {}
bool TzJackTransportClock::readPosition (int, double, TzStandaloneTransport::ExternalPosition&) noexcept { return false; }

#endif
