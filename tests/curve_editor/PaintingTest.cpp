#include "CurveEditorFixture.h"

#include "tests/ui/UiTestHelpers.h"
#include "ui/Palette.h"

#include <cmath>
#include <optional>

// What the plot shows, probed at the pixels that matter.

namespace
{
using namespace curvetest;

// Plot area at the design size: (12, 10, 726, 202).
constexpr float plotX = 12.0f, plotY = 10.0f, plotW = 726.0f, plotH = 202.0f;

float screenY (float value)
{
    return plotY + plotH - value * plotH;
}

/** The played table's value at a position, between its entries. */
float tableValueAt (const std::vector<float>& table, float t)
{
    const auto position = juce::jlimit (0.0f, 1.0f, t) * (float) (table.size() - 1);
    const auto index = juce::jmin ((size_t) position, table.size() - 2);
    const auto fraction = position - (float) index;
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

/** The middle of the run of pixels in a column that have the given colour, in picture pixels. */
std::optional<float> centreOfColourInColumn (const juce::Image& picture, int column, juce::Colour colour, int tolerance)
{
    float sum = 0.0f;
    int count = 0;

    for (int y = 0; y < picture.getHeight(); ++y)
    {
        if (uitest::channelDistance (picture.getPixelAt (column, y), colour) <= tolerance)
        {
            sum += (float) y + 0.5f;
            ++count;
        }
    }

    if (count == 0)
        return std::nullopt;

    return sum / (float) count;
}

//==============================================================================
struct DrawnCurve
{
    const char* name;
    int curveIndex, slot;
    juce::Colour accent;
    float scale;
};

// Strongly bent both ways, so that a straight segment would miss by many pixels; the probed
// positions keep clear of the points (x 0, 0.4, 1) and the bend dots (x 0.2, 0.7).
const Curve bentBothWays{ { 0.0f, 0.1f, 0.0f }, { 0.4f, 0.9f, 0.8f }, { 1.0f, 0.2f, -0.7f } };
const float probedPositions[]{ 0.06f, 0.12f, 0.28f, 0.34f, 0.5f, 0.6f, 0.8f, 0.9f };

class DrawnIsHeard : public CurveEditorFixture,
                     public ::testing::WithParamInterface<DrawnCurve>
{
};

// The centre of the curve's bright core line in a pixel column lies where the engine's table
// puts the curve at that column's middle.
TEST_P (DrawnIsHeard, TheCurveLineFollowsThePlayedTable)
{
    const auto& c = GetParam();
    useCurve (c.curveIndex, c.slot, bentBothWays);
    editor.setTarget (c.curveIndex, c.slot);
    const auto table = playedTable (processor, c.curveIndex, c.slot);
    const auto picture = paintAtScale (editor, c.scale);
    const auto core = c.accent.brighter (0.2f);
    int columnsOffTheChord = 0;

    for (const auto t : probedPositions)
    {
        const auto column = (int) std::floor ((plotX + t * plotW) * c.scale);
        const auto columnCentre = ((float) column + 0.5f) / c.scale;
        const auto tAtColumn = (columnCentre - plotX) / plotW;
        const auto expectedY = screenY (tableValueAt (table, tAtColumn)) * c.scale;

        const auto drawnY = centreOfColourInColumn (picture, column, core, 40);
        ASSERT_TRUE (drawnY.has_value()) << "no curve line at t " << t;
        EXPECT_NEAR (*drawnY, expectedY, 1.0f * c.scale) << "at t " << t;

        const auto& start = t < 0.4f ? bentBothWays[0] : bentBothWays[1];
        const auto& end = t < 0.4f ? bentBothWays[1] : bentBothWays[2];
        const auto chord = start.y + (end.y - start.y) * (tAtColumn - start.x) / (end.x - start.x);

        if (std::abs (screenY (chord) * c.scale - expectedY) > 6.0f * c.scale)
            ++columnsOffTheChord;
    }

    EXPECT_GE (columnsOffTheChord, 5) << "the probes must tell a bent line from a straight one";
}

INSTANTIATE_TEST_SUITE_P (
    CurveEditor, DrawnIsHeard,
    ::testing::Values (
        DrawnCurve{ "FullBandDuckingA", 0, 0, lu::Palette::duck, 1.0f },
        DrawnCurve{ "MidBandDuckingB", 2, 1, lu::Palette::time, 1.0f },
        DrawnCurve{ "HighBandDuckingAtScaleOneAndThreeQuarters", 3, 0, lu::Palette::trigger, 1.75f },
        DrawnCurve{ "LowBandRing", 5, 0, lu::Palette::ring, 1.0f },
        DrawnCurve{ "FullBandRingAtScaleOneAndThreeQuarters", 4, 0, lu::Palette::ring, 1.75f }),
    [] (const auto& info)
    { return std::string (info.param.name); });

//==============================================================================
// Pink of the morphed curve (Palette::ring): red well above green. Nothing else in a
// full-band ducking plot is that colour.
bool isRingPink (juce::Colour c)
{
    return c.getRed() > 140 && c.getRed() > c.getGreen() + 40;
}

struct MorphCase
{
    const char* name;
    float morphPercent;
};

class MorphedCurve : public CurveEditorFixture,
                     public ::testing::WithParamInterface<MorphCase>
{
};

// The morphed line runs at the mix of A and B that the engine plays; at 0 there is none.
TEST_P (MorphedCurve, LiesBetweenAAndBByTheMorph)
{
    const auto morph = GetParam().morphPercent / 100.0f;
    useCurve (0, 0, { { 0.0f, 0.0f, 0.0f }, { 1.0f, 0.3f, 0.0f } });
    useCurve (0, 1, { { 0.0f, 0.6f, 0.0f }, { 0.5f, 1.0f, 0.5f }, { 1.0f, 0.8f, 0.0f } });
    setPlainValue (processor, "morph0", GetParam().morphPercent);
    editor.timerCallback();

    const auto picture = paintAtScale (editor, 1.0f);
    const auto tableA = playedTable (processor, 0, 0);
    const auto tableB = playedTable (processor, 0, 1);

    for (const auto t : { 0.1f, 0.3f, 0.45f, 0.62f, 0.85f })
    {
        const auto column = (int) std::floor (plotX + t * plotW);
        const auto tAtColumn = ((float) column + 0.5f - plotX) / plotW;
        const auto mixed = tableValueAt (tableA, tAtColumn) * (1.0f - morph) + tableValueAt (tableB, tAtColumn) * morph;
        int pinkNearMix = 0, pinkElsewhere = 0;

        for (int y = (int) plotY; y < (int) (plotY + plotH); ++y)
        {
            if (! isRingPink (picture.getPixelAt (column, y)))
                continue;

            if (std::abs ((float) y + 0.5f - screenY (mixed)) <= 1.5f)
                ++pinkNearMix;
            else
                ++pinkElsewhere;
        }

        EXPECT_EQ (pinkElsewhere, 0) << "at t " << t;
        EXPECT_EQ (pinkNearMix > 0, morph > 0.0f) << "at t " << t;
    }
}

INSTANTIATE_TEST_SUITE_P (
    CurveEditor, MorphedCurve,
    ::testing::Values (MorphCase{ "None", 0.0f }, MorphCase{ "Half", 50.0f }, MorphCase{ "Full", 100.0f }),
    [] (const auto& info)
    { return std::string (info.param.name); });

TEST_F (CurveEditorFixture, ARingPlotShowsNoMorphedCurve)
{
    setPlainValue (processor, "morph0", 100.0f);
    editor.setTarget (4, 0);
    useCurve (4, 0, { { 0.0f, 0.1f, 0.0f }, { 1.0f, 0.1f, 0.0f } });
    editor.timerCallback();
    const auto ring = paintAtScale (editor, 1.0f);

    setPlainValue (processor, "morph0", 0.0f);
    editor.timerCallback();

    EXPECT_TRUE (uitest::sameImage (ring, paintAtScale (editor, 1.0f)));
}

//==============================================================================
struct ReferenceCase
{
    const char* name;
    int curveIndex, slot;        // edited
    int referenceIndex, refSlot; // shown dashed
    bool orange;                 // band 2's accent (red over blue), else the text's blue-grey
};

class ReferenceCurve : public CurveEditorFixture,
                       public ::testing::WithParamInterface<ReferenceCase>
{
};

// Changing the reference curve changes pixels along its old and new course only, and in its
// colour; changing any other curve of the set changes nothing.
TEST_P (ReferenceCurve, IsTheOtherSlotOrForRingTheBandsDuckingA)
{
    const auto& c = GetParam();
    editor.setTarget (c.curveIndex, c.slot);
    useCurve (c.curveIndex, c.slot, { { 0.0f, 0.05f, 0.0f }, { 1.0f, 0.05f, 0.0f } });
    useCurve (c.referenceIndex, c.refSlot, { { 0.0f, 0.8f, 0.0f }, { 1.0f, 0.8f, 0.0f } });
    const auto high = paintAtScale (editor, 1.0f);

    // Off the grid's middle line, whose pixels would mix with the dashes.
    useCurve (c.referenceIndex, c.refSlot, { { 0.0f, 0.45f, 0.0f }, { 1.0f, 0.45f, 0.0f } });
    const auto middle = paintAtScale (editor, 1.0f);

    int changedOnTheLines = 0, changedElsewhere = 0, clearlyChanged = 0, inColour = 0;

    for (int y = 0; y < high.getHeight(); ++y)
    {
        for (int x = 0; x < high.getWidth(); ++x)
        {
            if (high.getPixelAt (x, y) == middle.getPixelAt (x, y))
                continue;

            const auto centre = (float) y + 0.5f;
            const auto nearHigh = std::abs (centre - screenY (0.8f)) < 2.0f;

            if (nearHigh || std::abs (centre - screenY (0.45f)) < 2.0f)
                ++changedOnTheLines;
            else
                ++changedElsewhere;

            // The colour shows in the pixels the dashes cover well, not in their faint edges.
            if (uitest::channelDistance (high.getPixelAt (x, y), middle.getPixelAt (x, y)) > 24)
            {
                const auto p = nearHigh ? high.getPixelAt (x, y) : middle.getPixelAt (x, y);
                ++clearlyChanged;
                inColour += c.orange ? (p.getRed() > p.getBlue()) : (p.getBlue() >= p.getRed());
            }
        }
    }

    EXPECT_EQ (changedElsewhere, 0);
    EXPECT_GT (changedOnTheLines, 400); // two dashed lines across 726 pixels
    EXPECT_GT (clearlyChanged, 200);
    EXPECT_EQ (inColour, clearlyChanged);

    // Any curve that is neither the edited one nor its reference is not drawn.
    const auto other = c.referenceIndex == 1 ? 3 : 1;
    useCurve (other, 0, { { 0.0f, 0.9f, 0.0f }, { 1.0f, 0.3f, 0.0f } });
    EXPECT_TRUE (uitest::sameImage (middle, paintAtScale (editor, 1.0f)));
}

INSTANTIATE_TEST_SUITE_P (
    CurveEditor, ReferenceCurve,
    ::testing::Values (
        ReferenceCase{ "WhileAIsEditedItIsB", 2, 0, 2, 1, false },
        ReferenceCase{ "WhileBIsEditedItIsA", 2, 1, 2, 0, false },
        ReferenceCase{ "ForARingCurveItIsTheBandsDuckingA", 6, 0, 2, 0, true }),
    [] (const auto& info)
    { return std::string (info.param.name); });

//==============================================================================
// The full band's accent, the pill's outline: blue-cyan with little red.
bool isDuckCyan (juce::Colour c)
{
    return c.getBlue() > 150 && c.getGreen() > 120 && c.getBlue() > c.getRed() + 80;
}

int cyanPixelsIn (const juce::Image& picture, juce::Rectangle<float> area)
{
    int count = 0;
    const auto box = area.getSmallestIntegerContainer().getIntersection (picture.getBounds());

    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            count += isDuckCyan (picture.getPixelAt (x, y)) ? 1 : 0;

    return count;
}

struct PillCase
{
    const char* name;
    float y0, y1;   // a one-segment mid-band curve: its dot is in the lower or the upper half
    bool pillAbove; // the pill sits on the far side of the dot from the nearer edge
};

class BendPill : public CurveEditorFixture,
                 public ::testing::WithParamInterface<PillCase>
{
};

TEST_P (BendPill, ShowsWhileTheDotIsHoveredOnTheRoomierSide)
{
    const auto& c = GetParam();
    editor.setTarget (2, 0);
    useCurve (2, 0, { { 0.0f, c.y0, 0.0f }, { 1.0f, c.y1, 0.0f } });
    const auto dot = editor.getBendDotPosition (1);
    const juce::Rectangle<float> above{ dot.x - 65.0f, dot.y - 33.0f, 130.0f, 22.0f };
    const juce::Rectangle<float> below{ dot.x - 65.0f, dot.y + 11.0f, 130.0f, 22.0f };

    const auto idle = paintAtScale (editor, 1.0f);
    move (dot);
    const auto hovered = paintAtScale (editor, 1.0f);

    EXPECT_EQ (cyanPixelsIn (idle, idle.getBounds().toFloat()), 0);
    EXPECT_GT (cyanPixelsIn (hovered, c.pillAbove ? above : below), 100);
    EXPECT_EQ (cyanPixelsIn (hovered, c.pillAbove ? below : above), 0);
}

INSTANTIATE_TEST_SUITE_P (
    CurveEditor, BendPill,
    ::testing::Values (PillCase{ "DotInTheLowerHalf", 0.1f, 0.3f, true },
                       PillCase{ "DotInTheUpperHalf", 0.9f, 0.7f, false }),
    [] (const auto& info)
    { return std::string (info.param.name); });

struct LabelCase
{
    float bend;
    const char* text;
};

class BendLabel : public ::testing::TestWithParam<LabelCase>
{
};

TEST_P (BendLabel, ReadsTheBendSignedWithTwoDecimals)
{
    EXPECT_EQ (CurveEditor::bendLabel (GetParam().bend), juce::String (GetParam().text));
}

INSTANTIATE_TEST_SUITE_P (
    CurveEditor, BendLabel,
    ::testing::Values (LabelCase{ 0.6f, "CURVE +0.60" }, LabelCase{ -0.5f, "CURVE -0.50" },
                       LabelCase{ 0.0f, "CURVE +0.00" }, LabelCase{ -0.0f, "CURVE +0.00" },
                       LabelCase{ 1.0f, "CURVE +1.00" }, LabelCase{ -1.0f, "CURVE -1.00" },
                       LabelCase{ 0.126f, "CURVE +0.13" }));

//==============================================================================
struct PlayheadCase
{
    const char* name;
    int slot;
    float phase;
    bool drawn;
};

class Playhead : public CurveEditorFixture,
                 public ::testing::WithParamInterface<PlayheadCase>
{
};

// A faint line over the plot and a white dot on the edited slot's curve (not the morphed one).
TEST_P (Playhead, DrawsTheLineAndTheDotOnTheEditedCurveUntilTheEnd)
{
    const auto& c = GetParam();
    editor.setTarget (0, c.slot);
    setPlainValue (processor, "morph0", 50.0f);
    editor.timerCallback();
    const auto idle = paintAtScale (editor, 1.0f);

    processor.engine.scope.curvePhase = c.phase;
    const auto playing = paintAtScale (editor, 1.0f);

    if (! c.drawn)
    {
        EXPECT_TRUE (uitest::sameImage (idle, playing));
        return;
    }

    const auto x = plotX + c.phase * plotW;
    const auto lineColumn = juce::roundToInt (x);
    const auto lineProbeY = (int) screenY (0.02f);
    EXPECT_GT (playing.getPixelAt (lineColumn, lineProbeY).getBrightness(),
               idle.getPixelAt (lineColumn, lineProbeY).getBrightness() + 0.05f);
    EXPECT_EQ (playing.getPixelAt (lineColumn + 4, lineProbeY), idle.getPixelAt (lineColumn + 4, lineProbeY));

    const auto dotY = screenY (tableValueAt (playedTable (processor, 0, c.slot), c.phase));
    EXPECT_LE (uitest::channelDistance (playing.getPixelAt ((int) x, (int) dotY), juce::Colours::white), 8);
}

INSTANTIATE_TEST_SUITE_P (
    CurveEditor, Playhead,
    ::testing::Values (
        PlayheadCase{ "OnSlotA", 0, 0.3f, true },
        PlayheadCase{ "OnSlotB", 1, 0.3f, true },
        PlayheadCase{ "JustBeforeTheEnd", 0, 0.994f, true },
        PlayheadCase{ "HiddenFromNinetyNinePointFive", 0, 0.995f, false },
        PlayheadCase{ "HiddenWhenIdle", 0, 1.0f, false }),
    [] (const auto& info)
    { return std::string (info.param.name); });

//==============================================================================
int pinkPixelsIn (const juce::Image& picture, juce::Rectangle<int> area)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += isRingPink (picture.getPixelAt (x, y)) ? 1 : 0;

    return count;
}

// Fixed colours at known places: the screen around the plot and the plot's frame where nothing
// lies over it; then the label in the top right corner, "A", "B" or "RING AMOUNT".
TEST_F (CurveEditorFixture, ScreenFrameAndLabelAtTheirPlaces)
{
    const Curve low{ { 0.0f, 0.1f, 0.0f }, { 1.0f, 0.1f, 0.0f } };

    for (const auto index : { 0, 4 })
        for (const auto slot : { 0, 1 })
            useCurve (index, slot, low);

    const auto slotA = paintAtScale (editor, 1.0f);
    EXPECT_LE (uitest::channelDistance (slotA.getPixelAt (5, 100), lu::Palette::screen.withAlpha (0.85f)), 1);
    EXPECT_LE (uitest::channelDistance (slotA.getPixelAt (300, 10), lu::Palette::grid), 1);

    editor.setTarget (0, 1);
    const auto slotB = paintAtScale (editor, 1.0f);
    editor.setTarget (4, 0);
    const auto ring = paintAtScale (editor, 1.0f);

    const juce::Rectangle<int> letterBox{ 720, 12, 14, 14 }, farLeftOfTheLetter{ 640, 12, 60, 14 };
    EXPECT_GT (uitest::maxAlphaIn (slotA.getClippedImage (letterBox), { 0, 0, 14, 14 }), 0);
    EXPECT_FALSE (uitest::sameImage (slotA.getClippedImage (letterBox), slotB.getClippedImage (letterBox)));
    EXPECT_EQ (pinkPixelsIn (slotB, farLeftOfTheLetter), 0);
    EXPECT_GT (pinkPixelsIn (ring, farLeftOfTheLetter), 20);
}

} // namespace
