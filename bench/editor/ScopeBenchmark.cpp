// One frame of the scope painted into a picture, at display scales 1 and 1.75, with a busy bar
// (every lane moving, four hits, ducking, ring on): the work of one of its 30 paints a second.
//
// scopeFramePlaying: as while the host plays at 120 bpm, each frame brings the 68 columns that
// one thirtieth of a second fills. scopeFrameRedrawn: the whole lane picture drawn again, as
// after a change of settings, size or bar shift (here a drag of the bar by one column).
// scopeFrameRescaled: the sidechain's loudest column changed, so the sidechain lane is drawn
// larger or smaller, which quiet music does a few times a second.
#include "editor/VhsScreen.h"
#include "processor/QuorpSidechainProcessor.h"
#include "tests/support/ScopePatterns.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr int columnsPerFrame = 68;

/** A scope on a processor whose scope data show a busy bar, painted into a picture at a scale. */
struct PaintedScope
{
    explicit PaintedScope (float scale)
        : picture (juce::Image::ARGB, juce::roundToInt (1132.0f * scale), juce::roundToInt (186.0f * scale), true)
        , g (picture)
    {
        scopePatterns::fillBusy (scope(), 3);
        scopePatterns::setTransport (scope(), { true, 37.25, 36.0, 4.0, 4, 120.0 });
        processor->apvts.getParameter ("ringOn")->setValueNotifyingHost (1.0f);

        screen = std::make_unique<VhsScreen> (*processor);
        screen->stopTimer();
        screen->setBounds (0, 0, 1132, 186);
        g.addTransform (juce::AffineTransform::scale (scale));
        paint(); // makes the cached pictures, as the first paint does
    }

    ScopeData& scope() { return processor->engine.scope; }

    void paint()
    {
        screen->paintEntireComponent (g, false);
        benchmark::DoNotOptimize (picture.getPixelAt (10, 10));
    }

    std::unique_ptr<QuorpSidechainProcessor> processor = std::make_unique<QuorpSidechainProcessor>();
    std::unique_ptr<VhsScreen> screen;
    juce::Image picture;
    juce::Graphics g;
};

float scaleOf (const benchmark::State& state)
{
    return (float) state.range (0) / 100.0f;
}

void scopeFramePlaying (benchmark::State& state)
{
    PaintedScope painted (scaleOf (state));
    auto& scope = painted.scope();

    for (auto _ : state)
    {
        // The engine's next columns, with the levels the bar showed there a bar ago.
        const int last = scope.lastColumn.load();

        for (int i = 1; i <= columnsPerFrame; ++i)
        {
            const int c = (last + i) % ScopeData::numColumns;
            scope.outputLane[c] = scope.outputLane[c].load();
        }

        scope.lastColumn = (last + columnsPerFrame) % ScopeData::numColumns;
        painted.paint();
    }
}

void scopeFrameRedrawn (benchmark::State& state)
{
    PaintedScope painted (scaleOf (state));
    auto& screen = *painted.screen;
    const double column = screen.msPerColumn();
    int frame = 0;

    for (auto _ : state)
    {
        screen.setShiftMs ((++frame % 2 == 0) ? column : 2.0 * column);
        painted.paint();
    }
}

void scopeFrameRescaled (benchmark::State& state)
{
    PaintedScope painted (scaleOf (state));
    auto& loudest = painted.scope().sidechainLane[0];
    const float peak = loudest.load();
    int frame = 0;

    for (auto _ : state)
    {
        loudest = (++frame % 2 == 0) ? peak : peak + 0.01f;
        painted.paint();
    }
}
} // namespace

BENCHMARK (scopeFramePlaying)->Arg (100)->Arg (175)->Unit (benchmark::kMillisecond)->MinTime (1.0);
BENCHMARK (scopeFrameRedrawn)->Arg (100)->Arg (175)->Unit (benchmark::kMillisecond)->MinTime (1.0);
BENCHMARK (scopeFrameRescaled)->Arg (100)->Arg (175)->Unit (benchmark::kMillisecond)->MinTime (1.0);
