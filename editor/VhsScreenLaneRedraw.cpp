// The lane picture is kept between paints, without the play line and the noise, which change
// every time. While the host plays only a few columns change between two paints, so only the
// pixels those columns touch are drawn again, with every path drawn through enough of the
// neighbouring pixels that, inside the redrawn pixels, it comes out as drawn whole. Anything
// else the picture shows changing draws it all again.
#include "editor/VhsScreen.h"

#include "editor/BarTiming.h"
#include "editor/DirtyColumns.h"
#include "processor/QuorpSidechainProcessor.h"
#include "ui/Skin.h"

#include <algorithm>
#include <array>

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
    const LaneSettings settings{ (int) view.width,
                                 (int) view.height,
                                 lu::getSkin(),
                                 juce::roundToInt (scope().barLengthQuarters.load() * 4.0),
                                 scope().timeSigDenominator.load(),
                                 view.startColumn,
                                 sidechainScale,
                                 splitView,
                                 ppqValid,
                                 isOn (rawValues.duckOn),
                                 isOn (rawValues.ringOn) };

    // Columns written more than about half a bar ago could have been written over again since,
    // which the last column no longer tells.
    const auto now = juce::Time::getMillisecondCounter();
    const bool stale = (double) (now - cleanLanesTime) > barTiming().barMs() / 2.0;
    const int lastPixel = (int) view.width - 1;

    if (settings != cleanLaneSettings || cleanLastColumn < 0 || stale)
    {
        renderLaneRange (view, ppqValid, 0, lastPixel, false);
    }
    else
    {
        std::array<DirtyColumns::PixelRange, 2> ranges{};
        const int count = DirtyColumns::pixelRanges (cleanLastColumn, lastColumn, view.startColumn, (int) view.width, ranges);

        for (int i = 0; i < count; ++i)
        {
            resampleLanes (view, ranges[(size_t) i].first, ranges[(size_t) i].last);
            renderLaneRange (view, ppqValid, juce::jmax (ranges[(size_t) i].first - pathReach, 0),
                             juce::jmin (ranges[(size_t) i].last + pathReach, lastPixel), true);
        }
    }

    cleanLaneSettings = settings;
    cleanLastColumn = lastColumn;
    cleanLanesTime = now;
}

// Draws the pixels from to to (all of them when not clipped, after resampling every pixel).
//
// The renderer puts whatever of a path lies right of the clip into the clip's last column, a
// level or so too much; so the clip reaches one column further, which is put back afterwards.
void VhsScreen::renderLaneRange (const LaneView& view, bool ppqValid, int from, int to, bool clipped)
{
    const int spare = to + 1 < (int) view.width ? to + 1 : -1;

    if (clipped && spare >= 0)
        keepColumn (spare, true);

    {
        juce::Graphics g (cleanLanes);

        if (clipped)
            g.reduceClipRegion (from, 0, (spare >= 0 ? spare : to) - from + 1, (int) view.height);
        else
            resampleLanes (view, 0, (int) view.width - 1);

        drawLaneLayers (g, view, ppqValid, from, to);
    }

    if (clipped && spare >= 0)
        keepColumn (spare, false);
}

void VhsScreen::keepColumn (int x, bool save)
{
    juce::Image::BitmapData pixels (cleanLanes, x, 0, 1, cleanLanes.getHeight(), juce::Image::BitmapData::readWrite);
    keptColumn.resize ((size_t) (3 * pixels.height));

    for (int y = 0; y < pixels.height; ++y)
    {
        if (save)
            std::copy_n (pixels.getLinePointer (y), 3, keptColumn.data() + 3 * y);
        else
            std::copy_n (keptColumn.data() + 3 * y, 3, pixels.getLinePointer (y));
    }
}
