// One frame of the scope painted into a picture, at display scales 1 and 1.75, with a busy bar
// (every lane moving, four hits, ducking, ring on): the work of one of its 30 paints a second.
#include "editor/VhsScreen.h"
#include "processor/QuorpSidechainProcessor.h"
#include "tests/support/ScopePatterns.h"

#include <benchmark/benchmark.h>

namespace
{
void scopeFrame (benchmark::State& state)
{
    const float scale = (float) state.range (0) / 100.0f;

    QuorpSidechainProcessor processor;
    scopePatterns::fillBusy (processor.engine.scope, 3);
    scopePatterns::setTransport (processor.engine.scope, { true, 37.25, 36.0, 4.0, 4, 128.0 });
    processor.apvts.getParameter ("ringOn")->setValueNotifyingHost (1.0f);

    VhsScreen screen (processor);
    screen.stopTimer();
    screen.setBounds (0, 0, 1132, 186);

    juce::Image picture (juce::Image::ARGB, juce::roundToInt (1132.0f * scale), juce::roundToInt (186.0f * scale), true);
    juce::Graphics g (picture);
    g.addTransform (juce::AffineTransform::scale (scale));
    screen.paintEntireComponent (g, false); // makes the cached pictures, as the first paint does

    for (auto _ : state)
    {
        screen.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (picture.getPixelAt (10, 10));
    }

    state.SetLabel ("scale " + juce::String (scale, 2).toStdString());
}
} // namespace

BENCHMARK (scopeFrame)->Arg (100)->Arg (175)->Unit (benchmark::kMillisecond)->MinTime (1.0);
