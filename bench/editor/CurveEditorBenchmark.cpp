// Speed of the curve editor's painting. A drag renders the plot picture again on every mouse
// move, so "Render" is the cost of one drag step's paint (picture rendered, then copied with
// the playhead over it); "PaintFromPicture" is the copy alone; "PlayheadFrame" is one frame of
// the moving playhead while the picture is current, clipped to the two strips that the timer
// repaints. Both at the design scale and at
// 1.75, the display scales of a typical laptop and a high-density screen.
#include "editor/CurveEditor.h"
#include "processor/QuorpSidechainProcessor.h"
#include "processor/curves/CurveSanitising.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int width = 750, height = 236;

class PaintedCurveEditor
{
public:
    explicit PaintedCurveEditor (float displayScale)
        : scale (displayScale)
        , target (juce::Image::ARGB, juce::roundToInt ((float) width * scale), juce::roundToInt ((float) height * scale), true)
    {
        // A five-point curve with bends and a morph, so that every layer of the plot is drawn.
        processor.setCurve (0, 0, sanitiseCurve ({ { 0.0f, 0.05f, 0.0f }, { 0.18f, 0.4f, -0.6f }, { 0.3f, 0.3f, 0.4f }, { 0.62f, 0.95f, 0.7f }, { 1.0f, 1.0f, 0.0f } }));
        auto* morph = processor.apvts.getParameter ("morph0");
        morph->setValueNotifyingHost (morph->convertTo0to1 (40.0f));

        editor.setBounds (0, 0, width, height);
        editor.setTarget (0, 0);
        processor.engine.scope.curvePhase = 0.3f;
        paint (juce::RectangleList<int> (target.getBounds()));
        rendersBefore = editor.getPlotRenderCount();
    }

    /** How many plot renders an iteration made: 1 for a render row, 0 for a copy. */
    void countRenders (benchmark::State& state) const
    {
        state.counters["renders"] = benchmark::Counter ((double) (editor.getPlotRenderCount() - rendersBefore),
                                                        benchmark::Counter::kAvgIterations);
    }

    void paint (const juce::RectangleList<int>& physicalClip)
    {
        juce::Graphics g (target);
        g.reduceClipRegion (physicalClip);
        g.addTransform (juce::AffineTransform::scale (scale));
        editor.paintEntireComponent (g, false);
    }

    /** The physical pixels of the two playhead strips of a frame from one phase to the next. */
    juce::RectangleList<int> stripsOfFrame (float from, float to) const
    {
        const auto plot = editor.getPlotArea();
        const auto strip = [&] (float phase)
        {
            return juce::Rectangle<float> (plot.getX() + phase * plot.getWidth() - 5.0f, plot.getY() - 5.0f, 10.0f, plot.getHeight() + 10.0f);
        };

        juce::RectangleList<int> strips;

        for (const auto phase : { from, to })
            strips.add (strip (phase).transformedBy (juce::AffineTransform::scale (scale)).getSmallestIntegerContainer());

        return strips;
    }

    QuorpSidechainProcessor processor;
    CurveEditor editor{ processor };
    const float scale;
    juce::Image target;
    int rendersBefore = 0;
};

float scaleOf (const benchmark::State& state)
{
    return (float) state.range (0) / 100.0f;
}

void BM_CurveEditorRender (benchmark::State& state)
{
    PaintedCurveEditor view (scaleOf (state));

    for (auto _ : state)
    {
        view.editor.refresh();
        view.paint (juce::RectangleList<int> (view.target.getBounds()));
    }

    view.countRenders (state);
}

// The whole component painted from a current picture: the share of a render row that is the
// copy onto the window rather than the rendering.
void BM_CurveEditorPaintFromPicture (benchmark::State& state)
{
    PaintedCurveEditor view (scaleOf (state));

    for (auto _ : state)
        view.paint (juce::RectangleList<int> (view.target.getBounds()));

    view.countRenders (state);
}

void BM_CurveEditorPlayheadFrame (benchmark::State& state)
{
    PaintedCurveEditor view (scaleOf (state));
    auto phase = 0.0f;

    for (auto _ : state)
    {
        const auto next = phase + 1.0f / 30.0f > 0.99f ? 0.0f : phase + 1.0f / 30.0f;
        view.processor.engine.scope.curvePhase = next;
        view.paint (view.stripsOfFrame (phase, next));
        phase = next;
    }

    view.countRenders (state);
}
} // namespace

BENCHMARK (BM_CurveEditorRender)->ArgName ("scale%")->Arg (100)->Arg (175)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_CurveEditorPaintFromPicture)->ArgName ("scale%")->Arg (100)->Arg (175)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_CurveEditorPlayheadFrame)->ArgName ("scale%")->Arg (100)->Arg (175)->Unit (benchmark::kMicrosecond);
