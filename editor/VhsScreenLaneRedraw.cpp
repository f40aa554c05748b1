// The lane picture is kept between paints, without the play line and the noise, which change
// every time. While the host plays only a few columns change between two paints, so only the
// pixels those columns touch are drawn again, with every path drawn through enough of the
// neighbouring pixels that, inside the redrawn pixels, it comes out as drawn whole. Anything
// else the picture shows changing draws it all again.
//
// It is kept in three stages, each drawn over a copy of the one before: the ground (the
// background and the beat grid), the layers beneath the sidechain lane, and the whole picture.
// The ground changes only with the grid; a new scale of the sidechain lane (its loudest column
// moved, which quiet music does a few times a second) draws only the sidechain lane and what
// lies over it again.
#include "editor/VhsScreen.h"

#include "editor/BarTiming.h"
#include "editor/DirtyColumns.h"
#include "editor/LaneCanvas.h"
#include "processor/QuorpSidechainProcessor.h"
#include "ui/Skin.h"

#include <algorithm>
#include <array>

namespace
{
/** Columns first to last of one RGB picture copied into another of the same size. */
void copyColumns (const juce::Image& from, juce::Image& to, int first, int last)
{
    const int width = last - first + 1;
    const juce::Image::BitmapData source (from, first, 0, width, from.getHeight());
    juce::Image::BitmapData target (to, first, 0, width, to.getHeight(), juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < target.height; ++y)
        std::copy_n (source.getLinePointer (y), (size_t) (width * target.pixelStride), target.getLinePointer (y));
}
} // namespace

void VhsScreen::renderLanes (int lw, int lh)
{
    const float startColumn = viewStartColumn();
    const LaneView view{ (float) lw, (float) lh, startColumn, startColumn != 0.0f };
    const auto lastColumn = scope().lastColumn.load();
    const bool ppqValid = scope().ppqValid.load();

    updateSidechainScale();
    updateCleanLanes (view, lastColumn, ppqValid);

    {
        const juce::Image::BitmapData clean (cleanLanes, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData lanes (laneImage, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < lanes.height; ++y)
            std::copy_n (clean.getLinePointer (y), (size_t) (lanes.width * lanes.pixelStride), lanes.getLinePointer (y));
    }

    juce::Graphics g (laneImage);
    drawPlayLine (g, view, lastColumn);
}

void VhsScreen::updateCleanLanes (const LaneView& view, std::int32_t lastColumn, bool ppqValid)
{
    const GridSettings grid{ (int) view.width,
                             (int) view.height,
                             juce::roundToInt (scope().barLengthQuarters.load() * 4.0),
                             scope().timeSigDenominator.load(),
                             view.startColumn,
                             ppqValid };
    const LaneSettings settings{ grid, lu::getSkin(), sidechainScale, splitView, isOn (rawValues.duckOn), isOn (rawValues.ringOn) };

    // Columns written more than about half a bar ago could have been written over again since,
    // which the last column no longer tells.
    const auto now = juce::Time::getMillisecondCounter();
    const bool stale = (double) (now - cleanLanesTime) > barTiming().barMs() / 2.0;

    updateLaneGround (view, grid);

    if (!settings.drawsBeneathSidechainAs (cleanLaneSettings) || cleanLastColumn < 0 || stale)
        redrawAllLanes (view);
    else
        redrawLanesSince (view, lastColumn, settings.sidechainScale != cleanLaneSettings.sidechainScale);

    cleanLaneSettings = settings;
    cleanLastColumn = lastColumn;
    cleanLanesTime = now;
}

void VhsScreen::updateLaneGround (const LaneView& view, const GridSettings& grid)
{
    if (grid == groundGrid)
        return;

    copyColumns (laneBackground, laneGround, 0, (int) view.width - 1);
    juce::Graphics g (laneGround);
    drawBeatGrid (g, view, grid);
    groundGrid = grid;
}

void VhsScreen::redrawAllLanes (const LaneView& view)
{
    const int lastPixel = (int) view.width - 1;
    resampleLanes (view, 0, lastPixel);
    renderStage (beneathSidechain, laneGround, view, 0, lastPixel, false, &VhsScreen::drawBeneathSidechain);
    renderStage (cleanLanes, beneathSidechain, view, 0, lastPixel, false, &VhsScreen::drawSidechainAndAbove);
}

// The pixels of the columns written since the last paint, and with them, after a new scale of
// the sidechain lane, that lane and what lies over it across the whole picture.
void VhsScreen::redrawLanesSince (const LaneView& view, std::int32_t lastColumn, bool rescaled)
{
    std::array<DirtyColumns::PixelRange, 2> ranges{};
    const int count = DirtyColumns::pixelRanges (cleanLastColumn, lastColumn, view.startColumn, (int) view.width, ranges);
    const int lastPixel = (int) view.width - 1;

    for (int i = 0; i < count; ++i)
    {
        auto& range = ranges[(size_t) i];
        resampleLanes (view, range.first, range.last);
        range = { juce::jmax (range.first - pathReach, 0), juce::jmin (range.last + pathReach, lastPixel) };
        renderStage (beneathSidechain, laneGround, view, range.first, range.last, true, &VhsScreen::drawBeneathSidechain);
    }

    if (rescaled)
    {
        renderStage (cleanLanes, beneathSidechain, view, 0, lastPixel, false, &VhsScreen::drawSidechainAndAbove);
        return;
    }

    for (int i = 0; i < count; ++i)
        renderStage (cleanLanes, beneathSidechain, view, ranges[(size_t) i].first, ranges[(size_t) i].last, true,
                     &VhsScreen::drawSidechainAndAbove);
}

// Draws the pixels from to to of one stage over the stage beneath it (all of them when not
// clipped).
//
// The renderer puts whatever of a path lies right of the clip into the clip's last column, a
// level or so too much; so the clip reaches one column further, which is put back afterwards.
void VhsScreen::renderStage (juce::Image& stage, const juce::Image& beneath, const LaneView& view, int from, int to, bool clipped,
                             LayerPainter layers)
{
    const int spare = clipped && to + 1 < (int) view.width ? to + 1 : -1;
    const int clipTo = spare >= 0 ? spare : to;

    if (spare >= 0)
        keepColumn (stage, spare, true);

    copyColumns (beneath, stage, from, clipTo);

    {
        const auto area = clipped ? juce::Rectangle<int> (from, 0, clipTo - from + 1, (int) view.height) : stage.getBounds();
        juce::Graphics g (stage);
        g.reduceClipRegion (area);
        LaneCanvas canvas (stage, area);
        (this->*layers) (g, canvas, view, from, to);
    }

    if (spare >= 0)
        keepColumn (stage, spare, false);
}

void VhsScreen::keepColumn (juce::Image& stage, int x, bool save)
{
    juce::Image::BitmapData pixels (stage, x, 0, 1, stage.getHeight(), juce::Image::BitmapData::readWrite);
    keptColumn.resize ((size_t) (3 * pixels.height));

    for (int y = 0; y < pixels.height; ++y)
    {
        if (save)
            std::copy_n (pixels.getLinePointer (y), 3, keptColumn.data() + 3 * y);
        else
            std::copy_n (keptColumn.data() + 3 * y, 3, pixels.getLinePointer (y));
    }
}
