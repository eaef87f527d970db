#pragma once

#include "Model/TzSeqUnitBase.h"

#include <array>
#include <atomic>

// The hexa sequencer: a cursor over a centre (position 0) and a ring of six (1 to 6), moved at
// every step by weighted random choices. Every position has a pitch; every note draws its octave,
// velocity and gate. All twelve patterns are held here so the chainer can play one that is not
// being edited.
class TzOrvane_SeqUnit_Hexa : public TzSeqUnitBase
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

    // Audio thread: the engine has ended every sounding note itself (soft bypass); the unit
    // forgets them so it sends no late note-off, and keeps its walk for when playing goes on.
    void forgetSoundingNotes()                          { unitNotes.clear(); }

private:
    void storeLocal (PatternRecord& record, int localIndex, float value);
    int advanceCursor (int patternIndex, bool checkPlayedPattern);
    void endUnitNotesAtStop (TzSeqBlock&);

    std::array<PatternRecord, numPatterns> patterns;
    ActiveNoteList unitNotes;
    int lastPlayedPattern = -1;
    std::array<int, 128> weightScratch {};
};
