#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <utility>

// A timer owned by whoever needs the beat rather than inherited: it calls one function.
class TzCallbackTimer : public juce::Timer
{
public:
    explicit TzCallbackTimer (std::function<void()> onTimer) : callback (std::move (onTimer)) {}
    ~TzCallbackTimer() override   { stopTimer(); }

    void timerCallback() override  { callback(); }

private:
    std::function<void()> callback;

    JUCE_DECLARE_NON_COPYABLE (TzCallbackTimer)
};
