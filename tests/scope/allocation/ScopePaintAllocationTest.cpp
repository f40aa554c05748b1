// The scope repaints 30 times a second: in its steady state a paint makes only the allocations
// of its paths and texts and the renderer's own small ones, the same number every time, and
// re-makes none of its pictures.
#include "PaintAllocationCounter.h"

#include "tests/scope/ScopeTestSupport.h"
#include "tests/support/ProcessorTestHelpers.h"

#include <algorithm>
#include <vector>

using namespace scopetest;

namespace
{
constexpr int paints = 100;

/** A busy scope painted again and again into one picture at a display scale. */
class RepeatedPaint : public ::testing::TestWithParam<float>
{
protected:
    void SetUp() override
    {
        scopePatterns::fillBusy (rig.scope(), 11);
        setPlainValue (*rig.processor, "ringOn", 1.0f);
    }

    struct Allocations
    {
        int all, pictures;
    };

    Allocations allocationsOfOnePaint (juce::Graphics& g)
    {
        PaintAllocationCounter counter;
        rig.screen->paintEntireComponent (g, false);
        return { counter.allocations(), counter.clearedPictures() };
    }

    /** The allocations of each paint into a fresh picture, the first one included. */
    std::vector<Allocations> paintRepeatedly (int count)
    {
        const float scale = GetParam();
        juce::Image picture (juce::Image::ARGB, juce::roundToInt ((float) rig.screen->getWidth() * scale),
                             juce::roundToInt ((float) rig.screen->getHeight() * scale), true);
        juce::Graphics g (picture);
        g.addTransform (juce::AffineTransform::scale (scale));

        std::vector<Allocations> counts;

        for (int i = 0; i < count; ++i)
            counts.push_back (allocationsOfOnePaint (g));

        return counts;
    }

    ScopeRig rig;
};
} // namespace

TEST_P (RepeatedPaint, SteadyPaintsAllocateTheSameAndNoPicture)
{
    paintRepeatedly (2); // the first paints in the process load fonts and glyphs
    const auto counts = paintRepeatedly (paints + 1);

    for (int i = 1; i <= paints; ++i)
    {
        EXPECT_EQ (counts[(size_t) i].all, counts[1].all) << "paint " << i;
        EXPECT_EQ (counts[(size_t) i].pictures, 0) << "paint " << i;
    }

    EXPECT_GT (counts[1].all, 0) << "the counter sees the paint";
}

// While the host plays, every paint redraws the few columns written since the last one: that
// takes paths (whose edge tables vary with the data), but still no picture.
TEST_P (RepeatedPaint, PlayingPaintsMakeNoPicture)
{
    paintRepeatedly (2);
    auto& scope = rig.scope();
    scope.lastColumn = 100;
    const float scale = GetParam();
    juce::Image picture (juce::Image::ARGB, juce::roundToInt ((float) rig.screen->getWidth() * scale),
                         juce::roundToInt ((float) rig.screen->getHeight() * scale), true);
    juce::Graphics g (picture);
    g.addTransform (juce::AffineTransform::scale (scale));
    allocationsOfOnePaint (g);

    for (int i = 0; i < 50; ++i)
    {
        scope.lastColumn = scope.lastColumn.load() + 68;
        const auto paint = allocationsOfOnePaint (g);
        EXPECT_EQ (paint.pictures, 0) << "paint " << i;
        EXPECT_GT (paint.all, 0) << "paint " << i;
    }
}

// The counter does see the pictures: a new size re-makes the lane pictures, the scan-line
// overlay and the blown-up picture, once.
TEST_P (RepeatedPaint, ANewSizeRemakesThePicturesOnce)
{
    paintRepeatedly (2);
    rig.screen->setSize (designWidth + 60, designHeight + 10);
    const auto counts = paintRepeatedly (3);

    EXPECT_GE (counts[0].pictures, 4);
    EXPECT_EQ (counts[1].pictures, 0);
    EXPECT_EQ (counts[2].pictures, 0);
}

INSTANTIATE_TEST_SUITE_P (Scales, RepeatedPaint, ::testing::Values (1.0f, 1.75f));
