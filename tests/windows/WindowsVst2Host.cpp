// The VST2 host test for the Windows DLLs: the Linux host test, compiled unchanged (its dlopen
// calls go to LoadLibrary through compat/dlfcn.h), plus what only a Windows host or a longer run
// shows: notes on the host's sixteenth grid, and the editor inside a host window.
//
// Usage: tz_vst2_host_tests.exe <path to the DLL> [gtest options]
// Environment: TZ_EDITOR_TESTS=1 runs the editor test (it needs a display);
//              TZ_EXPECT_EDITOR_SIZE=WxH also requires that editor size.

#include "FstHost.cpp"

#include <cinttypes>
#include <map>

namespace
{
struct NoteEvent
{
    std::int64_t sample;
    int status, note, velocity;
};

// The host's sample position of every note message the plug-in sent, in the order it sent them.
std::vector<NoteEvent> sentNotes (int firstBlock, int lastBlock)
{
    std::vector<NoteEvent> notes;
    const std::lock_guard<std::mutex> guard (hostState().lock);

    for (const auto& m : hostState().sent)
    {
        if (m.block < firstBlock || m.block > lastBlock)
            continue;

        const int type = m.bytes[0] & 0xf0;

        if (type == 0x80 || type == 0x90)
            notes.push_back ({ (std::int64_t) m.block * blockSize + m.deltaFrames, m.bytes[0], m.bytes[1], m.bytes[2] });
    }

    return notes;
}

bool isNoteOn (const NoteEvent& e)  { return (e.status & 0xf0) == 0x90 && e.velocity > 0; }
bool isNoteOff (const NoteEvent& e) { return (e.status & 0xf0) == 0x80 || ((e.status & 0xf0) == 0x90 && e.velocity == 0); }
} // namespace

// Four bars at 120 bpm and 44.1 kHz from the start of the song: at the default clock (a sixteenth
// per step, every step played) a note must start on every sixteenth of the host's transport, one
// and only one, on channel 1, and each must end before the next begins on the same key or, at the
// latest, when the transport stops.
TEST_F (Vst2Host, NotesStartOnTheHostsSixteenthGridAndAllEnd)
{
    {
        const std::lock_guard<std::mutex> guard (hostState().lock);
        hostState().sent.clear();
    }

    plugin.resume();

    constexpr double tempo = 120.0;
    constexpr int bars = 4;
    constexpr double samplesPerSixteenth = sampleRate * 60.0 / tempo / 4.0;   // 5512.5
    const int playingBlocks = (int) std::ceil (bars * 16 * samplesPerSixteenth / blockSize);

    std::vector<float> left (blockSize), right (blockSize);
    float* outputs[] = { left.data(), right.data() };
    float* inputs[] = { nullptr, nullptr };

    auto runBlock = [&] (int block, bool playing, bool changed)
    {
        const double samplePos = (double) std::min (block, playingBlocks) * blockSize;
        auto& t = hostState().time;
        t = {};
        t.samplePos = samplePos;
        t.sampleRate = sampleRate;
        t.tempo = tempo;
        t.ppqPos = samplePos / sampleRate * tempo / 60.0;
        t.timeSigNumerator = 4;
        t.timeSigDenominator = 4;
        t.flags = kVstPpqPosValid | kVstTempoValid | kVstTimeSigValid | (playing ? kVstTransportPlaying : 0)
                  | (changed ? kVstTransportChanged : 0);

        {
            const std::lock_guard<std::mutex> guard (hostState().lock);
            hostState().currentBlock = block;
        }

        plugin.effect->processReplacing (plugin.effect, inputs, outputs, blockSize);
    };

    for (int block = 0; block < playingBlocks; ++block)
        runBlock (block, true, block == 0);

    runBlock (playingBlocks, false, true);
    runBlock (playingBlocks + 1, false, false);

    const auto notes = sentNotes (0, playingBlocks + 1);
    const std::int64_t playedSamples = (std::int64_t) playingBlocks * blockSize;

    std::vector<std::int64_t> onsets;
    std::map<int, std::int64_t> sounding;   // key -> sample of its note-on
    int firstNote = -1;

    for (const auto& e : notes)
    {
        if (isNoteOn (e))
        {
            EXPECT_EQ (e.status & 0x0f, 0) << "note-on on channel " << (e.status & 0x0f) + 1 << " at " << e.sample;
            EXPECT_LT (e.sample, playedSamples) << "note-on after the transport stopped";
            EXPECT_EQ (sounding.count (e.note), 0u) << "key " << e.note << " started again at " << e.sample
                                                     << " without ending first";
            sounding[e.note] = e.sample;
            onsets.push_back (e.sample);
            if (firstNote < 0)
                firstNote = e.note;
        }
        else if (isNoteOff (e))
        {
            sounding.erase (e.note);
        }
    }

    EXPECT_TRUE (sounding.empty()) << sounding.size() << " notes still sounding after the stop";

    // Every sixteenth whose start falls inside the played samples has exactly one note-on, within
    // two samples of the exact grid position (the engine rounds to whole samples and looks one
    // sample ahead).
    std::vector<std::int64_t> grid;
    for (int step = 0; step * samplesPerSixteenth < (double) playedSamples; ++step)
        grid.push_back ((std::int64_t) std::llround (step * samplesPerSixteenth));

    ASSERT_EQ (onsets.size(), grid.size()) << "one note per sixteenth";

    for (size_t i = 0; i < grid.size(); ++i)
        EXPECT_LE (std::llabs (onsets[i] - grid[i]), 2) << "step " << i << ": note at " << onsets[i]
                                                        << ", sixteenth at " << grid[i];

    // The pattern begins at its centre cell, pitch C3 (MIDI 48).
    EXPECT_EQ (firstNote, 48);
}

//==============================================================================
#ifdef _WIN32
namespace
{
void pumpMessages (Plugin& plugin, int milliseconds)
{
    const auto until = GetTickCount64() + (ULONGLONG) milliseconds;

    while (GetTickCount64() < until)
    {
        MSG message;
        while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage (&message);
            DispatchMessageW (&message);
        }

        plugin.dispatch (effEditIdle);
        Sleep (15);
    }
}

HWND firstChild (HWND parent) { return GetWindow (parent, GW_CHILD); }

struct HostWindow
{
    HostWindow()
    {
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof (windowClass);
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW (nullptr);
        windowClass.lpszClassName = L"TzTestHostWindow";
        RegisterClassExW (&windowClass);   // fails harmlessly if an earlier test registered it

        handle = CreateWindowExW (0, windowClass.lpszClassName, L"Test host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                  0, 0, 1200, 800, nullptr, nullptr, windowClass.hInstance, nullptr);
        if (handle != nullptr)
            ShowWindow (handle, SW_SHOWNORMAL);
    }

    ~HostWindow()
    {
        if (handle != nullptr)
            DestroyWindow (handle);
    }

    HWND handle = nullptr;
};
} // namespace

// Opens the editor in a host window the way a Windows host does, lets it run, closes it and opens it
// a second time: the editor's window must appear inside the host's, at the size it reports, and be
// gone after effEditClose.
TEST_F (Vst2Host, EditorOpensInAHostWindowAndClosesCleanly)
{
    if (std::getenv ("TZ_EDITOR_TESTS") == nullptr)
        GTEST_SKIP() << "needs a display; set TZ_EDITOR_TESTS=1 to run it";

    int expectedWidth = 0, expectedHeight = 0;
    if (const char* size = std::getenv ("TZ_EXPECT_EDITOR_SIZE"))
        ASSERT_EQ (std::sscanf (size, "%dx%d", &expectedWidth, &expectedHeight), 2) << "TZ_EXPECT_EDITOR_SIZE=" << size;

    ASSERT_NE (plugin.effect->flags & effFlagsHasEditor, 0);

    HostWindow host;
    ASSERT_NE (host.handle, nullptr);

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round == 0 ? "first opening" : "second opening");

        EXPECT_NE (plugin.dispatch (effEditOpen, 0, 0, host.handle), 0);

        ERect* rect = nullptr;
        EXPECT_NE (plugin.dispatch (effEditGetRect, 0, 0, &rect), 0);
        ASSERT_NE (rect, nullptr);
        const int width = rect->right - rect->left, height = rect->bottom - rect->top;
        std::printf ("editor rectangle: %d x %d\n", width, height);
        EXPECT_GT (width, 0);
        EXPECT_GT (height, 0);

        if (expectedWidth > 0)
        {
            EXPECT_EQ (width, expectedWidth);
            EXPECT_EQ (height, expectedHeight);
        }

        pumpMessages (plugin, 1000);

        const HWND editor = firstChild (host.handle);
        ASSERT_NE (editor, nullptr) << "no editor window inside the host's";
        EXPECT_TRUE (IsWindowVisible (editor));

        RECT client {};
        GetClientRect (editor, &client);
        EXPECT_EQ (client.right - client.left, width);
        EXPECT_EQ (client.bottom - client.top, height);

        plugin.dispatch (effEditClose);
        pumpMessages (plugin, 200);

        EXPECT_EQ (firstChild (host.handle), nullptr) << "the editor's window outlived effEditClose";
    }
}
#endif
