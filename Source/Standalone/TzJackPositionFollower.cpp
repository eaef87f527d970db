#include "Standalone/TzJackPositionFollower.h"

#include <algorithm>
#include <cmath>

namespace
{
// How far a master may stray from the frame count before its own position is taken: a few of its
// ticks (it gives whole ones), never more than a 64th of a quarter note nor less than a rounding
// error.
double agreementTolerance (double ticksPerBeat, double beatType)
{
    const double tickInQuarters = ticksPerBeat > 0.0 ? 4.0 / (beatType * ticksPerBeat) : 0.0;
    return std::clamp (3.0 * tickInQuarters, 1.0e-6, 1.0 / 64.0);
}

// A metre as a MIDI file and a host's play head give it: a whole number of beats, of a note value
// that is a power of two.
int wholeBeats (double beatsPerBar)     { return std::clamp ((int) std::lround (beatsPerBar), 1, 64); }

int noteValue (double beatType)
{
    int value = 1;
    while (value < 64 && value * 1.5 < beatType)
        value *= 2;
    return value;
}
} // namespace

double TzJackPositionFollower::ppqFromBarBeatTick (int bar, int beat, int tick, double ticksPerBeat, double beatsPerBar, double beatType)
{
    // JACK counts bars and beats from 1; a beat is a 1/beatType note, a quarter note is 1/4.
    const double beats = (double) (bar - 1) * beatsPerBar + (beat - 1) + (ticksPerBeat > 0.0 ? tick / ticksPerBeat : 0.0);
    return beats * 4.0 / (beatType > 0.0 ? beatType : 4.0);
}

double TzJackPositionFollower::quarterTempo (double beatsPerMinute, double beatType)
{
    return beatsPerMinute * 4.0 / (beatType > 0.0 ? beatType : 4.0);
}

TzStandaloneTransport::ExternalPosition TzJackPositionFollower::follow (const Reading& r, int numSamples, double tempoWithoutMaster) noexcept
{
    TzStandaloneTransport::ExternalPosition position;
    position.playing = r.rolling;
    const double rate = r.frameRate > 0.0 ? r.frameRate : 48000.0;

    const bool fromMaster = r.hasBarBeat && r.beatsPerMinute > 0.0 && r.beatsPerBar > 0.0 && r.beatType > 0.0;
    if (! fromMaster)
    {
        anchored = false;
        lastRolling = r.rolling;
        position.bpm = tempoWithoutMaster;
        position.ppq = (double) r.frame * tempoWithoutMaster / (60.0 * rate);
        return position;
    }

    const double tempo = quarterTempo (r.beatsPerMinute, r.beatType);
    const int beats = wholeBeats (r.beatsPerBar), value = noteValue (r.beatType);
    const double masterPpq = ppqFromBarBeatTick (r.bar, r.beat, r.tick, r.ticksPerBeat, r.beatsPerBar, r.beatType);

    bool carryOn = false;
    double carried = 0.0;
    if (anchored && lastRolling && r.rolling && beats == numerator && value == denominator)
    {
        // Signed: a jump back gives a negative count.
        const auto framesOn = (double) (std::int64_t) (r.frame - anchorFrame);
        carried = anchorPpq + framesOn * anchorTempo / (60.0 * rate);

        const double tolerance = agreementTolerance (r.ticksPerBeat, r.beatType);
        const bool agrees = std::abs (masterPpq - carried) <= tolerance;
        // The frame jumped (missed cycles, or a locate) while the master still gives the bars and
        // beats of a cycle it computed before: the frame count knows better where it is.
        const bool sameBarsAndBeats = r.bar == lastBar && r.beat == lastBeat && r.tick == lastTick;
        const bool masterLags = r.frame != expectedFrame
                             && (sameBarsAndBeats || (masterPpq >= lastMasterPpq - tolerance && masterPpq <= carried + tolerance));
        carryOn = agrees || masterLags;
    }

    if (carryOn)
    {
        position.ppq = carried;
        if (tempo != anchorTempo)
        {
            anchorPpq = carried;
            anchorFrame = r.frame;
            anchorTempo = tempo;
        }
    }
    else
    {
        position.ppq = masterPpq;
        anchored = true;
        anchorPpq = masterPpq;
        anchorFrame = r.frame;
        anchorTempo = tempo;
        numerator = beats;
        denominator = value;
    }

    position.bpm = tempo;
    position.numerator = beats;
    position.denominator = value;

    lastRolling = r.rolling;
    expectedFrame = r.frame + (std::uint32_t) std::max (0, numSamples);
    lastBar = r.bar;
    lastBeat = r.beat;
    lastTick = r.tick;
    lastMasterPpq = masterPpq;
    return position;
}
