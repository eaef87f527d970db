#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

// The transport of the Standalone, which has no host to give a musical position. It answers the
// processor's play-head questions like a host would: a playing flag, a tempo and a position in
// quarter notes that is exact to the sample, in 4/4 unless an outside clock gives another metre.
//
// The message thread only posts requests (play, stop, tempo, rewind, which clock rules) through
// atomics; the audio thread takes them over at the start of a block. The position is kept as a
// whole number of samples played since the last tempo change plus the position at that change,
// so the quarter-note position never drifts however long it plays or however the blocks are cut.
//
// An outside clock (JACK transport, MIDI clock) can rule instead: while one is attached and
// answers, its position, tempo, metre and playing flag are reported, and the own clock carries on
// from there (in 4/4) once it is detached. Bars are counted from position 0 in the metre that
// rules.
class TzStandaloneTransport : public juce::AudioPlayHead
{
public:
    static constexpr double minimumTempo = 20.0;
    static constexpr double maximumTempo = 300.0;
    static constexpr double defaultTempo = 120.0;
    static constexpr int beatsPerBar = 4;

    struct ExternalPosition
    {
        bool playing = false;
        double ppq = 0.0;
        double bpm = defaultTempo;     // quarter notes per minute
        int numerator = beatsPerBar, denominator = 4;
    };

    // A clock from outside, asked once per block on the audio thread; it must neither lock nor
    // allocate. It answers false while it knows no position (then the own clock stands still).
    class ExternalClock
    {
    public:
        virtual ~ExternalClock() = default;
        virtual bool readPosition (int numSamples, double sampleRate, ExternalPosition& position) noexcept = 0;
    };

    TzStandaloneTransport() = default;

    // Message thread (or any thread other than the audio thread).
    void requestPlaying (bool shouldPlay)          { requestedPlaying.store (shouldPlay); }
    void togglePlaying()                           { requestedPlaying.store (! requestedPlaying.load()); }
    bool isPlayRequested() const                   { return requestedPlaying.load(); }
    void requestTempo (double bpm)                 { requestedTempo.store (clampTempo (bpm)); }
    double getRequestedTempo() const               { return requestedTempo.load(); }
    void requestRewind()                           { rewindRequested.store (true); }
    // The clock must outlive its attachment; detach (nullptr) before deleting it.
    void attachExternalClock (ExternalClock* clock) { externalClock.store (clock); }
    // For the Standalone's close: from the next block on the transport reports stopped for good,
    // whatever clock rules (an outside clock is no longer read), so the processor ends its notes
    // and sends its sweep before the device goes.
    void halt()                                    { halted.store (true); }
    // Blocks begun so far; a block has been played in full once the next one has begun.
    std::uint64_t getBlocksBegun() const           { return blocksBegun.load(); }

    // What the strip shows, published by the audio thread at every block start.
    double getShownPpq() const                     { return shownPpq.load(); }
    bool isShownPlaying() const                    { return shownPlaying.load(); }
    double getShownTempo() const                   { return shownTempo.load(); }
    // "bar.beat" of the shown position in the metre that rules.
    juce::String getShownBarBeat() const;

    // Audio thread.
    void prepare (double sampleRate);
    // Moves on by the previous block, takes over the requests and fixes this block's position.
    void beginBlock (int numSamples);

    juce::Optional<PositionInfo> getPosition() const override;

    // Audio thread, or tests: the state the last beginBlock fixed.
    double getPpq() const                          { return blockPpq; }
    double getTempo() const                        { return blockTempo; }
    bool isPlaying() const                         { return blockPlaying; }
    std::int64_t getSamplesPlayed() const          { return samplesPlayed; }

    int getNumerator() const                       { return blockNumerator; }
    int getDenominator() const                     { return blockDenominator; }

    static double clampTempo (double bpm)          { return juce::jlimit (minimumTempo, maximumTempo, bpm); }
    // "bar.beat", both counted from 1 and beats of the metre's note value, as a transport display
    // shows it; bars are counted from position 0.
    static juce::String formatBarBeat (double ppq, int numerator = beatsPerBar, int denominator = 4);

private:
    double ppqNow() const;
    void startSegment (double ppq);

    std::atomic<bool> requestedPlaying { false };
    std::atomic<double> requestedTempo { defaultTempo };
    std::atomic<bool> rewindRequested { false };
    std::atomic<ExternalClock*> externalClock { nullptr };
    std::atomic<bool> halted { false };
    std::atomic<std::uint64_t> blocksBegun { 0 };

    std::atomic<double> shownPpq { 0.0 };
    std::atomic<bool> shownPlaying { false };
    std::atomic<double> shownTempo { defaultTempo };
    // Numerator and denominator in one word, so the strip never reads half of a change.
    std::atomic<std::uint32_t> shownMetre { (std::uint32_t) beatsPerBar << 16 | 4u };

    // Audio thread only.
    double sampleRate = 44100.0;
    double segmentStartPpq = 0.0;        // position at the last tempo change, rewind or re-sync
    std::int64_t segmentSamples = 0;     // samples played since then, at `blockTempo`
    std::int64_t samplesPlayed = 0;      // samples played in all, for the host-time fields
    int pendingSamples = 0;              // length of the block whose position is reported
    bool blockPlaying = false;
    double blockTempo = defaultTempo;
    double blockPpq = 0.0;
    int blockNumerator = beatsPerBar, blockDenominator = 4;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzStandaloneTransport)
};
