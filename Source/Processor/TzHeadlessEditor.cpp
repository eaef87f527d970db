#include "Processor/TzorvaneAudioProcessor.h"

// createEditor() for programs built without the editor library (the engine, state and real-time
// tests, the command-line tools, the sanitizer and fuzz builds). The processor still reports an
// editor, and JUCE checks that hasEditor() and createEditor() agree, so a program that asks for
// one gets JUCE's generic parameter editor rather than none.
juce::AudioProcessorEditor* TzorvaneAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}
