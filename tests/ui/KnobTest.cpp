/*
 * Tests the layout, painting and mouse response of lu::Knob. The fixtures build a knob with the
 * shared look and feel held for their lifetime and give its slider a 0 to 1 range at 0.5. Later
 * calls to setBounds lay out the slider. Layout cases compare slider bounds in the caption-on-top
 * and caption-beside modes, and painting cases read alpha in the caption and value strips.
 * PressedKnob puts the knob on the desktop so mouse events go through a real peer, and releases
 * the mouse button in TearDown.
 */
#include "UiTestHelpers.h"

#include "ui/DefaultLookAndFeelHolder.h"
#include "ui/Fonts.h"
#include "ui/Knob.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{

class KnobFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        knob.slider.setRange (0.0, 1.0, 0.01);
        knob.slider.setValue (0.5, juce::dontSendNotification);
    }

    // Declared before knob, so the shared look and feel is destroyed after the knob that uses it.
    std::shared_ptr<lu::DefaultLookAndFeelHolder> lookAndFeel = lu::getSharedLookAndFeel();
    lu::Knob knob { "DEPTH", lu::Palette::duck };
};

struct TopCase
{
    int height;
    juce::Rectangle<int> sliderBounds;
};

class KnobTopLayout : public KnobFixture, public ::testing::WithParamInterface<TopCase> {};

TEST_P (KnobTopLayout, GivesTheSliderWhatTheCaptionAndValueStripsLeave)
{
    knob.setBounds (10, 10, 80, GetParam().height);
    EXPECT_EQ (knob.slider.getBounds(), GetParam().sliderBounds);
}

// The caption on top takes 22 rows and the value strip 17, so 148 leaves 148 - 22 - 17 = 109 rows
// for the slider and 60 leaves 21. From 39 down the height stays 0, and under 22 rows the slider's
// top follows the height down to 0.
INSTANTIATE_TEST_SUITE_P (Heights, KnobTopLayout,
                          ::testing::Values (TopCase { 148, { 0, 22, 80, 109 } }, TopCase { 60, { 0, 22, 80, 21 } },
                                             TopCase { 39, { 0, 22, 80, 0 } }, TopCase { 30, { 0, 22, 80, 0 } },
                                             TopCase { 10, { 0, 10, 80, 0 } }, TopCase { 0, { 0, 0, 80, 0 } }));

int morphLabelWidth()
{
    // The caption width is the rounded width of MORPH in the 13-pixel bold font, plus 6.
    return juce::roundToInt (lu::measureTextWidth (lu::makeFont (13.0f, true), "MORPH")) + 6;
}

struct BesideCase
{
    const char* name;
    int extraWidth; // beyond the caption strip
    int expectedSliderWidth;
};

class KnobBesideLayout : public ::testing::TestWithParam<BesideCase>
{
protected:
    std::shared_ptr<lu::DefaultLookAndFeelHolder> lookAndFeel = lu::getSharedLookAndFeel();
    lu::Knob knob { "MORPH", lu::Palette::duck };
};

TEST_P (KnobBesideLayout, KeepsTheSliderSquareRightOfTheCaption)
{
    const auto& c = GetParam();
    const auto labelWidth = morphLabelWidth();
    knob.setLabelBeside (true);
    // jmax keeps the width from going negative when extraWidth is more negative than the caption
    // is wide.
    knob.setBounds (0, 0, juce::jmax (0, labelWidth + c.extraWidth), 28);

    // When the knob is narrower than its caption, the slider starts at the knob's right edge.
    const auto expectedX = juce::jmin (labelWidth, knob.getWidth());
    EXPECT_EQ (knob.slider.getBounds(), juce::Rectangle<int> (expectedX, 0, c.expectedSliderWidth, 28));
}

// The slider stays square at the 28-pixel height when there is room. It shrinks to the space left
// after the caption, 12 for 12 extra, and is 0 wide when the caption itself does not fit.
INSTANTIATE_TEST_SUITE_P (Widths, KnobBesideLayout,
                          ::testing::Values (BesideCase { "Wide", 28 + 4 + 40, 28 }, BesideCase { "JustSquare", 28, 28 },
                                             BesideCase { "Narrow", 12, 12 }, BesideCase { "NarrowerThanCaption", -10, 0 }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (KnobBesideLayout, ValueTextStartsFourPastTheSquareKnob)
{
    const auto labelWidth = morphLabelWidth();
    knob.slider.setRange (0.0, 1.0, 0.01);
    knob.slider.setValue (0.5, juce::dontSendNotification);
    knob.setLabelBeside (true);
    knob.setBounds (0, 0, labelWidth + 28 + 4 + 60, 28);

    const auto picture = uitest::paintComponent (knob);
    const auto knobRight = labelWidth + 28;

    int firstValueColumn = -1;
    // Stops at the first column right of the square slider whose strongest pixel is above alpha
    // 60.
    for (int x = knobRight; x < picture.getWidth() && firstValueColumn < 0; ++x)
        if (uitest::maxAlphaIn (picture, { x, 0, 1, 28 }) > 60)
            firstValueColumn = x;

    ASSERT_GE (firstValueColumn, 0);
    EXPECT_GE (firstValueColumn, knobRight + 4);
    EXPECT_LE (firstValueColumn, knobRight + 4 + 3); // the glyph's own left bearing
}

TEST_F (KnobFixture, OriginIsAPropertyOnlyWhenGiven)
{
    lu::Knob bipolar { "PAN", lu::Palette::duck, 0.25 };

    EXPECT_FALSE (knob.slider.getProperties().contains ("origin"));
    // The third constructor argument is stored as a slider property, and casting the var back to
    // double reads it.
    EXPECT_DOUBLE_EQ ((double) bipolar.slider.getProperties()["origin"], 0.25);
}

TEST_F (KnobFixture, DisabledKnobDrawsItsTextAtFortyPercent)
{
    knob.setBounds (0, 0, 90, 120);
    const auto enabled = uitest::paintComponent (knob);
    knob.setEnabled (false);
    const auto disabled = uitest::paintComponent (knob);

    // For a 120-high knob, the caption strip is rows 0 to 21 and the value strip is rows 103 to
    // 119.
    const juce::Rectangle<int> caption { 0, 0, 90, 22 }, value { 0, 103, 90, 17 };
    EXPECT_EQ (uitest::maxAlphaIn (enabled, caption), 255);
    EXPECT_EQ (uitest::maxAlphaIn (enabled, value), 255);
    // 102 is 40 % of 255, and the tolerance of 2 allows for rounding.
    EXPECT_NEAR (uitest::maxAlphaIn (disabled, caption), 102, 2);
    EXPECT_NEAR (uitest::maxAlphaIn (disabled, value), 102, 2);
}

TEST_F (KnobFixture, ColourChangeReachesTheSlider)
{
    knob.setKnobColour (lu::Palette::time);
    // setKnobColour must set the slider's rotary fill colour, not only the knob's own.
    EXPECT_EQ (knob.slider.findColour (juce::Slider::rotarySliderFillColourId), lu::Palette::time);
}

// A real press through the window's peer, as a user's mouse button would make it.
class PressedKnob : public KnobFixture
{
protected:
    void SetUp() override
    {
        // Base SetUp runs first, so the range and value are set before the knob goes on the
        // desktop.
        KnobFixture::SetUp();
        knob.setBounds (100, 100, 90, 120);
        knob.addToDesktop (0);
        knob.setVisible (true);
    }

    void TearDown() override
    {
        // Sends a release before removing the knob, so a test that fails part-way never leaves the
        // button held on the slider.
        sendMouse (juce::ModifierKeys());
        knob.removeFromDesktop();
    }

    void sendMouse (juce::ModifierKeys buttons)
    {
        // ASSERT_NE returns from this helper only. The peer is null unless the knob is on the
        // desktop.
        auto* peer = knob.getPeer();
        ASSERT_NE (peer, nullptr);
        // (45, 60) is the middle of the 90 by 120 knob, in the knob's own coordinates.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { 45.0f, 60.0f }, buttons,
                                juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
    }

    // The pill's dark fill (Palette::inset at 0.92) in the caption strip.
    bool captionShowsPill (const juce::Image& picture)
    {
        // Row 11 is the middle of the 22-row caption strip. Any pixel within 2 of the pill's fill
        // counts as the pill.
        for (int x = 0; x < picture.getWidth(); ++x)
            if (uitest::channelDistance (picture.getPixelAt (x, 11), lu::Palette::inset.withAlpha (0.92f)) <= 2)
                return true;
        return false;
    }
};

TEST_F (PressedKnob, ShowsTheValuePillWhileHeld)
{
    const juce::Rectangle<int> valueStrip { 0, 103, 90, 17 };

    sendMouse (juce::ModifierKeys());
    const auto idle = uitest::paintComponent (knob);

    sendMouse (juce::ModifierKeys::leftButtonModifier);
    // Stops if the press never reached the slider, since the held picture would then prove
    // nothing.
    ASSERT_TRUE (knob.slider.isMouseButtonDown (false));
    const auto held = uitest::paintComponent (knob);

    sendMouse (juce::ModifierKeys());
    const auto released = uitest::paintComponent (knob);

    EXPECT_FALSE (captionShowsPill (idle));
    EXPECT_TRUE (captionShowsPill (held));
    EXPECT_EQ (uitest::maxAlphaIn (held, valueStrip), 255); // the value text stays
    // After the release the picture must match the idle one pixel for pixel, so the pill leaves no
    // trace.
    EXPECT_TRUE (uitest::sameImage (idle, released));
}

} // namespace
