/*
 * Renders a copy of a stored state offline and writes the notes it produced as a MIDI file, either
 * on the render's own thread or on the caller's. run() calls renderNow, which builds a processor
 * with a temporary settings folder, plays it under TzHostSimulator for the requested bars and then
 * two stopped blocks, and turns the output into a clip with clipOfWholeRender. The render thread
 * writes progress, result and then done; done is stored with release ordering, so once isDone()
 * reads true the result is visible.
 */
#include "Processor/TzOfflineRender.h"
#include "Processor/TzMidiFileWriter.h"
#include "Processor/TzorvaneAudioProcessor.h"

#include <algorithm>

namespace
{
// Rendering is far faster than playing; the progress is told this often.
constexpr int progressSteps = 64;
}

TzOfflineRender::TzOfflineRender (Request r)
    : juce::Thread ("TZ-Orvane_free render"), request (std::move (r))
{
}

TzOfflineRender::~TzOfflineRender()
{
    // The render processor's teardown holds the message thread for a moment; when the owner is
    // being deleted on that thread it cannot answer, and the teardown waits a second at most.
    stopThread (10000);
}

void TzOfflineRender::start()
{
    startThread();
}

void TzOfflineRender::run()
{
    result = renderNow (request, [this] (float share)
    {
        progress.store (share, std::memory_order_relaxed);
        // Returning false here makes renderNow fail with "the render was stopped", and that
        // failure becomes the result.
        return ! threadShouldExit();
    });
    // A stopped or failed render also reports full progress.
    progress.store (1.0f, std::memory_order_relaxed);
    done.store (true, std::memory_order_release);
}

TzMidiClip TzOfflineRender::clipOfOutput (const std::vector<TzHostSimulator::TimedMessage>& events, double tempo, double sampleRate)
{
    // At 120 bpm and 44100 Hz, sample 22050 lands on quarter 1.0.
    const double quartersPerSample = tempo / (60.0 * sampleRate);

    TzMidiClip clip;
    clip.tempo = tempo;
    // For each channel and pitch, the index in clip.notes of the note sounding there, or -1 when
    // none is.
    int sounding[16][128];
    for (auto& channel : sounding)
        std::fill (std::begin (channel), std::end (channel), -1);

    for (const auto& e : events)
    {
        const auto& m = e.message;
        if (! m.isNoteOnOrOff())
            continue;

        const double at = (double) e.sample * quartersPerSample;
        // JUCE channels run from 1 to 16, so they map to rows 0 to 15.
        auto& index = sounding[m.getChannel() - 1][m.getNoteNumber()];

        if (m.isNoteOn (false))
        {
            // A repeated note-on of a pitch that is still sounding ends the earlier note at this
            // moment.
            if (index >= 0)
                clip.notes[(size_t) index].length = at - clip.notes[(size_t) index].start;
            index = (int) clip.notes.size();
            clip.notes.push_back ({ at, 0.0, m.getChannel(), m.getNoteNumber(), m.getVelocity() });
        }
        else if (index >= 0)
        {
            clip.notes[(size_t) index].length = at - clip.notes[(size_t) index].start;
            index = -1;
        }
        else
        {
            // A note-off with nothing sounding neither ends a note nor lengthens the clip.
            continue;
        }
        clip.lengthInQuarters = at;
    }

    return clip;
}

TzMidiClip TzOfflineRender::clipOfWholeRender (const std::vector<TzHostSimulator::TimedMessage>& events, double tempo, double sampleRate,
                                               int bars, int numerator, int denominator)
{
    auto clip = clipOfOutput (events, tempo, sampleRate);
    clip.numerator = numerator;
    clip.denominator = denominator;
    // Four bars of 3/4 give 4 × 4 × 3 / 4 = 12 quarters.
    clip.lengthInQuarters = juce::jmax (clip.lengthInQuarters, bars * 4.0 * numerator / denominator);
    return clip;
}

juce::Result TzOfflineRender::renderNow (const Request& r, const std::function<bool (float)>& keepGoing)
{
    if (r.state == nullptr || r.bars < 1 || r.numerator < 1 || r.denominator < 1 || r.tempo <= 0.0
        || r.sampleRate <= 0.0 || r.blockSize < 1)
        return juce::Result::fail ("nothing to render");

    const double quarters = r.bars * 4.0 * r.numerator / r.denominator;

    // The render's processor must not read or write the user's settings file.
    const auto settingsFolder = juce::File::createTempFile ("tzorvane-render");
    if (const auto created = settingsFolder.createDirectory(); created.failed())
        return juce::Result::fail ("cannot create a temporary folder (" + created.getErrorMessage() + ")");
    // The folder is removed on every return, including a render that is stopped midway.
    struct FolderRemover { juce::File folder; ~FolderRemover() { folder.deleteRecursively(); } } remover { settingsFolder };

    TzMidiClip clip;
    {
        // The processor is scoped to this block, so it is torn down before the file is written.
        TzorvaneAudioProcessor processor (settingsFolder);
        processor.restoreFromDocument (*r.state);

        TzHostSimulator host (processor, r.sampleRate, r.blockSize);
        host.setTempo (r.tempo);
        host.setPpq (0.0);
        host.setPlaying (true);

        // Four bars of 4/4 at 120 bpm and 44100 Hz give 16 quarters, which is 8 s or 352800
        // samples.
        const auto total = (juce::int64) std::llround (quarters * 60.0 / r.tempo * r.sampleRate);
        // Slices of at most a second of audio, so that a render being given up stops at once.
        const auto longest = juce::jmax<juce::int64> (1, (juce::int64) r.sampleRate / r.blockSize) * r.blockSize;
        // With those numbers and 512-sample blocks: 352800 / 64 = 5512, rounded down to 5120; the
        // upper limit is 86 × 512 = 44032 samples.
        const auto slice = juce::jlimit<juce::int64> (r.blockSize, longest, (total / progressSteps) / r.blockSize * r.blockSize);
        for (juce::int64 played = 0; played < total;)
        {
            if (keepGoing && ! keepGoing ((float) played / (float) total))
                return juce::Result::fail ("the render was stopped");

            // The last slice may be shorter than a whole slice.
            const auto now = juce::jmin (slice, total - played);
            host.run (now, r.blockSize);
            played += now;
        }

        // Two stopped blocks end whatever still sounds.
        host.setPlaying (false);
        host.run (2 * (juce::int64) r.blockSize, r.blockSize);

        clip = clipOfWholeRender (host.getOutput(), r.tempo, r.sampleRate, r.bars, r.numerator, r.denominator);
    }

    return tzmidifile::write (clip, r.target);
}
