#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Reads the host transport once per block. Hosts of the LV2 format often send a position only
// when the transport changes, and JUCE's LV2 wrapper then reports none for the blocks between;
// for that format the follower carries the last position forward by each block's length at the
// last tempo. Every other format keeps the plain rule: no position means not playing.
class TzTransportFollower
{
public:
    struct Transport
    {
        bool valid = false;     // a position was read (or carried forward)
        bool playing = false;
        double tempo = 0.0;     // 0 when the host gave none
        double ppq = 0.0;
    };

    void setCarriesPositionForward (bool shouldCarry)    { carriesForward = shouldCarry; }
    bool carriesPositionForward() const                   { return carriesForward; }

    Transport read (juce::AudioPlayHead* playHead, int numSamples, double sampleRate);

private:
    bool carriesForward = false;
    bool haveLast = false;
    Transport last;
};
