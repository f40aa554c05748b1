// Where every control sits on the 1240 x 818 canvas. The canvas never changes size (the window
// only scales it), so the layout runs once; only the header row above the curve editor changes
// with the edited module and the multiband switch.
#include "editor/QuorpSidechainEditor.h"

namespace
{
using Area = juce::Rectangle<int>;

/** Takes `width` (or what is left, if less) off the left of the area. */
Area takeLeft (Area& area, int width)
{
    // Clamping keeps a request wider than the area from giving negative sizes. Example: asking 90
    // of an 88-wide area returns all 88 and leaves an empty area.
    return area.removeFromLeft (juce::jmin (width, area.getWidth()));
}

Area takeRight (Area& area, int width)
{
    return area.removeFromRight (juce::jmin (width, area.getWidth()));
}

/** A box of the given size centred horizontally in the area, at the area's top. */
Area centredAcross (Area area, int width, int height)
{
    // Integer division rounds the offset down; a box wider than the area starts left of it.
    // Example: an area at x 0, 328 wide, with a 218-wide box gives x 55.
    return { area.getX() + (area.getWidth() - width) / 2, area.getY(), width, height };
}
} // namespace

void QuorpSidechainEditor::layoutControls()
{
    // Fixed rectangles in canvas pixels; the panel rectangles are remembered for later header
    // layout and drawing.
    headerRect = { 54, 46, 1132, 48 };
    curvePanelRect = { 54, 296, 770, 284 };
    pagePanelRect = { 834, 296, 352, 284 };
    triggerPanelRect = { 54, 590, 420, 182 };
    timePanelRect = { 484, 590, 240, 182 };
    outputPanelRect = { 734, 590, 452, 182 };

    vhsScreen.setBounds (54, 102, 1132, 186);
    curveEditor.setBounds (64, 338, 750, 236);

    // Header buttons are taken from the right edge: bypass, then multiband, duck and ring, with
    // gaps between them.
    auto topBar = headerRect.reduced (8);
    bypassButton.setBounds (takeRight (topBar, 88));
    takeRight (topBar, 8);
    multibandButton.setBounds (takeRight (topBar, 112));
    takeRight (topBar, 16);
    duckButton.setBounds (takeRight (topBar, 72));
    takeRight (topBar, 6);
    ringButton.setBounds (takeRight (topBar, 72));

    // Resetting the key makes layoutHeaderRow run now even if its key equals the one from an
    // earlier layout.
    headerLayoutKey = -1;
    layoutHeaderRow();

    // Top right corner of the page panel: 65 px from the right edge, leaving a 7 px margin after
    // the 58 px button.
    fineButton.setBounds (pagePanelRect.getRight() - 65, pagePanelRect.getY() + 4, 58, 24);

    layoutPagePanel();
    layoutLowerPanels();
}

void QuorpSidechainEditor::layoutPagePanel()
{
    // The ring, ducking and fine controls all get bounds in this same area and overlap; which of
    // them are visible is set elsewhere. The inner area is 328 px wide, so a third is 109.
    const auto inner = pagePanelRect.reduced (12, 6);
    auto controls = inner.withTrimmedTop (28);

    // RING: two rows of knobs a third of the panel wide.
    const auto third = inner.getWidth() / 3;
    auto upperRow = controls.withHeight (controls.getHeight() / 2);
    auto lowerRow = upperRow.withY (upperRow.getBottom());
    auto knobPair = centredAcross (upperRow, 2 * third, upperRow.getHeight());
    ringDepthKnob.setBounds (takeLeft (knobPair, third));
    ringEnvKnob.setBounds (takeLeft (knobPair, third));
    // The carrier menu is centred in the lower row's left third, (109 - 103) / 2 = 3 px in, and
    // raised 6 px above the row's centre.
    carrierBox.setBounds (lowerRow.getX() + (third - 103) / 2, lowerRow.getCentreY() - 14 - 6, 103, 28);
    takeLeft (lowerRow, third);
    ringBiasKnob.setBounds (takeLeft (lowerRow, third));
    ringToneKnob.setBounds (takeLeft (lowerRow, third));

    // DUCKING: one large DEPTH knob over the stereo menu.
    const auto depthWidth = juce::jmin (inner.getWidth(), 170);
    // The depth knob takes the panel height less 106 px: 284 - 106 = 178.
    depthKnob.setBounds (centredAcross (controls, depthWidth, pagePanelRect.getHeight() - 106));
    const auto stereoBand = inner.withTrimmedTop (inner.getHeight() - 44);
    stereoBox.setBounds (centredAcross (stereoBand.withTrimmedTop (8), 170, 28));

    // FINE: detector and timing knobs in one row, the band split below.
    auto fineRow = inner.withTrimmedTop (48).withHeight (100);
    // Five 60 px columns ((328 - 24) / 5) with a 24 px gap between the detector pair and the
    // timing trio.
    const auto unit = (inner.getWidth() - 24) / 5;
    detHpfKnob.setBounds (takeLeft (fineRow, unit));
    holdKnob.setBounds (takeLeft (fineRow, unit));
    takeLeft (fineRow, 24);
    lookaheadKnob.setBounds (takeLeft (fineRow, unit));
    preDuckKnob.setBounds (takeLeft (fineRow, unit));
    smoothKnob.setBounds (takeLeft (fineRow, unit));

    // The band row starts 22 px below the fine row; two 76 px crossover knobs and a 24 px gap
    // leave 152 px, in which the 132 px solo menu sits 10 px in.
    auto bandRow = inner.withTop (fineRow.getBottom() + 22);
    const auto quarter = (inner.getWidth() - 24) / 4;
    lowXKnob.setBounds (takeLeft (bandRow, quarter));
    highXKnob.setBounds (takeLeft (bandRow, quarter));
    takeLeft (bandRow, 24);
    soloBox.setBounds (bandRow.getX() + (bandRow.getWidth() - 132) / 2, bandRow.getCentreY() - 14 - 4, 132, 28);
}

void QuorpSidechainEditor::layoutLowerPanels()
{
    // The trigger panel's controls use fixed canvas positions; the three knobs are 89 px columns
    // placed side by side.
    sourceBox.setBounds (64, 620, 124, 28);
    detModeBox.setBounds (64, 656, 124, 28);
    listenButton.setBounds (64, 692, 124, 28);
    scGainKnob.setBounds (196, 618, 89, 148);
    sensKnob.setBounds (285, 618, 89, 148);
    threshKnob.setBounds (374, 618, 89, 148);

    // The time panel is 220 px wide inside: 124 for the menus and 8 for the gap leave 88, so
    // takeLeft gives the length knob 88 px, not 90.
    auto time = timePanelRect.reduced (10, 6).withTrimmedTop (22);
    auto menus = takeLeft (time, 124).withTrimmedTop (2);
    lenModeBox.setBounds (menus.removeFromTop (28));
    menus.removeFromTop (8);
    lenSyncBox.setBounds (menus.removeFromTop (28));
    menus.removeFromTop (8);
    rateBox.setBounds (menus.removeFromTop (28));
    takeLeft (time, 8);
    lengthKnob.setBounds (takeLeft (time, 90));

    // 432 px inside, less an eighth (54) on each side, leaves 324: the mix knob is centred in the
    // left 162 px and the output knob in the right 162 px.
    auto output = outputPanelRect.reduced (10, 6);
    const auto eighth = output.getWidth() / 8;
    output = output.reduced (eighth, 0).withTrimmedTop (22);
    auto mixHalf = takeLeft (output, output.getWidth() / 2);
    mixKnob.setBounds (centredAcross (mixHalf, 150, mixHalf.getHeight()));
    outputKnob.setBounds (centredAcross (output, 112, output.getHeight()));
}

void QuorpSidechainEditor::layoutHeaderRow()
{
    const auto multiband = isOn ("multiband");
    // The key packs the module and the multiband switch: ducking with multiband gives 1 * 2 + 1 =
    // 3. An unchanged key skips the whole row.
    const auto key = module * 2 + (multiband ? 1 : 0);

    if (key == headerLayoutKey)
        return;

    headerLayoutKey = key;

    auto row = curvePanelRect.reduced (10, 6);
    // The row is 750 px wide and at most 30 px tall.
    row = row.withHeight (juce::jmin (row.getHeight(), 30));

    ringTab.setBounds (takeLeft (row, 58));
    takeLeft (row, 4);
    duckingTab.setBounds (takeLeft (row, 84));
    takeLeft (row, 12);

    if (multiband)
    {
        for (auto& tab : bandTabs)
        {
            tab.setBounds (takeLeft (row, 46));
            takeLeft (row, 2);
        }

        takeLeft (row, 8);
    }

    // The slot buttons, morph knob and copy button are positioned only while module 1 (ducking) is
    // edited.
    if (module == 1)
    {
        slotAButton.setBounds (takeLeft (row, 30));
        takeLeft (row, 3);
        slotBButton.setBounds (takeLeft (row, 30));
        takeLeft (row, 8);
        morphKnob.setBounds (takeLeft (row, 118));
        takeLeft (row, 4);
        copyButton.setBounds (takeLeft (row, 48));
        takeLeft (row, 10);
    }

    // Link and presets are taken from the right edge, so they stay right-aligned; the preset menu
    // gets whatever width is left, up to 170. Without multiband, ducking uses 409 px on the left,
    // so the full 170 fits.
    if (multiband)
    {
        linkButton.setBounds (takeRight (row, 62));
        takeRight (row, 6);
    }

    presetBox.setBounds (takeRight (row, 170));
}
