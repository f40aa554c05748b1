#include "CurveEditorFixture.h"

#include "AudioThreadCounters.h"

// The curve editor paints 30 times a second while the playhead moves. With its plot picture
// current, its own part of a paint must allocate nothing; what JUCE's renderer allocates to
// rasterise (its saved states, edge tables) is not ours. A context that draws nothing and
// allocates nothing separates the two: every allocation counted under it is the view's.

namespace
{
using namespace curvetest;

class DrawingNothing : public juce::LowLevelGraphicsContext
{
public:
    explicit DrawingNothing (juce::Rectangle<int> bounds)
        : clip (bounds)
    {
    }

    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int>) override {}
    void addTransform (const juce::AffineTransform&) override {}
    float getPhysicalPixelScaleFactor() override { return 1.0f; }
    bool clipToRectangle (const juce::Rectangle<int>&) override { return true; }
    bool clipToRectangleList (const juce::RectangleList<int>&) override { return true; }
    void excludeClipRectangle (const juce::Rectangle<int>&) override {}
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override {}
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override {}
    bool clipRegionIntersects (const juce::Rectangle<int>&) override { return true; }
    juce::Rectangle<int> getClipBounds() const override { return clip; }
    bool isClipEmpty() const override { return false; }
    void saveState() override {}
    void restoreState() override {}
    void beginTransparencyLayer (float) override {}
    void endTransparencyLayer() override {}
    void setFill (const juce::FillType&) override {}
    void setOpacity (float) override {}
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
    void fillRect (const juce::Rectangle<int>&, bool) override { ++fills; }
    void fillRect (const juce::Rectangle<float>&) override { ++fills; }
    void fillRectList (const juce::RectangleList<float>&) override { ++fills; }
    void fillPath (const juce::Path&, const juce::AffineTransform&) override { ++fills; }
    void drawImage (const juce::Image&, const juce::AffineTransform&) override { ++images; }
    void drawLine (const juce::Line<float>&) override {}
    void setFont (const juce::Font& newFont) override { font = newFont; }
    const juce::Font& getFont() override { return font; }
    void drawGlyph (int, const juce::AffineTransform&) override {}

    int fills = 0, images = 0;

private:
    juce::Rectangle<int> clip;
    juce::Font font;
};

TEST_F (CurveEditorFixture, ASteadyPaintWithAMovingPlayheadAllocatesNothing)
{
    setPlainValue (processor, "morph0", 40.0f);
    editor.timerCallback();
    paintAtScale (editor, 1.0f); // renders the plot picture at this scale

    const auto rendersBefore = editor.getPlotRenderCount();
    DrawingNothing context (editor.getLocalBounds());
    juce::Graphics g (context);
    int allocations = 0;

    {
        AudioThreadCounters counters; // this thread's allocations, C and C++ alike

        for (int i = 0; i < 100; ++i)
        {
            processor.engine.scope.curvePhase = 0.1f + 0.008f * (float) i;
            editor.paintEntireComponent (g, false);
        }

        allocations = counters.allocations();
    }

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (editor.getPlotRenderCount(), rendersBefore);
    EXPECT_EQ (context.images, 100);    // the plot picture, copied
    EXPECT_EQ (context.fills, 2 * 100); // the playhead's line and dot
}

} // namespace
