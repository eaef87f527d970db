#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Reads the host transport once per block. Hosts of the LV2 format often send a position only
// when the transport changes; the build's patched LV2 client carries it forward itself, and for
// that format the follower does the same should a block still come without one. Every other
// format keeps the plain rule: no position means not playing.
//
// Some VST3 hosts mark a musical position valid that they do not have: Carla's own VST3 host,
// under a transport that gives no bars and beats, says 0 in every block while it rolls. Hosts that
// have a position give the bar it lies in too, so for that format a position of exactly 0 without
// its bar counts as none, as it does in every other format where the host gives none.
class TzTransportFollower
{
public:
    struct Transport
    {
        bool valid = false;     // a position was read (or carried forward)
        bool playing = false;
        double tempo = 0.0;     // 0 when the host gave none
        double ppq = 0.0;
        // The host's bar grid, where it gives one (see TzPlayedNoteRecorder).
        bool hasBarStart = false;
        double barStart = 0.0;
        bool hasTimeSignature = false;
        int numerator = 4, denominator = 4;
    };

    void setCarriesPositionForward (bool shouldCarry)    { carriesForward = shouldCarry; }
    bool carriesPositionForward() const                   { return carriesForward; }

    void setNeedsBarForZeroPosition (bool shouldNeed)    { needsBarForZero = shouldNeed; }

    Transport read (juce::AudioPlayHead* playHead, int numSamples, double sampleRate);

private:
    bool carriesForward = false;
    bool needsBarForZero = false;
    bool haveLast = false;
    Transport last;
};
