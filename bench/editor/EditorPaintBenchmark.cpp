// Painting the whole editor (the canvas's cached picture and every control on it) at the design
// size and at 1.75 times it, the way a window repaint does; the copy of the cached picture alone;
// and, for comparison, the whole paint when the picture has to be rendered again.
#include "editor/QuorpSidechainEditor.h"
#include "processor/QuorpSidechainProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
class OpenEditor
{
public:
    explicit OpenEditor (float scale)
    {
        editor.reset (dynamic_cast<QuorpSidechainEditor*> (owner.createEditorIfNeeded()));
        editor->setSize (juce::roundToInt (1240.0f * scale), juce::roundToInt (818.0f * scale));
    }

    ~OpenEditor()
    {
        owner.editorBeingDeleted (editor.get());
        editor.reset();
    }

    QuorpSidechainEditor& get() { return *editor; }
    QuorpSidechainProcessor& processor() { return owner; }

private:
    QuorpSidechainProcessor owner;
    std::unique_ptr<QuorpSidechainEditor> editor;
};

float scaleOf (const benchmark::State& state)
{
    return (float) state.range (0) / 100.0f;
}

void wholeEditorFromCache (benchmark::State& state)
{
    OpenEditor open (scaleOf (state));
    auto& editor = open.get();
    juce::Image screen (juce::Image::RGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g (screen);
    editor.paintEntireComponent (g, false); // renders the cached picture once

    for (auto _ : state)
    {
        editor.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (screen.getPixelData());
    }

    state.SetLabel ("scale " + std::to_string (scaleOf (state)).substr (0, 4));
}

// The canvas alone: the copy of its cached picture that every repaint of a control starts with.
void canvasPictureCopy (benchmark::State& state)
{
    OpenEditor open (scaleOf (state));
    auto& editor = open.get();
    juce::Component* canvas = nullptr;

    for (auto* child : editor.getChildren())
        if (dynamic_cast<QuorpSidechainEditor::ContentView*> (child) != nullptr)
            canvas = child;

    juce::Image screen (juce::Image::RGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g (screen);
    g.addTransform (canvas->getTransform());
    canvas->paint (g);

    for (auto _ : state)
    {
        canvas->paint (g);
        benchmark::DoNotOptimize (screen.getPixelData());
    }

    state.SetLabel ("scale " + std::to_string (scaleOf (state)).substr (0, 4));
}

// Each paint is at a pixel scale 0.02 away from the last, so the cached picture is rendered
// every time: what a change of page, band or window scale costs once.
void wholeEditorRenderingItsPicture (benchmark::State& state)
{
    OpenEditor open (scaleOf (state));
    auto& editor = open.get();
    juce::Image screen (juce::Image::RGB, editor.getWidth() + 40, editor.getHeight() + 40, true);
    bool nudged = false;

    for (auto _ : state)
    {
        juce::Graphics g (screen);
        g.addTransform (juce::AffineTransform::scale (nudged ? 1.02f : 1.0f));
        nudged = !nudged;
        editor.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (screen.getPixelData());
    }

    state.SetLabel ("scale " + std::to_string (scaleOf (state)).substr (0, 4));
}

// Multiband switched by the host: the editor's next tick selects another band and lays out its
// header row, and the next paint renders the canvas picture again at the same pixel size.
void wholeEditorAfterMultibandSwitch (benchmark::State& state)
{
    OpenEditor open (scaleOf (state));
    auto& editor = open.get();
    auto& multiband = *open.processor().apvts.getParameter ("multiband");
    juce::Image screen (juce::Image::RGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g (screen);
    editor.paintEntireComponent (g, false);
    bool on = false;

    for (auto _ : state)
    {
        on = ! on;
        multiband.setValueNotifyingHost (on ? 1.0f : 0.0f);
        editor.timerCallback();
        editor.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (screen.getPixelData());
    }

    state.SetLabel ("scale " + std::to_string (scaleOf (state)).substr (0, 4));
}
} // namespace

BENCHMARK (wholeEditorFromCache)->Arg (100)->Arg (175)->Unit (benchmark::kMillisecond);
BENCHMARK (canvasPictureCopy)->Arg (100)->Arg (175)->Unit (benchmark::kMillisecond);
BENCHMARK (wholeEditorRenderingItsPicture)->Arg (100)->Arg (175)->Unit (benchmark::kMillisecond);
BENCHMARK (wholeEditorAfterMultibandSwitch)->Arg (100)->Arg (175)->Unit (benchmark::kMillisecond);
