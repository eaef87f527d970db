#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Every test binary gets one JUCE GUI initialiser, so timers, values and the message queue work
// the way they do in a host.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
