#pragma once

#include "Engine/TzMidiClip.h"
#include "Processor/TzHostSimulator.h"

#include <juce_core/juce_core.h>
#include <atomic>
#include <functional>
#include <memory>

// Plays a copy of the plug-in's state offline, from bar 1, with a second processor under the
// host simulator, and writes what it played as a MIDI file. The plug-in that is running is not
// touched: the render has its own processor, its own engine and a settings folder of its own.
//
// The work runs on a thread of the render's own; the owner polls getProgress() and isDone() on
// the message thread, so nothing calls back into an editor that may have closed meanwhile.
class TzOfflineRender : private juce::Thread
{
public:
    struct Request
    {
        std::shared_ptr<const juce::XmlElement> state;   // a state document (createStateDocument)
        int bars = 4;
        int numerator = 4, denominator = 4;              // the metre bars are counted in
        double tempo = 120.0;
        double sampleRate = 44100.0;
        int blockSize = 512;
        juce::File target;
    };

    explicit TzOfflineRender (Request);

    // Stops a render that is still running and waits for its thread.
    ~TzOfflineRender() override;

    void start();

    float getProgress() const noexcept     { return progress.load (std::memory_order_relaxed); }
    bool isDone() const noexcept           { return done.load (std::memory_order_acquire); }
    // Once done: whether the file was written, or why not.
    juce::Result getResult() const         { return isDone() ? result : juce::Result::fail ("the render is still running"); }

    const Request& getRequest() const noexcept  { return request; }

    // The same work on the calling thread. `keepGoing` is told the share done (0 to 1) every
    // so often and stops the render by returning false.
    static juce::Result renderNow (const Request&, const std::function<bool (float)>& keepGoing = {});

    // The notes the host received, each from its note-on to the next note-off of its note, in
    // quarter notes from the first sample. Note-offs of notes that do not sound (the sweep after
    // a stop) carry nothing for a file.
    static TzMidiClip clipOfOutput (const std::vector<TzHostSimulator::TimedMessage>& events, double tempo, double sampleRate);
    // A whole render of `bars` bars as a clip: the notes, in the render's metre, lasting to the
    // bar line the render ended on (as a capture does), or to its last note-off should that lie
    // beyond.
    static TzMidiClip clipOfWholeRender (const std::vector<TzHostSimulator::TimedMessage>& events, double tempo, double sampleRate,
                                         int bars, int numerator = 4, int denominator = 4);

private:
    void run() override;

    Request request;
    std::atomic<float> progress { 0.0f };
    std::atomic<bool> done { false };
    juce::Result result = juce::Result::ok();

    JUCE_DECLARE_NON_COPYABLE (TzOfflineRender)
};
