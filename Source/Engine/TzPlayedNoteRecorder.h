#pragma once

#include "Engine/TzTransportFollower.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

// Keeps what the plug-in sent to the host, note by note, at its musical position, so the last
// bars can be captured as a clip. The audio thread is the only writer; the message thread reads
// a copy whenever it likes. Nothing on the writer's side locks or allocates: the store is a ring
// of atomic words made once in prepare(), and a reader validates what it copied instead of
// stopping the writer (the copy-and-validate form of a sequence lock).
//
// Positions are the host's quarter notes. Playing is cut into takes: a stop, a loop jump or any
// other relocation, and a change of the bar grid, end one take and the next playing block
// starts another, so a capture never joins music that was not played in one stretch. Whole blocks
// a server missed under load (the position moves on by exact multiples of the block) are no
// relocation: the take goes on.
class TzPlayedNoteRecorder
{
public:
    // Room for the last 64 bars at the fastest division ("1/32T", 48 steps to a 4/4 bar) with
    // two notes to a step, each a note-on and a note-off.
    static constexpr int barsKept = 64;
    static constexpr int stepsPerBarAtFastestDivision = 48;
    static constexpr int eventsPerStep = 4;
    static constexpr int defaultCapacity = 16384;
    static_assert (defaultCapacity >= barsKept * stepsPerBarAtFastestDivision * eventsPerStep, "ring too small");
    static_assert (std::atomic<double>::is_always_lock_free && std::atomic<std::uint64_t>::is_always_lock_free,
                   "the audio thread writes these words; a lock behind them would make it wait");

    struct Event
    {
        double ppq = 0.0;
        bool noteOn = false;
        int channel = 1, note = 0, velocity = 0;
    };

    // One take as the reader copied it.
    struct Take
    {
        std::uint32_t id = 0;
        double startPpq = 0.0;     // where the take's first block began
        double reachedPpq = 0.0;   // where its last playing block ended
        double tempo = 120.0;      // of its last playing block
        double barOrigin = 0.0;    // a bar line of the host's grid
        double barLength = 4.0;    // in quarter notes
        int numerator = 4, denominator = 4;
        // Where what is left of the take begins, when the ring has overwritten its beginning.
        double keptFromPpq = std::numeric_limits<double>::lowest();
        std::vector<Event> events; // in the order they were sent
    };

    TzPlayedNoteRecorder() = default;

    // Before playback (prepareToPlay), never while the audio thread records. Makes the ring
    // once; a capacity is a power of two (tests use small rings to see them wrap).
    void prepare (int capacity = defaultCapacity);

    // Audio thread, every block, as its notes are written: beginBlock once the engine has read
    // the transport (`transport` as it read it), then every note event the host receives, in the
    // order they are written, then endBlock once the output is final. Recording an event where it
    // is written costs a few stores; reading it back out of the host's buffer would parse it.
    // Events of different notes may be written out of time order (they are kept in the buffer's
    // order); those of one note come in their order in time, as the engine writes them.
    void beginBlock (const TzTransportFollower::Transport& transport, int numSamples, double sampleRate) noexcept;
    void noteOn (int samplePosition, int channel, int note, int velocity) noexcept;
    void noteOff (int samplePosition, int channel, int note) noexcept;
    void endBlock() noexcept;

    // Any thread but the writer's: the latest take that played and the one before it (as far
    // as the ring still holds it), newest first; empty before anything has played.
    std::vector<Take> readRecentTakes() const;
    std::optional<Take> readLatestTake() const;

    int getCapacity() const noexcept    { return capacity.load (std::memory_order_acquire); }

private:
    struct Header
    {
        std::uint32_t take = 0;
        double startPpq = 0.0, reachedPpq = 0.0, tempo = 120.0, barOrigin = 0.0, barLength = 4.0;
        int numerator = 4, denominator = 4;
    };

    struct Slot
    {
        std::atomic<double> ppq { 0.0 };
        std::atomic<std::uint64_t> word { 0 };   // take, status, note, velocity, channel
    };

    static std::uint64_t packWord (std::uint32_t take, bool noteOn, int channel, int note, int velocity) noexcept
    {
        return ((std::uint64_t) take << 32) | ((std::uint64_t) (noteOn ? 1 : 0) << 24)
             | ((std::uint64_t) (note & 0x7f) << 16) | ((std::uint64_t) (velocity & 0x7f) << 8)
             | (std::uint64_t) ((channel - 1) & 0x0f);
    }

    void writeEvent (int samplePosition, double ppq, std::uint64_t word) noexcept;
    std::uint64_t moveBackAmongBlockEvents (std::uint64_t index, int samplePosition) noexcept;
    void publishHeaders() noexcept;
    bool readHeaders (Header& latest, Header& before) const;

    // Made once and kept: a reader on another thread may hold on to it at any time.
    std::unique_ptr<Slot[]> ownedRing;
    // The writer's own: the sample in its block of each slot, for the slots of the current block.
    std::unique_ptr<int[]> slotSamples;
    std::atomic<Slot*> ring { nullptr };
    std::atomic<int> capacity { 0 };

    // Sequence of the ring: every event index below `claimed` may be being overwritten; every one
    // below `written` is complete. The events of the block being played lie between the two
    // until it ends.
    std::atomic<std::uint64_t> claimed { 0 }, written { 0 };

    struct PublishedHeader
    {
        std::atomic<std::uint32_t> take { 0 };
        std::atomic<double> start { 0.0 }, reached { 0.0 }, tempo { 120.0 }, origin { 0.0 }, length { 4.0 };
        std::atomic<int> numerator { 4 }, denominator { 4 };

        void store (const Header&) noexcept;
        Header load() const noexcept;
    };

    // The headers of the latest take and the one before, under a sequence lock: odd while the
    // writer changes them.
    std::atomic<std::uint32_t> headerSequence { 0 };
    PublishedHeader latestHeader, previousHeader;

    // The writer's own state.
    Header current, previous;
    bool takeOpen = false;
    double expectedPpq = 0.0, lastBlockLength = 0.0;
    std::bitset<16 * 128> sounding;

    // Of the block being played, from beginBlock to endBlock.
    bool recording = false, blockPlays = false;
    double blockPpq = 0.0, quartersPerSample = 0.0;
    std::uint64_t blockBegin = 0;
};

// The per-event part is inline: the engine writes every note through it.
inline void TzPlayedNoteRecorder::noteOn (int samplePosition, int channel, int note, int velocity) noexcept
{
    // A note-on of velocity 0 is a note-off, as every receiver reads it.
    if (velocity == 0)
    {
        noteOff (samplePosition, channel, note);
        return;
    }

    // A stopped block starts nothing.
    if (! recording || ! blockPlays)
        return;

    sounding.set ((size_t) ((channel - 1) * 128 + note));
    writeEvent (samplePosition, blockPpq + samplePosition * quartersPerSample,
                packWord (current.take, true, channel, note, velocity));
}

inline void TzPlayedNoteRecorder::noteOff (int samplePosition, int channel, int note) noexcept
{
    // Only notes that sound are ended: the sweep of note-offs after a stop carries nothing.
    const auto key = (size_t) ((channel - 1) * 128 + note);
    if (! recording || ! sounding.test (key))
        return;

    sounding.reset (key);
    writeEvent (samplePosition, blockPlays ? blockPpq + samplePosition * quartersPerSample : current.reachedPpq,
                packWord (current.take, false, channel, note, 0));
}

inline void TzPlayedNoteRecorder::writeEvent (int samplePosition, double ppq, std::uint64_t word) noexcept
{
    auto* slots = ring.load (std::memory_order_relaxed);
    const auto mask = (std::uint64_t) capacity.load (std::memory_order_relaxed) - 1;
    const auto index = claimed.load (std::memory_order_relaxed);

    // Announce the slot before touching it, so a reader that sees any part of the new event
    // also sees that the old one is gone.
    claimed.store (index + 1, std::memory_order_relaxed);
    std::atomic_thread_fence (std::memory_order_release);

    // Nearly every event comes at or after the one before it; one that lands earlier in its block
    // goes back among that block's events.
    const auto at = index > blockBegin && slotSamples[(index - 1) & mask] > samplePosition
                        ? moveBackAmongBlockEvents (index, samplePosition)
                        : index;

    auto& slot = slots[at & mask];
    slot.ppq.store (ppq, std::memory_order_relaxed);
    slot.word.store (word, std::memory_order_relaxed);
    slotSamples[at & mask] = samplePosition;
}
