/*
 * Cuts a recorded take into a clip of whole bars and picks which recent take to cut. Bar lines are
 * counted from each take's barOrigin in steps of its barLength, so the window and the whole-bar
 * test both rest on barLineAtOrBefore. lastBars fixes the window first. It then replays the take's
 * events in order, ending each sounding note at the next event on the same channel and note, and
 * keeps only notes that start inside the window.
 */
#include "Engine/TzTakeCapture.h"

#include <algorithm>
#include <cmath>

namespace
{
// Positions are sums of doubles: a note placed on a bar line may land a hair before it.
constexpr double positionTolerance = 1.0e-7;
constexpr double reachedTolerance = 1.0e-3;

// Rounds down to a bar line, and the tolerance is in bars. With origin 0 and length 4, a ppq of
// 7.99999999 gives 1.9999999975 + 1e-7, which floors to 2 and returns 8. A ppq of 5 returns 4.
double barLineAtOrBefore (double ppq, double origin, double length)
{
    return origin + std::floor ((ppq - origin) / length + positionTolerance) * length;
}

bool hasWholeBar (const TzPlayedNoteRecorder::Take& take)
{
    const double firstBar = barLineAtOrBefore (take.startPpq, take.barOrigin, take.barLength);
    return barLineAtOrBefore (take.reachedPpq + reachedTolerance, take.barOrigin, take.barLength) > firstBar + positionTolerance;
}
} // namespace

const TzPlayedNoteRecorder::Take& tzcapture::takeToCapture (const std::vector<TzPlayedNoteRecorder::Take>& recent)
{
    jassert (! recent.empty());
    if (recent.size() > 1 && ! hasWholeBar (recent[0]) && hasWholeBar (recent[1]))
        return recent[1];
    return recent[0];
}

int tzcapture::barsHeld (const TzMidiClip& clip)
{
    // A 6/8 bar is 4 * 6 / 8 = 3 quarters, so a 12-quarter clip holds 4 bars. The count is rounded
    // to the nearest whole number, and a zero numerator or denominator is read as 1.
    const double barLength = 4.0 * juce::jmax (1, clip.numerator) / juce::jmax (1, clip.denominator);
    return (int) std::lround (clip.lengthInQuarters / barLength);
}

TzMidiClip tzcapture::lastBars (const TzPlayedNoteRecorder::Take& take, int bars)
{
    const double length = take.barLength;
    const double origin = take.barOrigin;

    TzMidiClip clip;
    clip.tempo = take.tempo;
    clip.numerator = take.numerator;
    clip.denominator = take.denominator;

    const double firstBar = barLineAtOrBefore (take.startPpq, origin, length);
    // A render that stops on a bar line may stop a rounding error short of it.
    double windowEnd = barLineAtOrBefore (take.reachedPpq + reachedTolerance, origin, length);
    if (windowEnd <= firstBar + positionTolerance)
        windowEnd = firstBar + length;

    double windowStart = std::max (windowEnd - juce::jmax (1, bars) * length, firstBar);

    // Bars whose beginning the ring no longer holds are left out whole.
    if (take.keptFromPpq > windowStart + positionTolerance)
    {
        const double keptBar = barLineAtOrBefore (take.keptFromPpq, origin, length);
        // Moves up to the next bar line unless keptFromPpq sits on one: with length 4, a
        // keptFromPpq of 9 gives 12 and 8 gives 8.
        windowStart = keptBar + (keptBar < take.keptFromPpq - positionTolerance ? length : 0.0);
    }
    // No whole bar is left, so the clip keeps its tempo and metre but gets no notes.
    if (windowStart >= windowEnd - positionTolerance)
        return clip;

    clip.lengthInQuarters = windowEnd - windowStart;
    const double endOfSound = std::min (windowEnd, take.reachedPpq);

    struct Open { int channel, note, velocity; double start; };
    std::vector<Open> open;

    // Ends the open note at index. One that began outside the window is discarded, and either way
    // it leaves the open list.
    const auto close = [&] (size_t index, double at)
    {
        const auto& o = open[index];
        if (o.start >= windowStart - positionTolerance && o.start < windowEnd - positionTolerance)
        {
            const double start = std::max (0.0, o.start - windowStart);
            const double end = std::min (at, windowEnd) - windowStart;
            clip.notes.push_back ({ start, std::max (0.0, end - start), o.channel, o.note, o.velocity });
        }
        open.erase (open.begin() + (std::ptrdiff_t) index);
    };

    const auto findOpen = [&] (int channel, int note) -> int
    {
        for (size_t i = 0; i < open.size(); ++i)
            if (open[i].channel == channel && open[i].note == note)
                return (int) i;
        return -1;
    };

    for (const auto& e : take.events)
    {
        const int sounding = findOpen (e.channel, e.note);

        // A note struck again while it sounds ends where it is struck.
        if (sounding >= 0)
            close ((size_t) sounding, e.ppq);

        if (e.noteOn)
            open.push_back ({ e.channel, e.note, e.velocity, e.ppq });
    }

    while (! open.empty())
        close (0, endOfSound);

    std::stable_sort (clip.notes.begin(), clip.notes.end(),
                      [] (const auto& a, const auto& b) { return a.start < b.start; });
    return clip;
}
