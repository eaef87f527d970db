#pragma once

#include "Engine/TzSeqUnitBase.h"
#include "Model/TzParamTable.h"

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
    // Clockwise, anticlockwise, stay, jump, centre.
    static constexpr int numMoves = 5;
    // Two octaves down to two up.
    static constexpr int numOctaves = 5;

    struct PatternRecord
    {
        // Settings, written from the parameter thread while the audio thread plays.
        std::array<std::atomic<int>, numPositions> pitch {};
        std::array<std::atomic<int>, numMoves> moveWeights {};
        std::array<std::atomic<int>, numPositions> centreWeights {};
        std::array<std::atomic<int>, numOctaves> octaveWeights {};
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
    // A per-pattern parameter (TzParamTable) lands in the selected pattern's record; any other
    // is not the unit's.
    void onParameterChanged (int parameterIndex, float value) override;
    void initParameters() override;

    void setPatternParameter (int patternIndex, int parameterIndex, float value);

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

    static void storeInRecord (PatternRecord& record, int parameterIndex, float value);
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

static_assert (TzParamTable::countOf (TzParamSetting::pitch) == TzOrvane_SeqUnit_Hexa::numPositions
                   && TzParamTable::countOf (TzParamSetting::moveWeight) == TzOrvane_SeqUnit_Hexa::numMoves
                   && TzParamTable::countOf (TzParamSetting::centreWeight) == TzOrvane_SeqUnit_Hexa::numPositions
                   && TzParamTable::countOf (TzParamSetting::octaveWeight) == TzOrvane_SeqUnit_Hexa::numOctaves
                   && TzParamTable::countOf (TzParamSetting::velocityBound) == 2
                   && TzParamTable::countOf (TzParamSetting::gateBound) == 2
                   && TzParamTable::countOf (TzParamSetting::probability) == 1,
               "the parameter table holds one parameter per value of a pattern record");
