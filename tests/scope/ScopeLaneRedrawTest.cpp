// While the host plays, the scope redraws only the pixels of the columns written since its last
// paint: a frame drawn that way must be the frame drawn from scratch, but for the renderer's
// rounding where a path's far parts lie outside the redrawn pixels (a level at most).
#include "ScopeTestSupport.h"

#include "editor/DirtyColumns.h"
#include "tests/support/ProcessorTestHelpers.h"
#include "tests/ui/UiTestHelpers.h"

#include <random>

using namespace scopetest;

namespace
{
struct RedrawCase
{
    const char* name;
    int firstColumn;       // the last column written before the first paint
    double shiftInColumns; // the bar shift
    bool split;
};

/** Writes the next columns of a bar as the engine would, with values of their own. */
void writeColumns (ScopeData& scope, int after, int count, std::mt19937& random)
{
    std::uniform_real_distribution<float> level (0.0f, 1.0f);

    for (int i = 1; i <= count; ++i)
    {
        const int c = (after + i) % ScopeData::numColumns;
        scope.outputLane[c] = level (random);
        scope.sidechainLane[c] = 0.8f * level (random);
        scope.gainLane[c] = level (random);
        scope.ringLane[c] = level (random);
        scope.hitMarks[c] = level (random) < 0.01f;
    }

    scope.lastColumn = (after + count) % ScopeData::numColumns;
}

void copyLanes (const ScopeData& from, ScopeData& to)
{
    for (int c = 0; c < ScopeData::numColumns; ++c)
    {
        to.outputLane[c] = from.outputLane[c].load();
        to.sidechainLane[c] = from.sidechainLane[c].load();
        to.gainLane[c] = from.gainLane[c].load();
        to.ringLane[c] = from.ringLane[c].load();
        to.hitMarks[c] = from.hitMarks[c].load();
    }

    to.lastColumn = from.lastColumn.load();
    to.gainReductionDb = from.gainReductionDb.load();
    to.triggerCount = from.triggerCount.load();
}

/** The smallest box around the pixels in which two pictures of one size differ. */
juce::Rectangle<int> differingPixels (const juce::Image& a, const juce::Image& b)
{
    juce::Rectangle<int> box;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                box = box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : box.getUnion ({ x, y, 1, 1 });

    return box;
}

/** The largest difference of any channel of any pixel of two pictures of one size. */
int largestDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            largest = juce::jmax (largest, uitest::channelDistance (a.getPixelAt (x, y), b.getPixelAt (x, y)));

    return largest;
}

class LaneRedraw : public ::testing::TestWithParam<RedrawCase>
{
protected:
    void prepare (ScopeRig& rig)
    {
        scopePatterns::setTransport (rig.scope(), { true, 5.0, 4.0, 4.0, 4, 120.0 });
        setPlainValue (*rig.processor, "ringOn", 1.0f);
        rig.ui().setProperty ("scSplitView", GetParam().split, nullptr);
        rig.ui().setProperty ("barShiftMs", GetParam().shiftInColumns * 2000.0 / 4096.0, nullptr);
        rig.screen->reloadUiState();
    }

    /** Paints while columns are written, the last time after a new loudest sidechain column if
        asked, and expects the frame a scope painting the final columns from scratch
        shows. */
    void expectTheFrameOfAWholeDrawing (bool rescaledLast, const juce::String& pictureName)
    {
        constexpr int paints = 6, columnsPerPaint = 300;
        std::mt19937 random (99);
        ScopeRig playing, fresh;
        prepare (playing);
        prepare (fresh);

        // The loudest sidechain column stays the same, so the sidechain's scale does too (unless asked).
        scopePatterns::fillBusy (playing.scope(), 5);
        playing.scope().sidechainLane[7] = 0.85f;
        playing.scope().lastColumn = GetParam().firstColumn;

        for (int i = 0; i < paints; ++i)
        {
            render (*playing.screen, 1.0f);
            writeColumns (playing.scope(), playing.scope().lastColumn, columnsPerPaint, random);
        }

        // A louder sidechain column among the last ones written makes the lane's scale smaller.
        if (rescaledLast)
        {
            writeColumns (playing.scope(), playing.scope().lastColumn, 20, random);
            playing.scope().sidechainLane[playing.scope().lastColumn.load()] = 0.95f;
        }

        const auto redrawn = render (*playing.screen, 1.0f);

        // The same number of paints (so the same noise), all of them of the final columns.
        copyLanes (playing.scope(), fresh.scope());
        juce::Image whole;

        for (int i = 0; i <= paints; ++i)
            whole = render (*fresh.screen, 1.0f);

        EXPECT_LE (largestDifference (redrawn, whole), 1) << "in " << differingPixels (redrawn, whole).toString();
        writePng (redrawn, pictureName);
    }
};
} // namespace

TEST_P (LaneRedraw, APaintOfNewColumnsGivesTheFrameOfAWholeDrawing)
{
    expectTheFrameOfAWholeDrawing (false, juce::String ("scope_redrawn_") + GetParam().name);
}

// A quieter loudest column draws the sidechain lane at a new scale, which is drawn again over
// the lanes kept beneath it rather than with the whole picture.
TEST_P (LaneRedraw, ANewSidechainScaleGivesTheFrameOfAWholeDrawing)
{
    expectTheFrameOfAWholeDrawing (true, juce::String ("scope_rescaled_") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P (Bars, LaneRedraw,
                          ::testing::Values (RedrawCase{ "fromTheStart", 100, 0.0, false },
                                             RedrawCase{ "acrossTheBarEnd", 3400, 0.0, true },
                                             RedrawCase{ "shiftedAcrossTheLeftEdge", 700, 1000.4, false },
                                             RedrawCase{ "shiftedAcrossTheBarEnd", 3500, 2047.7, true }),
                          [] (const auto& info)
                          { return std::string (info.param.name); });

struct DirtyCase
{
    int previous, last;
    float start;
    int width;
    std::vector<std::pair<int, int>> expected;
};

class DirtyPixels : public ::testing::TestWithParam<DirtyCase>
{
};

TEST_P (DirtyPixels, CoverTheWrittenColumnsWithAPixelToSpare)
{
    const auto& c = GetParam();
    std::array<DirtyColumns::PixelRange, 2> ranges{};
    const int count = DirtyColumns::pixelRanges (c.previous, c.last, c.start, c.width, ranges);

    ASSERT_EQ (count, (int) c.expected.size());

    for (int i = 0; i < count; ++i)
    {
        EXPECT_EQ (ranges[(size_t) i].first, c.expected[(size_t) i].first) << i;
        EXPECT_EQ (ranges[(size_t) i].last, c.expected[(size_t) i].second) << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Columns, DirtyPixels,
                          ::testing::Values (DirtyCase{ 100, 100, 0.0f, 512, {} },                              // nothing new
                                             DirtyCase{ 100, 180, 0.0f, 512, { { 11, 23 } } },                  // columns 101..180
                                             DirtyCase{ 4000, 50, 0.0f, 512, { { 499, 511 }, { 0, 7 } } },      // past the bar end
                                             DirtyCase{ 990, 1100, 1000.0f, 512, { { 509, 511 }, { 0, 13 } } }, // past the view's start
                                             DirtyCase{ 0, 4095, 0.0f, 512, { { 0, 511 } } }));                 // the whole bar
