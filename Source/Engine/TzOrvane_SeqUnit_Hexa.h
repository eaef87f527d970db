#pragma once

#include "Engine/TzSeqUnitBase.h"

#include <array>
#include <atomic>

// The hexa sequencer: a cursor over a centre (position 0) and a ring of six (1 to 6), moved at
// every step by weighted random choices. Every position has a pitch; every note draws its octave,
// velocity and gate. All twelve patterns are held here so the chainer can play one that is not
// being edited.
class TzOrvane_SeqUnit_Hexa final : public TzSeqUnitBase
{
public:
    static constexpr int numPatterns = 12;
    static constexpr int numPositions = 7;
    static constexpr int numLocalParameters = 29;

    struct PatternRecord
    {
        // Settings, written from the parameter thread while the audio thread plays.
        std::array<std::atomic<int>, 7> pitch {};
        std::array<std::atomic<int>, 5> moveWeights {};
        std::array<std::atomic<int>, 7> centreWeights {};
        std::array<std::atomic<int>, 5> octaveWeights {};
        std::atomic<float> velocityA { 0.0f }, velocityB { 1.0f };
        std::atomic<float> gateA { 0.01f }, gateB { 0.999999f };
        std::atomic<float> probability { 1.0f };

        // Playing state, audio thread only.
        bool playStep = true;
        float gateLength = 0.5f;
        int position = -1;
    };

    TzOrvane_SeqUnit_Hexa();

    void generateBlock (TzSeqBlock&) override;
    void onParameterChanged (const juce::String& id, float value) override;
    void initParameters() override;

    void setPatternParameter (int patternIndex, const juce::String& id, float value);

    // 0 to 28 for the per-pattern ids, -1 otherwise.
    static int localIndexOf (const juce::String& id);

    const PatternRecord& getPattern (int index) const  { return patterns[(size_t) index]; }

    // The engine has ended every sounding note itself (stop, restart, mute): the unit must not
    // end them a second time at their gate ends.
    void forgetSoundingNotes()                          { numUnitNotes = 0; }

private:
    // A note the unit started, with what is left of its gate: it ends on the first sample at
    // which `remainingGate` steps have passed since sample `origin` of the current stretch.
    // `end` is that sample, found once per stretch (gateEndSample).
    struct UnitNote
    {
        int channel = 1;
        int note = 0;
        int origin = 0;
        double remainingGate = 0.0;
        int end = 0;
    };

    // At most two notes sound at once (a new note ends the oldest of two), so four never fill.
    static constexpr int maxUnitNotes = 4;

    void storeLocal (PatternRecord& record, int localIndex, float value);
    int advanceCursor (int patternIndex, bool checkPlayedPattern);
    void endUnitNotesAtStop (TzSeqBlock&);
    int gateEndSample (const UnitNote&) const;
    void findGateEnds();
    void endUnitNote (TzSeqBlock&, int index, int sampleInStretch);
    void endNotesWhoseGateEndsBefore (TzSeqBlock&, int sampleInStretch);
    void startNote (TzSeqBlock&, int note, float velocity, float gate);
    void carryGatesPastStretch (int stretchLength);

    std::array<PatternRecord, numPatterns> patterns;
    std::array<UnitNote, maxUnitNotes> unitNotes {};
    int numUnitNotes = 0;
    int lastPlayedPattern = -1;
};
