/*
 * Reads one block's transport from the play head. When carrying forward is on, it fills a block
 * that lacks a position or tempo from the last block and predicts where the next block starts.
 */
#include "Engine/TzTransportFollower.h"

TzTransportFollower::Transport TzTransportFollower::read (juce::AudioPlayHead* playHead, int numSamples, double sampleRate)
{
    Transport t;

    if (playHead != nullptr)
    {
        if (const auto position = playHead->getPosition())
        {
            const auto ppq = position->getPpqPosition();
            const auto barStart = position->getPpqPositionOfLastBarStart();

            // With needsBarForZero set, a ppq of exactly 0 with no bar start counts as no
            // position, which leaves t invalid.
            if (ppq && ! (needsBarForZero && *ppq == 0.0 && ! barStart))
            {
                t.valid = true;
                t.playing = position->getIsPlaying();
                t.ppq = *ppq;
                t.tempo = position->getBpm().orFallback (0.0);

                if (barStart)
                {
                    t.hasBarStart = true;
                    t.barStart = *barStart;
                }
                if (const auto signature = position->getTimeSignature())
                {
                    if (signature->numerator > 0 && signature->denominator > 0)
                    {
                        t.hasTimeSignature = true;
                        t.numerator = signature->numerator;
                        t.denominator = signature->denominator;
                    }
                }
            }
        }
    }

    if (! carriesForward)
        return t;

    if (t.valid)
    {
        if (t.tempo <= 0.0 && haveLast)
            t.tempo = last.tempo;
    }
    else if (haveLast)
    {
        t = last;
    }
    else
    {
        return t;
    }

    // What the next block will be, should the host stay silent about it.
    last = t;
    if (t.playing && t.tempo > 0.0 && sampleRate > 0.0)
        last.ppq = t.ppq + numSamples * t.tempo / (60.0 * sampleRate);
    haveLast = true;

    return t;
}
