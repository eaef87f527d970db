// The cost of opening the editor: constructing it (the look-and-feel objects, the embedded
// typefaces, every panel and control and their parameter attachments) and painting it once at
// the default size 900 x 392 with JUCE's software renderer, as a host's first frame would.
// "Editor/Paint" repaints an open editor, the cost of every later full repaint.

#include "Gui/Editor/TzorvaneAudioProcessorEditor.h"
#include "Processor/TzorvaneAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
// The processor with its settings file in a folder of its own, so the editor opens at 900 x 392
// whatever size the user's own settings hold.
struct EditorHost
{
    EditorHost()
    {
        folder.createDirectory();
        processor = std::make_unique<TzorvaneAudioProcessor> (folder);
    }

    ~EditorHost()
    {
        processor.reset();
        folder.deleteRecursively();
    }

    std::unique_ptr<juce::AudioProcessorEditor> openEditor()
    {
        return std::unique_ptr<juce::AudioProcessorEditor> (processor->createEditorIfNeeded());
    }

    void closeEditor (std::unique_ptr<juce::AudioProcessorEditor>& editor)
    {
        processor->editorBeingDeleted (editor.get());
        editor.reset();
    }

    juce::File folder { juce::File::createTempFile ("tz-bench-editor") };
    std::unique_ptr<TzorvaneAudioProcessor> processor;
};

void paintOnce (juce::Component& editor, juce::Image& image)
{
    juce::Graphics g (image);
    editor.paintEntireComponent (g, false);
}

void BM_EditorConstructAndPaint (benchmark::State& state)
{
    EditorHost host;
    juce::Image image (juce::Image::ARGB, 900, 392, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        auto editor = host.openEditor();
        if (editor->getWidth() != 900 || editor->getHeight() != 392)
        {
            state.SkipWithError ("the editor did not open at 900 x 392");
            break;
        }

        paintOnce (*editor, image);
        benchmark::DoNotOptimize (image.getPixelAt (450, 196));

        state.PauseTiming();
        host.closeEditor (editor);
        state.ResumeTiming();
    }
}

void BM_EditorPaint (benchmark::State& state)
{
    EditorHost host;
    auto editor = host.openEditor();
    juce::Image image (juce::Image::ARGB, 900, 392, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        paintOnce (*editor, image);
        benchmark::DoNotOptimize (image.getPixelAt (450, 196));
    }

    host.closeEditor (editor);
}
} // namespace

BENCHMARK (BM_EditorConstructAndPaint)->Name ("Editor/ConstructAndPaint/900x392")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorPaint)->Name ("Editor/Paint/900x392")->Unit (benchmark::kMillisecond);
