#pragma once

#include "Engine/TzStandaloneTransport.h"

#include <atomic>

// JACK's transport as the Standalone's outside clock. JUCE's JACK device keeps its client to
// itself, so this opens a small client of its own (no ports) just to ask the transport; the query
// is meant for the process callback and takes no lock. When no client is on the server's
// timebase, JACK gives only a frame count: the position then runs at the strip's tempo.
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

    bool readPosition (int numSamples, double sampleRate, TzStandaloneTransport::ExternalPosition&) noexcept override;

    // The quarter-note position of a JACK bar/beat/tick position; beats are of `beatType`.
    static double ppqFromBarBeatTick (int bar, int beat, int tick, double ticksPerBeat, float beatsPerBar, float beatType);

private:
    std::atomic<void*> client { nullptr };
    std::atomic<double> fallbackTempo { TzStandaloneTransport::defaultTempo };
};
