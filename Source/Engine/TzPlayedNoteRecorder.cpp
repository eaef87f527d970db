#include "Engine/TzPlayedNoteRecorder.h"

#include <cmath>
#include <thread>

namespace
{
// Hosts round their positions and some ramp the tempo inside a block, so a block may start a
// little off the position the last one predicted; anything further away is a jump.
constexpr double continuityToleranceQuarters = 1.0e-3;

std::uint64_t packWord (std::uint32_t take, bool noteOn, int channel, int note, int velocity) noexcept
{
    return ((std::uint64_t) take << 32) | ((std::uint64_t) (noteOn ? 1 : 0) << 24)
         | ((std::uint64_t) (note & 0x7f) << 16) | ((std::uint64_t) (velocity & 0x7f) << 8)
         | (std::uint64_t) ((channel - 1) & 0x0f);
}

bool sameGrid (double originA, double lengthA, double originB, double lengthB) noexcept
{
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
        capacity.store (newCapacity, std::memory_order_relaxed);
        ring.store (ownedRing.get(), std::memory_order_release);
    }

    // Whatever comes after a new preparation is a new take.
    takeOpen = false;
    sounding.reset();
}

void TzPlayedNoteRecorder::writeEvent (double ppq, bool noteOn, int channel, int note, int velocity) noexcept
{
    auto* slots = ring.load (std::memory_order_relaxed);
    const auto index = written.load (std::memory_order_relaxed);

    // Announce the slot before touching it, so a reader that sees any part of the new event
    // also sees that the old one is gone.
    claimed.store (index + 1, std::memory_order_relaxed);
    std::atomic_thread_fence (std::memory_order_release);

    auto& slot = slots[index & (std::uint64_t) (capacity.load (std::memory_order_relaxed) - 1)];
    slot.ppq.store (ppq, std::memory_order_relaxed);
    slot.word.store (packWord (current.take, noteOn, channel, note, velocity), std::memory_order_relaxed);

    written.store (index + 1, std::memory_order_release);
}

void TzPlayedNoteRecorder::publishHeader() noexcept
{
    const auto sequence = headerSequence.load (std::memory_order_relaxed);
    headerSequence.store (sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence (std::memory_order_release);

    hTake.store (current.take, std::memory_order_relaxed);
    hStart.store (current.startPpq, std::memory_order_relaxed);
    hReached.store (current.reachedPpq, std::memory_order_relaxed);
    hTempo.store (current.tempo, std::memory_order_relaxed);
    hOrigin.store (current.barOrigin, std::memory_order_relaxed);
    hLength.store (current.barLength, std::memory_order_relaxed);
    hNumerator.store (current.numerator, std::memory_order_relaxed);
    hDenominator.store (current.denominator, std::memory_order_relaxed);

    headerSequence.store (sequence + 2, std::memory_order_release);
}

void TzPlayedNoteRecorder::recordBlock (const TzTransportFollower::Transport& t, int numSamples, double sampleRate,
                                        const juce::MidiBuffer& output) noexcept
{
    if (ring.load (std::memory_order_relaxed) == nullptr || numSamples <= 0)
        return;

    // Pre-roll plays nothing, and a take starts where playing does.
    const bool playing = t.valid && t.playing && t.ppq >= 0.0;

    if (playing)
    {
        const double tempo = t.tempo > 0.0 ? t.tempo : current.tempo;
        const double quartersPerSample = sampleRate > 0.0 ? tempo / (60.0 * sampleRate) : 0.0;

        // Without a bar start from the host, bars are counted from position 0.
        const double barLength = t.hasTimeSignature ? 4.0 * t.numerator / t.denominator : 4.0;
        const double barOrigin = t.hasBarStart ? t.barStart : 0.0;

        const bool continues = takeOpen
                            && std::abs (t.ppq - expectedPpq) <= continuityToleranceQuarters
                            && sameGrid (current.barOrigin, current.barLength, barOrigin, barLength);
        if (! continues)
        {
            ++current.take;
            current.startPpq = t.ppq;
            current.barOrigin = barOrigin;
            current.barLength = barLength;
            current.numerator = t.hasTimeSignature ? t.numerator : 4;
            current.denominator = t.hasTimeSignature ? t.denominator : 4;
            takeOpen = true;
        }

        current.tempo = tempo;
        expectedPpq = t.ppq + numSamples * quartersPerSample;
        current.reachedPpq = expectedPpq;

        for (const auto metadata : output)
        {
            const auto m = metadata.getMessage();
            const double ppq = t.ppq + metadata.samplePosition * quartersPerSample;
            const auto key = (size_t) ((m.getChannel() - 1) * 128 + m.getNoteNumber());

            if (m.isNoteOn())
            {
                sounding.set (key);
                writeEvent (ppq, true, m.getChannel(), m.getNoteNumber(), m.getVelocity());
            }
            else if (m.isNoteOff() && sounding.test (key))
            {
                sounding.reset (key);
                writeEvent (ppq, false, m.getChannel(), m.getNoteNumber(), 0);
            }
        }

        publishHeader();
        return;
    }

    takeOpen = false;

    // A stop ends the notes of the take that was playing, where it stopped. The sweep of
    // note-offs that follows carries nothing: only notes that sound are ended.
    for (const auto metadata : output)
    {
        const auto m = metadata.getMessage();
        const auto key = (size_t) ((m.getChannel() - 1) * 128 + m.getNoteNumber());
        if (m.isNoteOff() && sounding.test (key))
        {
            sounding.reset (key);
            writeEvent (current.reachedPpq, false, m.getChannel(), m.getNoteNumber(), 0);
        }
    }
}

bool TzPlayedNoteRecorder::readHeader (Header& h) const
{
    // The writer holds the header for a few stores once a block; a reader that keeps meeting it
    // half-written gives up rather than spinning.
    for (int attempt = 0; attempt < 1000; ++attempt)
    {
        const auto before = headerSequence.load (std::memory_order_acquire);
        if ((before & 1u) != 0)
        {
            std::this_thread::yield();
            continue;
        }

        h.take = hTake.load (std::memory_order_relaxed);
        h.startPpq = hStart.load (std::memory_order_relaxed);
        h.reachedPpq = hReached.load (std::memory_order_relaxed);
        h.tempo = hTempo.load (std::memory_order_relaxed);
        h.barOrigin = hOrigin.load (std::memory_order_relaxed);
        h.barLength = hLength.load (std::memory_order_relaxed);
        h.numerator = hNumerator.load (std::memory_order_relaxed);
        h.denominator = hDenominator.load (std::memory_order_relaxed);

        std::atomic_thread_fence (std::memory_order_acquire);
        if (headerSequence.load (std::memory_order_relaxed) == before)
            return true;
    }
    return false;
}

std::optional<TzPlayedNoteRecorder::Take> TzPlayedNoteRecorder::readLatestTake() const
{
    const auto* slots = ring.load (std::memory_order_acquire);
    if (slots == nullptr)
        return std::nullopt;

    Header h;
    if (! readHeader (h) || h.take == 0)
        return std::nullopt;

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

    return take;
}

double TzPlayedNoteRecorder::readLatestTempo (double fallback) const
{
    Header h;
    return readHeader (h) && h.take != 0 && h.tempo > 0.0 ? h.tempo : fallback;
}
