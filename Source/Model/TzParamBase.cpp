#include "Model/TzParamBase.h"
#include "Model/TzParamText.h"

TzParamBase::TzParamBase() = default;

TzParamBase::~TzParamBase()
{
    stopTimer (0);
    stopTimer (1);
}

void TzParamBase::createParameters (juce::AudioProcessor& processor)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    std::array<float, 58> defaults {};

    for (int i = 0; i < TzParamTable::numParameters; ++i)
    {
        const auto& name = paramTable.getName (i);
        const auto defaultValue = paramTable.getDefault (i);
        defaults[(size_t) i] = defaultValue;

        // Hosts show and read back the texts the editor uses (division and scale names, signed
        // semitones, numbers from 1) instead of the bare stored numbers.
        const auto attributes = juce::AudioParameterFloatAttributes()
                                    .withLabel (tzparamtext::unitFor (i))
                                    .withStringFromValueFunction ([i] (float value, int) { return tzparamtext::textForValue (i, value); })
                                    .withValueFromStringFunction ([i, defaultValue] (const juce::String& text)
                                                                  { return tzparamtext::valueForText (i, text, defaultValue); });

        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { paramTable.getId (i), 1 },
                                                                 name,
                                                                 paramTable.getRange (i),
                                                                 defaultValue,
                                                                 attributes));
    }

    parameters = std::make_unique<juce::AudioProcessorValueTreeState> (processor, &undoManager,
                                                                       juce::Identifier ("TZORVANEFREE"),
                                                                       std::move (layout));

    paramIds.clear();
    for (int i = 0; i < TzParamTable::numParameters; ++i)
    {
        const auto& id = paramTable.getId (i);
        paramIds.add (id);
        parameters->addParameterListener (id, this);
        parameterChanged (id, paramTable.getDefault (i));
    }

    initSnapshots (paramIds, defaults);
}

juce::RangedAudioParameter* TzParamBase::parameterAt (int index) const
{
    return parameters->getParameter (paramIds[index]);
}

void TzParamBase::setParameterNormalised (int index, float normalised)
{
    if (index < 0 || index >= TzParamTable::numParameters)
        return;

    const double target = (double) (normalised * rangeEnds[(size_t) index]);
    auto value = parameters->getParameterAsValue (paramIds[index]);

    // The tree takes parameter changes from controls and the host over on a timer, so right after
    // such a change it may still hold the value being written now, and writing it again would
    // change nothing. The parameter is then set directly; the tree records it at its next update.
    auto* parameter = parameterAt (index);
    if (parameter != nullptr && (double) value.getValue() == target
        && parameter->convertFrom0to1 (parameter->getValue()) != parameter->convertFrom0to1 (parameter->convertTo0to1 ((float) target)))
    {
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) target));
        return;
    }

    value.setValue (target);
}

float TzParamBase::getParameterNormalised (int index) const
{
    if (auto* p = parameterAt (index))
        return p->getValue();

    return 0.0f;
}

void TzParamBase::selectPattern (int newPattern)
{
    const int old = currentPattern;
    currentPattern = juce::jlimit (0, numPatterns - 1, newPattern);

    if (! snapshots.isValid() || isRestoringState)
        return;

    auto leaving = snapshots.getChildWithName (snapType (old));
    for (int i = 1; i <= snapshotParamCount; ++i)
        leaving.setProperty (paramIds[i], (double) getParameterNormalised (i), nullptr);

    const auto entering = snapshots.getChildWithName (snapType (currentPattern));
    for (int i = 1; i <= snapshotParamCount; ++i)
        setParameterNormalised (i, (float) (double) entering.getProperty (paramIds[i], 0.0));
}

void TzParamBase::copyOrPastePattern (int action)
{
    const int pattern = (int) (getParameterNormalised (TzParamTable::patternSnapshot) * 11.0f);

    if (action == 0)
    {
        copySourcePattern = pattern;
        return;
    }

    pasteTargetPattern = pattern;
    if (juce::isPositiveAndBelow (copySourcePattern, numPatterns)
        && juce::isPositiveAndBelow (pasteTargetPattern, numPatterns)
        && copySourcePattern != pasteTargetPattern)
        pastePattern();
}

void TzParamBase::pastePattern()
{
    if (! snapshots.isValid() || copySourcePattern < 0 || pasteTargetPattern < 0)
        return;

    const auto source = snapshots.getChildWithName (snapType (copySourcePattern));
    auto target = snapshots.getChildWithName (snapType (pasteTargetPattern));
    for (int i = 1; i <= snapshotParamCount; ++i)
        target.setProperty (paramIds[i], source.getProperty (paramIds[i], 0.0), nullptr);

    const auto current = snapshots.getChildWithName (snapType (currentPattern));
    for (int i = 1; i <= snapshotParamCount; ++i)
        setParameterNormalised (i, (float) (double) current.getProperty (paramIds[i], 0.0));

    pasteTargetPattern = -1;
}

std::unique_ptr<juce::XmlElement> TzParamBase::createSnapshotXml()
{
    if (! snapshots.isValid())
        return {};

    // The live pattern is written first, so the document always holds the current edits.
    auto live = snapshots.getChildWithName (snapType (currentPattern));
    for (int i = 1; i <= snapshotParamCount; ++i)
        live.setProperty (paramIds[i], (double) getParameterNormalised (i), nullptr);

    return snapshots.createXml();
}

void TzParamBase::randomizeHexaPitch (bool reset)
{
    random.reseedFromEntropy();

    for (int i = 1; i <= 7; ++i)
        setParameterNormalised (i, reset ? 0.0f : random.nextFloat());
}

void TzParamBase::initializeAllParameters()
{
    for (int i = 0; i < TzParamTable::numParameters; ++i)
    {
        if (auto* p = parameterAt (i))
            parameters->getParameterAsValue (paramIds[i]).setValue ((double) (p->getDefaultValue() * rangeEnds[(size_t) i]));
    }
}
