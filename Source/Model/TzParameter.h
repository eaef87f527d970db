#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>

// A host parameter that tells its model every time its value is set, on the thread that set it
// and before JUCE notifies any listener. JUCE calls its parameter listeners with listener locks
// held; the model reacts here instead, where it may take its own lock (and switch patterns, or
// record the change for undo) without ever waiting inside one of JUCE's.
class TzParameter : public juce::AudioParameterFloat
{
public:
    struct Observer
    {
        virtual ~Observer() = default;
        virtual void parameterValueSet (int parameterIndex) = 0;
    };

    TzParameter (int indexInTable, const juce::String& id, const juce::String& displayName,
                 juce::NormalisableRange<float> valueRange, float defaultValue,
                 const juce::AudioParameterFloatAttributes& attributes)
        : juce::AudioParameterFloat (juce::ParameterID { id, 1 }, displayName, valueRange, defaultValue, attributes),
          tableIndex (indexInTable)
    {
    }

    void setObserver (Observer* newObserver)    { observer.store (newObserver); }

private:
    void valueChanged (float) override
    {
        if (auto* o = observer.load())
            o->parameterValueSet (tableIndex);
    }

    const int tableIndex;
    std::atomic<Observer*> observer { nullptr };
};
