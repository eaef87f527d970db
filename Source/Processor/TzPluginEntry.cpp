#include "Gui/Editor/TzorvaneAudioProcessorEditor.h"
#include "Processor/TzorvaneAudioProcessor.h"

// The plug-in's own entry points, compiled into the plug-in and into the programs that show the
// editor. Keeping the editor out of TzorvaneAudioProcessor.cpp lets tests, tools and the sanitizer
// builds link the processor without the editor library (they take TzHeadlessEditor.cpp instead).

juce::AudioProcessorEditor* TzorvaneAudioProcessor::createEditor()
{
    return new TzorvaneAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TzorvaneAudioProcessor();
}
