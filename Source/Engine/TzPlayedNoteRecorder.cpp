#include "Engine/TzPlayedNoteRecorder.h"

#include <cmath>
#include <thread>

namespace
{
// Hosts round their positions and some ramp the tempo inside a block, so a block may start a
// little off the position the last one predicted; anything further away is a jump.
constexpr double continuityToleranceQuarters = 1.0e-3;

// A server that missed cycles (JACK's, under load) moves the position on by whole blocks that
// were never played: the take goes on, with nothing in the cycles that were missed. A relocation
// lands on such a multiple only by a coincidence far finer than any host's rounding.
constexpr int mostMissedBlocks = 16;
constexpr double missedBlocksTolerance = 1.0e-7;

bool skipsWholeBlocks (double jump, double blockLength) noexcept
{
    if (blockLength <= 0.0 || jump <= 0.0)
        return false;
    const double blocks = std::round (jump / blockLength);
    return blocks >= 1.0 && blocks <= mostMissedBlocks && std::abs (jump - blocks * blockLength) <= missedBlocksTolerance;
}

bool sameGrid (double originA, double lengthA, double originB, double lengthB) noexcept
{
    // The usual case, every block of a steady host: no fmod needed to see it.
    if (originA == originB && lengthA == lengthB)
        return true;

    if (std::abs (lengthA - lengthB) > continuityToleranceQuarters)
        return false;

    const double offset = std::fmod (std::abs (originA - originB), lengthA);
    return offset < continuityToleranceQuarters || lengthA - offset < continuityToleranceQuarters;
}
} // namespace

void TzPlayedNoteRecorder::prepare (int newCapacity)
{
    if (ring.load (std::memory_order_acquire) == nullptr)
    {
        jassert (newCapacity > 0 && juce::isPowerOfTwo (newCapacity));
        ownedRing = std::make_unique<Slot[]> ((size_t) newCapacity);
        slotSamples = std::make_unique<int[]> ((size_t) newCapacity);
        capacity.store (newCapacity, std::memory_order_relaxed);
        ring.store (ownedRing.get(), std::memory_order_release);
    }

    // Whatever comes after a new preparation is a new take.
    takeOpen = false;
    sounding.reset();
}

std::uint64_t TzPlayedNoteRecorder::moveBackAmongBlockEvents (std::uint64_t index, int samplePosition) noexcept
{
    // The ring keeps the order of the host's buffer: by sample, and among the events of one sample
    // in the order they were written. A note whose gate ends before an older note's is written
    // after it, so it moves back among the events of its block, which no reader sees before
    // endBlock. (A block could only hold more events than the ring in part anyway.)
    auto* slots = ring.load (std::memory_order_relaxed);
    const auto size = (std::uint64_t) capacity.load (std::memory_order_relaxed);
    const auto mask = size - 1;
    const auto oldestOfBlock = juce::jmax (blockBegin, index + 1 > size ? index + 1 - size : std::uint64_t { 0 });
    auto at = index;
    for (; at > oldestOfBlock && slotSamples[(at - 1) & mask] > samplePosition; --at)
    {
        auto& from = slots[(at - 1) & mask];
        auto& to = slots[at & mask];
        to.ppq.store (from.ppq.load (std::memory_order_relaxed), std::memory_order_relaxed);
        to.word.store (from.word.load (std::memory_order_relaxed), std::memory_order_relaxed);
        slotSamples[at & mask] = slotSamples[(at - 1) & mask];
    }
    return at;
}

void TzPlayedNoteRecorder::PublishedHeader::store (const Header& h) noexcept
{
    take.store (h.take, std::memory_order_relaxed);
    start.store (h.startPpq, std::memory_order_relaxed);
    reached.store (h.reachedPpq, std::memory_order_relaxed);
    tempo.store (h.tempo, std::memory_order_relaxed);
    origin.store (h.barOrigin, std::memory_order_relaxed);
    length.store (h.barLength, std::memory_order_relaxed);
    numerator.store (h.numerator, std::memory_order_relaxed);
    denominator.store (h.denominator, std::memory_order_relaxed);
}

TzPlayedNoteRecorder::Header TzPlayedNoteRecorder::PublishedHeader::load() const noexcept
{
    Header h;
    h.take = take.load (std::memory_order_relaxed);
    h.startPpq = start.load (std::memory_order_relaxed);
    h.reachedPpq = reached.load (std::memory_order_relaxed);
    h.tempo = tempo.load (std::memory_order_relaxed);
    h.barOrigin = origin.load (std::memory_order_relaxed);
    h.barLength = length.load (std::memory_order_relaxed);
    h.numerator = numerator.load (std::memory_order_relaxed);
    h.denominator = denominator.load (std::memory_order_relaxed);
    return h;
}

void TzPlayedNoteRecorder::publishHeaders() noexcept
{
    const auto sequence = headerSequence.load (std::memory_order_relaxed);
    headerSequence.store (sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence (std::memory_order_release);

    latestHeader.store (current);
    previousHeader.store (previous);

    headerSequence.store (sequence + 2, std::memory_order_release);
}

void TzPlayedNoteRecorder::beginBlock (const TzTransportFollower::Transport& t, int numSamples, double sampleRate) noexcept
{
    recording = ring.load (std::memory_order_relaxed) != nullptr && numSamples > 0;
    if (! recording)
        return;

    blockBegin = claimed.load (std::memory_order_relaxed);

    // Pre-roll plays nothing, and a take starts where playing does.
    blockPlays = t.valid && t.playing && t.ppq >= 0.0;
    if (! blockPlays)
    {
        // A stop ends the notes of the take that was playing, where it stopped.
        takeOpen = false;
        return;
    }

    const double tempo = t.tempo > 0.0 ? t.tempo : current.tempo;
    quartersPerSample = sampleRate > 0.0 ? tempo / (60.0 * sampleRate) : 0.0;
    blockPpq = t.ppq;

    // Without a bar start from the host, bars are counted from position 0.
    const double barLength = t.hasTimeSignature ? 4.0 * t.numerator / t.denominator : 4.0;
    const double barOrigin = t.hasBarStart ? t.barStart : 0.0;

    const bool continues = takeOpen
                        && (std::abs (t.ppq - expectedPpq) <= continuityToleranceQuarters
                            || skipsWholeBlocks (t.ppq - expectedPpq, lastBlockLength))
                        && sameGrid (current.barOrigin, current.barLength, barOrigin, barLength);
    if (! continues)
    {
        if (current.take != 0)
            previous = current;
        ++current.take;
        current.startPpq = t.ppq;
        current.barOrigin = barOrigin;
        current.barLength = barLength;
        current.numerator = t.hasTimeSignature ? t.numerator : 4;
        current.denominator = t.hasTimeSignature ? t.denominator : 4;
        takeOpen = true;
    }

    current.tempo = tempo;
    lastBlockLength = numSamples * quartersPerSample;
    expectedPpq = t.ppq + lastBlockLength;
    current.reachedPpq = expectedPpq;
}

void TzPlayedNoteRecorder::endBlock() noexcept
{
    if (! recording)
        return;

    recording = false;
    written.store (claimed.load (std::memory_order_relaxed), std::memory_order_release);

    if (blockPlays)
        publishHeaders();
}

bool TzPlayedNoteRecorder::readHeaders (Header& latest, Header& before) const
{
    // The writer holds the headers for a few stores once a block; a reader that keeps meeting
    // them half-written gives up rather than spinning.
    for (int attempt = 0; attempt < 1000; ++attempt)
    {
        const auto sequenceBefore = headerSequence.load (std::memory_order_acquire);
        if ((sequenceBefore & 1u) != 0)
        {
            std::this_thread::yield();
            continue;
        }

        latest = latestHeader.load();
        before = previousHeader.load();

        std::atomic_thread_fence (std::memory_order_acquire);
        if (headerSequence.load (std::memory_order_relaxed) == sequenceBefore)
            return true;
    }
    return false;
}

std::optional<TzPlayedNoteRecorder::Take> TzPlayedNoteRecorder::readLatestTake() const
{
    auto takes = readRecentTakes();
    if (takes.empty())
        return std::nullopt;
    return std::move (takes.front());
}

std::vector<TzPlayedNoteRecorder::Take> TzPlayedNoteRecorder::readRecentTakes() const
{
    std::vector<Take> takes;
    const auto* slots = ring.load (std::memory_order_acquire);
    if (slots == nullptr)
        return takes;

    Header headers[2];
    if (! readHeaders (headers[0], headers[1]) || headers[0].take == 0)
        return takes;

    const auto size = (std::uint64_t) capacity.load (std::memory_order_relaxed);
    const auto end = written.load (std::memory_order_acquire);
    const auto begin = end > size ? end - size : 0;

    struct Copied { std::uint64_t index; double ppq; std::uint64_t word; };
    std::vector<Copied> copied;
    copied.reserve ((size_t) (end - begin));
    for (auto i = begin; i < end; ++i)
    {
        const auto& slot = slots[i & (size - 1)];
        copied.push_back ({ i, slot.ppq.load (std::memory_order_relaxed), slot.word.load (std::memory_order_relaxed) });
    }

    // Whatever the writer may have started overwriting meanwhile is dropped.
    std::atomic_thread_fence (std::memory_order_acquire);
    const auto claimedNow = claimed.load (std::memory_order_relaxed);
    const auto firstIntact = claimedNow > size ? claimedNow - size : 0;

    for (const auto& h : headers)
    {
        if (h.take == 0)
            continue;

        Take take;
        take.id = h.take;
        take.startPpq = h.startPpq;
        take.reachedPpq = h.reachedPpq;
        take.tempo = h.tempo;
        take.barOrigin = h.barOrigin;
        take.barLength = h.barLength > 0.0 ? h.barLength : 4.0;
        take.numerator = h.numerator;
        take.denominator = h.denominator;

        // Once the ring has wrapped, a take whose event is the oldest one left may have lost its
        // beginning: it is kept only from there on.
        bool oldestSeen = false;
        for (const auto& c : copied)
        {
            if (c.index < firstIntact)
                continue;

            const auto takeOfEvent = (std::uint32_t) (c.word >> 32);
            if (! oldestSeen)
            {
                oldestSeen = true;
                if (c.index > 0 && takeOfEvent == h.take)
                    take.keptFromPpq = c.ppq;
            }

            if (takeOfEvent == h.take)
                take.events.push_back ({ c.ppq, ((c.word >> 24) & 1) != 0, (int) (c.word & 0x0f) + 1,
                                         (int) ((c.word >> 16) & 0x7f), (int) ((c.word >> 8) & 0x7f) });
        }

        // A take the ring has lost altogether is no take to offer.
        if (take.id != headers[0].take && take.events.empty())
            continue;

        takes.push_back (std::move (take));
    }

    return takes;
}
