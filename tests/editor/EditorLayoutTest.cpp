// Where every control sits on the 1240 x 818 canvas, and how the header row above the curve
// editor is laid out for each module with multiband off and on.
#include "EditorProbe.h"

#include "ProcessorTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
struct PlaceCase
{
    const char* control;
    juce::Rectangle<int> bounds;
};

// Each test gets a fresh fixture and its own harness, so no placement depends on state left behind
// by another case.
class ControlPlace : public ::testing::TestWithParam<PlaceCase>
{
protected:
    EditorHarness harness;
};

// Only bounds are compared, not visibility. Controls that share an area on different pages, and
// are hidden on the opening page, are still pinned to these rectangles.
TEST_P (ControlPlace, IsWhereTheLayoutPutsIt)
{
    harness.open();
    // Read right after open() with no parameter set and no tab clicked, so these are the
    // default-state bounds.
    EXPECT_EQ (harness.probe().control (GetParam().control).getBounds(), GetParam().bounds);
}

// Several controls overlap by design. For example, depthKnob (x 925..1095, y 330..508) covers the
// ringDepthKnob and ringEnvKnob area and the FINE knobs at y 350, and the page rules decide which
// of them is visible. The lambda names each test after its control, so every control name must be
// unique and a valid test name.
INSTANTIATE_TEST_SUITE_P (
    Canvas, ControlPlace,
    ::testing::Values (PlaceCase{ "vhsScreen", { 54, 102, 1132, 186 } }, PlaceCase{ "ringButton", { 804, 54, 72, 32 } },
                       PlaceCase{ "duckButton", { 882, 54, 72, 32 } }, PlaceCase{ "multibandButton", { 970, 54, 112, 32 } },
                       PlaceCase{ "bypassButton", { 1090, 54, 88, 32 } }, PlaceCase{ "curveEditor", { 64, 338, 750, 236 } },
                       PlaceCase{ "fineButton", { 1121, 300, 58, 24 } }, PlaceCase{ "ringDepthKnob", { 901, 330, 109, 122 } },
                       PlaceCase{ "ringEnvKnob", { 1010, 330, 109, 122 } }, PlaceCase{ "carrierBox", { 849, 493, 103, 28 } },
                       PlaceCase{ "ringBiasKnob", { 955, 452, 109, 122 } }, PlaceCase{ "ringToneKnob", { 1064, 452, 109, 122 } },
                       PlaceCase{ "depthKnob", { 925, 330, 170, 178 } }, PlaceCase{ "stereoBox", { 925, 538, 170, 28 } },
                       PlaceCase{ "detHpfKnob", { 846, 350, 60, 100 } }, PlaceCase{ "holdKnob", { 906, 350, 60, 100 } },
                       PlaceCase{ "lookaheadKnob", { 990, 350, 60, 100 } }, PlaceCase{ "preDuckKnob", { 1050, 350, 60, 100 } },
                       PlaceCase{ "smoothKnob", { 1110, 350, 60, 100 } }, PlaceCase{ "lowXKnob", { 846, 472, 76, 102 } },
                       PlaceCase{ "highXKnob", { 922, 472, 76, 102 } }, PlaceCase{ "soloBox", { 1032, 505, 132, 28 } },
                       PlaceCase{ "sourceBox", { 64, 620, 124, 28 } }, PlaceCase{ "detModeBox", { 64, 656, 124, 28 } },
                       PlaceCase{ "listenButton", { 64, 692, 124, 28 } }, PlaceCase{ "scGainKnob", { 196, 618, 89, 148 } },
                       PlaceCase{ "sensKnob", { 285, 618, 89, 148 } }, PlaceCase{ "threshKnob", { 374, 618, 89, 148 } },
                       PlaceCase{ "lenModeBox", { 494, 620, 124, 28 } }, PlaceCase{ "lenSyncBox", { 494, 656, 124, 28 } },
                       PlaceCase{ "rateBox", { 494, 692, 124, 28 } }, PlaceCase{ "lengthKnob", { 626, 618, 88, 148 } },
                       PlaceCase{ "mixKnob", { 804, 618, 150, 148 } }, PlaceCase{ "outputKnob", { 985, 618, 112, 148 } }),
    [] (const auto& info)
    { return std::string (info.param.control); });

// ---------------------------------------------------------------------------------------------
// The header row: x and width of each control it places, all 30 high at y 302.

struct HeaderCase
{
    // Only the generated test's name. It is never looked up in the editor.
    const char* name;
    // Passed to probe.setModule: 0 is the ring module and 1 is ducking, as the navigation tests
    // show through ringTab and duckingTab.
    int module;
    bool multiband;
    // A Range's start and length become the rectangle's x and width, while y 302 and height 30 are
    // fixed by the test. Controls not listed are not checked at all, whether shown or hidden.
    std::vector<std::pair<const char*, juce::Range<int>>> placements;
};

class HeaderRow : public ::testing::TestWithParam<HeaderCase>
{
protected:
    EditorHarness harness;
};

TEST_P (HeaderRow, PlacesItsControlsForTheModuleAndMultiband)
{
    const auto& c = GetParam();
    harness.open();
    const auto probe = harness.probe();

    // Reached the way a user gets there: the multiband switch, the editor's tick, a module tab.
    setPlainValue (harness.processor, "multiband", c.multiband ? 1.0f : 0.0f);
    // The multiband change reaches the header only through the editor's tick, so the tick has to
    // run before the bounds are read.
    probe.tick();
    // The module is chosen last, so the row is checked for the final module and multiband pair.
    probe.setModule (c.module);

    for (const auto& [name, span] : c.placements)
    {
        const auto bounds = probe.control (name).getBounds();
        EXPECT_EQ (bounds, juce::Rectangle<int> (span.getStart(), 302, span.getLength(), 30)) << name;
        // A control can keep its bounds while hidden, so each placement is also required to be
        // visible.
        EXPECT_TRUE (probe.control (name).isVisible()) << name;
    }
}

using Span = juce::Range<int>;

// Takes x and width rather than start and end. For example, span (222, 46) covers 222..268, so the
// next tab at 270 leaves a 2-pixel gap.
Span span (int x, int width)
{
    return Span::withStartAndLength (x, width);
}

// In multiband the three band tabs run from 222 to 364. On ducking this pushes the slot controls
// right by 152 (from 222 to 374). presetBox always ends 6 short of linkButton's x of 752: 576 +
// 170 and 625 + 121 both give 746. In single band, presetBox's 644 + 170 reaches 814, where
// linkButton would end. The ducking multiband case leaves the module tabs unchecked.
INSTANTIATE_TEST_SUITE_P (
    Combinations, HeaderRow,
    ::testing::Values (
        HeaderCase{ "ring_single_band", 0, false, { { "ringTab", span (64, 58) }, { "duckingTab", span (126, 84) }, { "presetBox", span (644, 170) } } },
        HeaderCase{ "ring_multiband", 0, true, { { "ringTab", span (64, 58) }, { "duckingTab", span (126, 84) }, { "bandTab0", span (222, 46) }, { "bandTab1", span (270, 46) }, { "bandTab2", span (318, 46) }, { "linkButton", span (752, 62) }, { "presetBox", span (576, 170) } } },
        HeaderCase{ "ducking_single_band", 1, false, { { "ringTab", span (64, 58) }, { "duckingTab", span (126, 84) }, { "slotAButton", span (222, 30) }, { "slotBButton", span (255, 30) }, { "morphKnob", span (293, 118) }, { "copyButton", span (415, 48) }, { "presetBox", span (644, 170) } } },
        HeaderCase{ "ducking_multiband", 1, true, { { "bandTab0", span (222, 46) }, { "bandTab1", span (270, 46) }, { "bandTab2", span (318, 46) }, { "slotAButton", span (374, 30) }, { "slotBButton", span (407, 30) }, { "morphKnob", span (445, 118) }, { "copyButton", span (567, 48) }, { "linkButton", span (752, 62) }, { "presetBox", span (625, 121) } } }),
    [] (const auto& info)
    { return std::string (info.param.name); });

// Drives one editor through every module and multiband change in turn, with presetBox x as the
// signature: 644 in single band, 625 for ducking multiband, 576 for ring multiband.
TEST (HeaderRow, FollowsMultibandAndModuleChangesBackAndForth)
{
    EditorHarness harness;
    harness.open();
    const auto probe = harness.probe();
    const auto presetX = [&]
    { return probe.control ("presetBox").getX(); };

    // Asserted rather than expected, since each later value is measured from this single-band
    // starting state.
    ASSERT_EQ (presetX(), 644);
    setPlainValue (harness.processor, "multiband", 1.0f);
    probe.tick();
    // The module is still the opening one here, and 625 is the ducking multiband value from the
    // table.
    EXPECT_EQ (presetX(), 625);
    probe.setModule (0);
    // Changing the module relays the row out without another tick.
    EXPECT_EQ (presetX(), 576);
    setPlainValue (harness.processor, "multiband", 0.0f);
    probe.tick();
    EXPECT_EQ (presetX(), 644);
    probe.setModule (1);
    EXPECT_EQ (presetX(), 644);
    // slotAButton back at 222 shows the slot controls have retaken the place the band tabs held.
    EXPECT_EQ (probe.control ("slotAButton").getX(), 222);
}

} // namespace
