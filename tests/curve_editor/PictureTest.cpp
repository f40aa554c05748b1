#include "CurveEditorFixture.h"

#include "tests/ui/UiTestHelpers.h"
#include "ui/Palette.h"

// Renders the curve editor in its typical states into PNG files under the build tree, at the
// design scale and at 1.75, so that anyone can look at it. Only the files themselves are checked.

namespace
{
using namespace curvetest;

struct PictureCase
{
    const char* name;
    int curveIndex, slot;
    float morphPercent;
    float phase;       // 1: idle, no playhead
    bool hoverBendDot; // the mouse on the first segment's bend dot
};

class Pictures : public CurveEditorFixture,
                 public ::testing::WithParamInterface<PictureCase>
{
protected:
    // On the editor's background, as the translucent screen is seen in the editor.
    static void writeOnEditorBackground (const juce::Image& component, const juce::String& name)
    {
        const auto picture = uitest::paintInto (component.getWidth(), component.getHeight(), [&] (juce::Graphics& g)
                                                {
                                                    g.fillAll (lu::Palette::background);
                                                    g.drawImageAt (component, 0, 0); });

        EXPECT_TRUE (uitest::writePng (picture, juce::File (QS_CURVE_EDITOR_PICTURE_DIR), name));
    }
};

TEST_P (Pictures, WritesTheViewAtTwoScales)
{
    const auto& c = GetParam();
    editor.setTarget (c.curveIndex, c.slot);
    setPlainValue (processor, "morph" + juce::String (c.curveIndex % 4), c.morphPercent);
    processor.curveLengthMs = 187.6;

    if (c.curveIndex == 2)
        useCurve (2, c.slot, { { 0.0f, 0.05f, 0.0f }, { 0.18f, 0.4f, -0.6f }, { 0.3f, 0.3f, 0.4f }, { 0.62f, 0.95f, 0.7f }, { 1.0f, 1.0f, 0.0f } });

    editor.timerCallback();
    processor.engine.scope.curvePhase = c.phase;

    if (c.hoverBendDot)
        move (editor.getBendDotPosition (1));

    for (const auto scale : { 1.0f, 1.75f })
        writeOnEditorBackground (paintAtScale (editor, scale), juce::String ("curve_") + c.name + (scale == 1.0f ? "_x1" : "_x1_75"));
}

INSTANTIATE_TEST_SUITE_P (
    CurveEditor, Pictures,
    ::testing::Values (
        PictureCase{ "ducking_a_morph", 0, 0, 40.0f, 0.3f, false },
        PictureCase{ "ducking_mid_b", 2, 1, 0.0f, 1.0f, false },
        PictureCase{ "ring_low", 5, 0, 0.0f, 0.62f, false },
        PictureCase{ "bend_hover_high", 3, 0, 0.0f, 1.0f, true }),
    [] (const auto& info)
    { return std::string (info.param.name); });

} // namespace
