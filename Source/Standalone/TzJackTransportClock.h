#pragma once

#include "Engine/TzStandaloneTransport.h"
#include "Standalone/TzJackPositionFollower.h"

#include <atomic>

// JACK's transport as the Standalone's outside clock. JUCE's JACK device keeps its client to
// itself, so this opens a small client of its own (no ports) just to ask the transport; the query
// is meant for the process callback and takes no lock. A timebase master's bars, beats, metre and
// tempo rule (see TzJackPositionFollower); when no client is on the server's timebase, JACK gives
// only a frame count: the position then runs at the strip's tempo.
// Built only where the Standalone links libjack; elsewhere isAvailable() is false.
class TzJackTransportClock : public TzStandaloneTransport::ExternalClock
{
public:
    TzJackTransportClock() = default;
    ~TzJackTransportClock() override;

    static bool isAvailable();

    // Message thread: joins the running server (never starts one). False when there is none.
    bool connect();
    bool isConnected() const                  { return client.load() != nullptr; }

    void setFallbackTempo (double bpm)        { fallbackTempo.store (bpm); }

    // Starts or stops JACK's transport for every client on the server, as any transport control does.
    void startRolling();
    void stopRolling();
    // Places JACK's transport at frame 0, for every client on the server.
    void locateToStart();

    bool readPosition (int numSamples, double sampleRate, TzStandaloneTransport::ExternalPosition&) noexcept override;

private:
    std::atomic<void*> client { nullptr };
    std::atomic<double> fallbackTempo { TzStandaloneTransport::defaultTempo };
    TzJackPositionFollower follower;    // audio thread only
};
