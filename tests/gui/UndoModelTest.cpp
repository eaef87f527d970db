// Undo and redo against an independent model of the twelve patterns and the shown values.
//
// Random sequences of what users and hosts do (editor controls through their attachments, a
// stroke drawn over the bars, host automation on the audio thread and on another thread, MIDI
// keys, copy and paste, randomise, initialise, preset load, state restore) run against the real
// processor with JUCE's timers and the 50 ms undo grouping firing between actions. After every
// action, and after undoing and redoing it, the plug-in's twelve patterns and its shown values
// must equal the model's; a pattern the action did not touch therefore never changes. A failing
// sequence is shrunk and printed with its seed.

#include "PanelTestSupport.h"

#include "Gui/Hexa/TzHexaSeq_MultiSlider.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <queue>
#include <random>
#include <sstream>
#include <thread>

namespace
{
// Mirrors each action in Model, a plain record of the shown parameters and the twelve patterns,
// and compares it with what observe reads from the processor in the same units; difference names
// only the first mismatch. Session owns a fresh processor fixture, a worker AudioThread that
// becomes the processor's audio thread through the first processBlock, one slider and attachment
// per parameter, and a five-column multi-slider. Session::run performs each action, waits past the
// undo grouping window, checks, and for any action that changed the model also undoes and redoes
// it and checks again. randomSequence turns a seed into actions, and shrink removes actions while
// the run still fails.
constexpr int numParameters = TzParamTable::numParameters;
constexpr int numPatterns = 12;
constexpr int numPatternParameters = TzParamTable::numPatternParameters;
// Parameter indices that the model and perform treat specially: the pattern selector, the MIDI
// input switch and the global transpose.
constexpr int patternParameter = TzParamTable::patternSnapshot, midiInputParameter = TzParamTable::midiInputOnOff,
              transposeParameter = TzParamTable::globalTranspose;
constexpr auto patternParameters = TzParamTable::patternParameters;
// The Session fixture is built with this seed; Model seeds its Random with one more than it.
constexpr std::int64_t fixtureSeed = 1234;

using Values = std::array<float, numParameters>;
using Pattern = std::array<float, numPatternParameters>;

//==============================================================================================
// The model: what each pattern holds and what the plug-in shows, in the parameters' own units.
struct Model
{
    // shown starts at every parameter's default, and every stored pattern at the defaults of the
    // pattern parameters.
    explicit Model (const TzParamTable& parameterTable) : table (&parameterTable)
    {
        for (int i = 0; i < numParameters; ++i)
            shown[(size_t) i] = table->getDefault (i);
        for (auto& p : stored)
            for (int j = 0; j < numPatternParameters; ++j)
                p[(size_t) j] = table->getDefault (patternParameters[(size_t) j]);
        random.setSeed (fixtureSeed + 1);   // the processor's pitch randomiser, as the fixture seeds it
    }

    // The current pattern is the pattern selector's shown value, truncated to an int.
    int current() const   { return (int) shown[patternParameter]; }

    // For the current pattern, the live shown values are the truth; its stored entry is only
    // refreshed when select leaves it.
    Pattern pattern (int p) const
    {
        if (p != current())
            return stored[(size_t) p];
        Pattern live {};
        for (int j = 0; j < numPatternParameters; ++j)
            live[(size_t) j] = shown[(size_t) (patternParameters[(size_t) j])];
        return live;
    }

    // A value as the parameter keeps it: within its range, whole numbers for stepped ones.
    float legal (int i, float value) const
    {
        // Clamps first, then rounds stepped parameters. For example, a stepped value of -0.2
        // becomes 0 and 3.4 becomes 3; randomSequence draws values 0.2 past each end of the range
        // so that clamping is exercised.
        const auto& range = table->getRange (i);
        value = juce::jlimit (range.start, range.end, value);
        return range.interval > 0.0f ? std::round (value) : value;
    }

    // The pattern selector goes through select, so switching patterns saves the old pattern and
    // loads the new one, as the plug-in does.
    void set (int i, float value)
    {
        value = legal (i, value);
        if (i == patternParameter)
            select ((int) value);
        else
            shown[(size_t) i] = value;
    }

    void select (int p)
    {
        // Re-selecting the current pattern is a no-op, so it never overwrites the live values with
        // stale stored ones.
        if (p == current())
            return;
        // The old pattern must be saved before the selector value changes, because pattern()
        // decides by current() whether to read shown or stored.
        stored[(size_t) current()] = pattern (current());
        shown[patternParameter] = (float) p;
        for (int j = 0; j < numPatternParameters; ++j)
            shown[(size_t) (patternParameters[(size_t) j])] = stored[(size_t) p][(size_t) j];
    }

    // Compares shown values and every pattern as pattern() reads it, so a stale stored entry for
    // the current pattern does not count. copySource and random are not compared.
    bool operator== (const Model& other) const   { return shown == other.shown && storedPatternsEqual (other); }

    bool storedPatternsEqual (const Model& other) const
    {
        for (int p = 0; p < numPatterns; ++p)
            if (pattern (p) != other.pattern (p))
                return false;
        return true;
    }

    const TzParamTable* table;
    Values shown {};
    std::array<Pattern, numPatterns> stored {};
    // Stays -1 until the first copy; a paste before then leaves the model unchanged.
    int copySource = -1;
    // Draws in the same order as the processor's pitch randomiser, so randomise can be predicted.
    juce::Random random;
};

// What the plug-in holds, read the same way.
struct Observed
{
    Values shown {};
    std::array<Pattern, numPatterns> patterns {};
    int currentPattern = 0;
};

// Converts each normalised value to the model's units by multiplying by the range end. Non-current
// patterns come from the pattern store, and the current one from the shown values, just as
// Model::pattern does.
Observed observe (TzorvaneAudioProcessor& processor)
{
    Observed o;
    for (int i = 0; i < numParameters; ++i)
        o.shown[(size_t) i] = processor.getModel().getParameterNormalised (i) * TzParamTable::getRangeEnd (i);
    o.currentPattern = processor.getModel().getCurrentPattern();

    const auto& ids = processor.getModel().getParamIds();
    for (int p = 0; p < numPatterns; ++p)
    {
        for (int j = 0; j < numPatternParameters; ++j)
        {
            const int i = patternParameters[(size_t) j];
            o.patterns[(size_t) p][(size_t) j] = p == o.currentPattern
                ? o.shown[(size_t) i]
                : (float) (processor.getModel().getPatternStore().get (p, i) * TzParamTable::getRangeEnd (i));
        }
    }
    return o;
}

// The first difference between plug-in and model, or nothing.
std::optional<std::string> difference (const Observed& o, const Model& m, const juce::StringArray& ids)
{
    // Values within 1e-4 count as equal, which absorbs float round-off from the normalised
    // conversion.
    auto near = [] (float a, float b) { return std::abs (a - b) <= 1.0e-4f; };
    std::ostringstream text;

    // Checks run in order (current pattern, then shown values, then patterns), and each loop stops
    // once text is non-empty, so only the first difference is reported. Patterns are numbered from
    // 1 in the message.
    if (o.currentPattern != m.current())
        text << "shows pattern " << o.currentPattern + 1 << ", model " << m.current() + 1;
    for (int i = 0; text.tellp() == 0 && i < numParameters; ++i)
        if (! near (o.shown[(size_t) i], m.shown[(size_t) i]))
            text << "shown " << ids[i] << " = " << o.shown[(size_t) i] << ", model " << m.shown[(size_t) i];
    for (int p = 0; text.tellp() == 0 && p < numPatterns; ++p)
        for (int j = 0; text.tellp() == 0 && j < numPatternParameters; ++j)
            if (! near (o.patterns[(size_t) p][(size_t) j], m.pattern (p)[(size_t) j]))
                text << "pattern " << p + 1 << " " << ids[patternParameters[(size_t) j]] << " = "
                     << o.patterns[(size_t) p][(size_t) j] << ", model " << m.pattern (p)[(size_t) j];

    if (text.tellp() == 0)
        return std::nullopt;
    return text.str();
}

//==============================================================================================
// A thread the processor knows as its audio thread; it runs what it is given, one job at a time.
class AudioThread
{
public:
    // The thread is declared last, so the mutex, condition variable and queue already exist when
    // loop starts.
    AudioThread() : thread ([this] { loop(); }) {}

    // The empty job makes loop return; join then waits for the thread to end.
    ~AudioThread()
    {
        run ({});
        thread.join();
    }

    // Runs `job` there and waits for it; an empty job ends the thread.
    void run (std::function<void()> job)
    {
        // The job is queued under the lock, and the caller waits until the queue is empty and no
        // job is running, that is, until this job has finished.
        std::unique_lock<std::mutex> lock (mutex);
        const bool last = ! job;
        jobs.push (std::move (job));
        wake.notify_all();
        // The caller does not wait for the empty job, because loop returns on it without notifying
        // anyone.
        if (! last)
            wake.wait (lock, [this] { return jobs.empty() && ! busy; });
    }

private:
    void loop()
    {
        for (;;)
        {
            std::unique_lock<std::mutex> lock (mutex);
            // Sleeps until at least one job is queued.
            wake.wait (lock, [this] { return ! jobs.empty(); });
            auto job = std::move (jobs.front());
            jobs.pop();
            if (! job)
                return;
            // busy is set before the lock is released, so a waiting caller cannot see an empty
            // queue and return while its job is still running.
            busy = true;
            lock.unlock();
            // The job runs without the lock, so other threads can queue work while it runs.
            job();
            lock.lock();
            busy = false;
            // Wakes the caller waiting in run.
            wake.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::queue<std::function<void()>> jobs;
    bool busy = false;
    std::thread thread;
};

//==============================================================================================
enum class Kind
{
    knob,              // an editor control (slider + attachment) dragged through a few values
    patternSelector,   // the pattern selector (slider + attachment)
    stroke,            // a stroke drawn over the bars, one gesture per mouse event
    audioAutomation,   // the host automates on the audio thread
    threadAutomation,  // the host sets a parameter from another thread
    midiKey,           // a note on the MIDI input
    copy, paste,
    randomise, resetPitches,
    initialise,
    saveState,
    restoreState,      // the host restores a chunk
    loadPreset         // the editor loads a state document
};

struct Action
{
    Kind kind;
    int index = 0;            // parameter, pattern, note or saved state
    float value = 0.0f;
    std::array<float, 4> path {};   // knob: intermediate values; stroke: four pointer heights (0..1)
};

std::string describe (const Action& a, const juce::StringArray& ids)
{
    std::ostringstream s;
    switch (a.kind)
    {
        case Kind::knob:             s << "knob " << ids[a.index] << " -> " << a.value; break;
        case Kind::patternSelector:  s << "pattern selector -> " << a.index + 1; break;
        case Kind::stroke:           s << "stroke over the step-behaviour bars " << a.path[0] << "," << a.path[1] << "," << a.path[2] << "," << a.path[3]; break;
        case Kind::audioAutomation:  s << "audio-thread automation " << ids[a.index] << " -> " << a.value; break;
        case Kind::threadAutomation: s << "host-thread automation " << ids[a.index] << " -> " << a.value; break;
        case Kind::midiKey:          s << "MIDI key " << a.index; break;
        case Kind::copy:             s << "copy"; break;
        case Kind::paste:            s << "paste"; break;
        case Kind::randomise:        s << "randomise pitches"; break;
        case Kind::resetPitches:     s << "reset pitches"; break;
        case Kind::initialise:       s << "initialise"; break;
        case Kind::saveState:        s << "save state"; break;
        case Kind::restoreState:     s << "restore state " << a.index; break;
        case Kind::loadPreset:       s << "load preset " << a.index; break;
    }
    return s.str();
}

// The same seed gives the same sequence through std::mt19937 and the standard distributions.
std::vector<Action> randomSequence (std::uint32_t seed, int length, const TzParamTable& table)
{
    std::mt19937 rng (seed);
    auto pick = [&rng] (int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (rng); };
    // Draws 0.2 past each end of [0, range end], so some values are out of range and must be
    // clamped.
    auto valueFor = [&] (int i) { return std::uniform_real_distribution<float> (-0.2f, table.getRangeEnd (i) + 0.2f) (rng); };
    // Draws again until the index is not the pattern selector.
    auto anyParameter = [&] { int i; do { i = pick (0, numParameters - 1); } while (i == patternParameter); return i; };
    // One time in three the pattern selector; otherwise half the time an index from 1 to 29, and
    // half the time any other parameter.
    auto patternOrAny = [&] { return pick (0, 2) == 0 ? patternParameter : (pick (0, 1) == 0 ? pick (1, 29) : anyParameter()); };

    std::vector<Action> actions;
    for (int n = 0; n < length; ++n)
    {
        // The kind is drawn uniformly over all fourteen kinds, from knob to loadPreset.
        Action a { (Kind) pick (0, (int) Kind::loadPreset) };
        switch (a.kind)
        {
            case Kind::knob:
                a.index = pick (0, 1) == 0 ? pick (1, 29) : anyParameter();
                a.value = valueFor (a.index);
                for (auto& v : a.path)
                    v = valueFor (a.index);
                break;
            case Kind::patternSelector:  a.index = pick (0, 11); break;
            case Kind::stroke:
                for (auto& v : a.path)
                    v = std::uniform_real_distribution<float> (0.0f, 1.0f) (rng);
                break;
            case Kind::audioAutomation:
            case Kind::threadAutomation:
                a.index = patternOrAny();
                a.value = valueFor (a.index);
                break;
            // Half the keys fall in 36-47, which select patterns; the other half fall in 60-84,
            // which set the transpose.
            case Kind::midiKey:          a.index = pick (0, 1) == 0 ? 36 + pick (0, 11) : 60 + pick (0, 24); break;
            case Kind::restoreState:
            // Saved-state indices go up to 7; perform reduces them modulo the number of states
            // actually saved.
            case Kind::loadPreset:       a.index = pick (0, 7); break;
            case Kind::copy:
            case Kind::paste:
            case Kind::randomise:
            case Kind::resetPitches:
            case Kind::initialise:
            case Kind::saveState:        break;
        }
        actions.push_back (a);
    }
    return actions;
}

//==============================================================================================
// One run of a sequence on a fresh processor with its editor controls.
class Session
{
public:
    // fixture is declared before model, so the processor's parameter table exists when model is
    // built from it.
    Session()
        : model (fixture.processor->getModel().getParamTable())
    {
        auto& processor = *fixture.processor;
        processor.setRateAndBufferSizeDetails (44100.0, 512);
        processor.prepareToPlay (44100.0, 512);
        playBlock ({});   // the worker becomes the processor's audio thread

        // One slider per parameter, including the pattern selector, so knobs[i] drives parameter
        // i.
        for (int i = 0; i < numParameters; ++i)
        {
            auto& slider = *knobs.add (new juce::Slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox));
            knobAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (processor.getModel().getParameterState(),
                                                                                           processor.getModel().getParamIds()[i], slider));
        }

        // Going by perform, the bars' five columns drive parameters 8 to 12.
        bars.setup (processor.getModel().getParameterState(), TzParamSetting::moveWeight);
        bars.setSize (200, 140);
        // Messages are pumped before the history is cleared, so nothing from the attachments' and
        // bars' setup is left for the first undo.
        tztest::pumpMessages (60);
        processor.getModel().getUndoManager().clearUndoHistory();

        // The initial state is saved first, so restoreState and loadPreset always have an entry to
        // pick.
        savedStates.push_back ({ chunk(), model });
    }

    ~Session()
    {
        // The attachments go first, while their sliders and the parameter state still exist; then
        // the worker thread is ended and joined.
        knobAttachments.clear();
        audio.reset();
    }

    // Runs the sequence; the first way the plug-in and the model part, or nothing.
    std::optional<std::string> run (const std::vector<Action>& actions, const juce::StringArray& ids)
    {
        for (size_t n = 0; n < actions.size(); ++n)
        {
            // The model before the action is exactly what undo must bring back.
            const auto before = model;
            const auto step = "after action " + std::to_string (n + 1) + " (" + describe (actions[n], ids) + ")";

            perform (actions[n]);
            tztest::pumpMessages (undoGroupingSettleMs);   // deferred work done, transaction closed

            if (auto d = check (step))
                return d;

            if (before == model)
                continue;   // nothing changed, so nothing was recorded

            // Undo is checked against the earlier model, covering every pattern and not just the
            // current one; redo is then checked against the model after the action.
            fixture.processor->getModel().undo();
            if (auto d = check (step + ", undone", &before))
                return d;
            fixture.processor->getModel().redo();
            if (auto d = check (step + ", redone"))
                return d;
            tztest::pumpMessages (5);
        }
        return std::nullopt;
    }

private:
    // The undo grouping window plus a 25 ms margin, so the action's transaction has closed before
    // the check.
    static constexpr int undoGroupingSettleMs = TzParamBase::undoGroupingMs + 25;

    std::optional<std::string> check (const std::string& when, const Model* expected = nullptr)
    {
        // With no expected model given, the check compares against the live model.
        if (auto d = difference (observe (*fixture.processor), expected != nullptr ? *expected : model,
                                 fixture.processor->getModel().getParamIds()))
            return when + ": " + *d;
        return std::nullopt;
    }

    juce::MemoryBlock chunk()
    {
        juce::MemoryBlock block;
        fixture.processor->getStateInformation (block);
        return block;
    }

    void playBlock (juce::MidiBuffer incoming)
    {
        // run blocks until the job finishes, so the reference capture of incoming never outlives
        // this call.
        audio->run ([this, &incoming]
        {
            // A two-channel, 64-sample buffer, shorter than the 512 samples the processor was
            // prepared for.
            juce::AudioBuffer<float> buffer (2, 64);
            fixture.processor->processBlock (buffer, incoming);
        });
    }

    void setFromHost (int i, float value)
    {
        auto* parameter = fixture.processor->getModel().getParameterState().getParameter (fixture.processor->getModel().getParamIds()[i]);
        // Converts the plain value to the 0-1 range and sets it as a host would, notifying
        // listeners.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    void perform (const Action& a)
    {
        auto& processor = *fixture.processor;

        switch (a.kind)
        {
            case Kind::knob:
            {
                // A drag: several values in quick succession, one undo step with the last one.
                auto& knob = *knobs[a.index];
                // The last value set is a.value, and the model records what the slider actually
                // holds after its own range handling.
                for (float v : { a.path[0], a.path[1], a.value })
                    knob.setValue (v, juce::sendNotificationSync);
                model.set (a.index, (float) knob.getValue());
                break;
            }

            case Kind::patternSelector:
                // knobs[patternParameter] is the pattern selector's slider.
                knobs[patternParameter]->setValue (a.index, juce::sendNotificationSync);
                model.select (a.index);
                break;

            case Kind::stroke:
            {
                // Down on the first bar, across the row and up, each event a gesture of its own,
                // a little apart in time as a hand moves.
                const float w = (float) bars.getWidth(), h = (float) bars.getHeight();
                // Pointers at 5%, 35%, 60% and 95% of the width, at heights that are fractions of
                // the bars' height taken from path.
                const juce::Point<float> points[] { { w * 0.05f, h * a.path[0] }, { w * 0.35f, h * a.path[1] },
                                                    { w * 0.6f, h * a.path[2] }, { w * 0.95f, h * a.path[3] } };
                bars.mouseDown (paneltest::mouseEvent (bars, points[0], true, points[0]));
                for (int k = 1; k < 4; ++k)
                {
                    // A 12 ms pause between events, so they arrive spread out in time.
                    tztest::pumpMessages (12);
                    bars.mouseDrag (paneltest::mouseEvent (bars, points[k], true, points[0]));
                }
                // The mouse-up is sent with no button held.
                bars.mouseUp (paneltest::mouseEvent (bars, points[3], false, points[0]));

                for (int b = 0; b < bars.getNumColumns(); ++b)
                    model.set (8 + b, (float) bars.getSlider (b).getValue());
                break;
            }

            case Kind::audioAutomation:
                // run waits for the job, so the parameter has been set before the model is
                // updated.
                audio->run ([this, &a] { setFromHost (a.index, a.value); });
                model.set (a.index, a.value);
                break;

            case Kind::threadAutomation:
                // A temporary thread, joined straight away.
                std::thread ([this, &a] { setFromHost (a.index, a.value); }).join();
                model.set (a.index, a.value);
                break;

            case Kind::midiKey:
            {
                juce::MidiBuffer incoming;
                // A note-on at sample offset 3 inside the block.
                incoming.addEvent (juce::MidiMessage::noteOn (1, a.index, 0.8f), 3);
                playBlock (incoming);
                // The model follows keys only while MIDI input is on. Keys below 48 select pattern
                // key - 36 (key 36 selects index 0), and other keys set the transpose to key - 60,
                // so key 67 gives 7.
                if (model.shown[midiInputParameter] > 0.0f)
                {
                    if (a.index < 48)
                        model.select (a.index - 36);
                    else
                        model.set (transposeParameter, (float) (a.index - 60));
                }
                break;
            }

            case Kind::copy:
                // Going by the model, argument 0 copies the current pattern and 1 pastes.
                processor.getModel().copyOrPastePattern (0);
                model.copySource = model.current();
                break;

            case Kind::paste:
                processor.getModel().copyOrPastePattern (1);
                // A paste with no copy yet, or onto the source pattern itself, leaves the model
                // unchanged; otherwise the source's values replace the current pattern's shown
                // values.
                if (model.copySource >= 0 && model.copySource != model.current())
                {
                    const auto source = model.pattern (model.copySource);
                    for (int j = 0; j < numPatternParameters; ++j)
                        model.shown[(size_t) (patternParameters[(size_t) j])] = source[(size_t) j];
                }
                break;

            case Kind::randomise:
                // The model draws seven floats in the same order, scales them to 0-12 for
                // parameters 1 to 7, and lets legal round any stepped ones.
                processor.getModel().randomizeHexaPitch (false);
                for (int i = 1; i <= 7; ++i)
                    model.set (i, model.random.nextFloat() * 12.0f);
                break;

            case Kind::resetPitches:
                // The true argument resets: parameters 1 to 7 go to 0 in the model.
                processor.getModel().randomizeHexaPitch (true);
                for (int i = 1; i <= 7; ++i)
                    model.set (i, 0.0f);
                break;

            case Kind::initialise:
                // Every parameter goes back to its default in index order, with the pattern
                // selector going through select.
                processor.getModel().initializeAllParameters();
                for (int i = 0; i < numParameters; ++i)
                    model.set (i, model.table->getDefault (i));
                break;

            case Kind::saveState:
                savedStates.push_back ({ chunk(), model });
                break;

            case Kind::restoreState:
            case Kind::loadPreset:
            {
                // The modulo maps any index from 0 to 7 onto a saved entry.
                const auto& saved = savedStates[(size_t) a.index % savedStates.size()];
                if (a.kind == Kind::restoreState)
                {
                    // restoreState feeds the binary chunk back as a host would; loadPreset decodes
                    // the XML document from the chunk and restores from that.
                    processor.setStateInformation (saved.chunk.getData(), (int) saved.chunk.getSize());
                }
                else
                {
                    const auto document = juce::AudioProcessor::getXmlFromBinary (saved.chunk.getData(), (int) saved.chunk.getSize());
                    processor.restoreFromDocument (*document);
                }
                // What a state holds comes back; the copy source and the randomiser's sequence
                // are not part of it.
                const int copySource = model.copySource;
                const auto random = model.random;
                model = saved.model;
                model.copySource = copySource;
                model.random = random;
                break;
            }
        }
    }

    struct Saved
    {
        juce::MemoryBlock chunk;
        Model model;
    };

    laftest::DefaultLookScope defaultLook;
    // Seeded with fixtureSeed, which the model's randomiser follows.
    tztest::ProcessorFixture fixture { fixtureSeed };
    std::unique_ptr<AudioThread> audio = std::make_unique<AudioThread>();
    Model model;
    juce::OwnedArray<juce::Slider> knobs;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> knobAttachments;
    TzHexaSeq_MultiSlider bars { 5 };
    std::vector<Saved> savedStates;
};

std::optional<std::string> runSequence (const std::vector<Action>& actions, const juce::StringArray& ids)
{
    // Every run gets a fresh Session, so reruns during shrinking share no state.
    Session session;
    return session.run (actions, ids);
}

// Drops actions one at a time while the sequence still fails, down to a short failing one.
std::vector<Action> shrink (std::vector<Action> actions, const juce::StringArray& ids)
{
    // Walks from the last action to the first, trying each sequence with one action removed, and
    // keeps the removal while the run still fails. Removing at n only shifts later actions, so the
    // earlier indices still to be tried stay valid. It is a single pass, with one fresh run per
    // attempt.
    for (size_t n = actions.size(); n-- > 0;)
    {
        auto shorter = actions;
        shorter.erase (shorter.begin() + (std::ptrdiff_t) n);
        if (runSequence (shorter, ids))
            actions = std::move (shorter);
    }
    return actions;
}
} // namespace

TEST (UndoModel, EveryActionUndoesAndRedoesExactlyAndTouchesNoOtherPattern)
{
    // Used only for the parameter table and ids; each run builds its own processor.
    const tztest::ProcessorFixture reference;
    const auto& table = reference.processor->getModel().getParamTable();
    const auto& ids = reference.processor->getModel().getParamIds();

    // TZ_UNDO_MODEL_SEED replays one sequence.
    std::vector<std::uint32_t> seeds { 1, 2, 3 };
    // The variable is parsed as base 10, and it replaces the seeds 1, 2 and 3 with a single seed.
    if (const char* replay = std::getenv ("TZ_UNDO_MODEL_SEED"))
        seeds = { (std::uint32_t) std::strtoul (replay, nullptr, 10) };

    for (const auto seed : seeds)
    {
        // Sixteen actions per seed.
        const auto actions = randomSequence (seed, 16, table);
        const auto failure = runSequence (actions, ids);
        if (! failure)
            continue;

        const auto shortest = shrink (actions, ids);
        std::ostringstream report;
        report << "seed " << seed << " (TZ_UNDO_MODEL_SEED=" << seed << " replays it) fails:\n  " << *failure
               << "\nshrunk to " << shortest.size() << " actions:\n";
        for (const auto& a : shortest)
            report << "  " << describe (a, ids) << "\n";
        // The shortened sequence is run again so the report shows its own failure message.
        if (auto again = runSequence (shortest, ids))
            report << "where: " << *again;
        // ADD_FAILURE does not stop the test, so the remaining seeds still run.
        ADD_FAILURE() << report.str();
    }
}
