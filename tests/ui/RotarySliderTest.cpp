/*
 * Paints a juce::Slider drawn by LucellLookAndFeel onto black and samples pixels on a circle to
 * check where the value arc is lit. The arc should run from the range's zero, its minimum or an
 * "origin" property up to the value. pixelOnArc turns an angle into a pixel, and the fixture
 * attaches the look-and-feel in SetUp and detaches it in TearDown. Further tests check for an
 * empty arc at the origin, for dimming when disabled, and that an undersized slider paints
 * nothing.
 */
#include "UiTestHelpers.h"

#include "ui/LucellLookAndFeel.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

constexpr int sliderSize = 100;
// Radius at which the tests sample the arc: 0.86 of half the side after 4 pixels are taken off, so
// 0.86 * 96 / 2 = 41.28.
constexpr float arcRadius = 0.86f * (sliderSize - 4) / 2.0f;
const juce::Colour accent = lu::Palette::output;

// Angles in units of pi, JUCE's default rotary range running from 1.2 to 2.8.
juce::Point<int> pixelOnArc (float anglePi)
{
    const auto a = anglePi * juce::MathConstants<float>::pi;
    // Angle 0 points straight up and grows clockwise about the centre (50, 50). For example, 2.0
    // pi gives (50, 8.72), floored to pixel (50, 8).
    return { (int) std::floor (50.0f + arcRadius * std::sin (a)), (int) std::floor (50.0f - arcRadius * std::cos (a)) };
}

class RotarySlider : public ::testing::Test
{
protected:
    void SetUp() override
    {
        slider.setLookAndFeel (&lookAndFeel);
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setColour (juce::Slider::rotarySliderFillColourId, accent);
        slider.setBounds (0, 0, sliderSize, sliderSize);
    }

    // Detaching leaves the slider with no pointer to the fixture's look-and-feel when the two are
    // destroyed.
    void TearDown() override { slider.setLookAndFeel (nullptr); }

    // On black, as in the editor's dark panels.
    juce::Image paintOnBlack()
    {
        return uitest::paintInto (sliderSize, sliderSize, [this] (juce::Graphics& g)
        {
            g.fillAll (juce::Colours::black);
            slider.paintEntireComponent (g, false);
        });
    }

    bool isAccentAt (const juce::Image& picture, float anglePi)
    {
        const auto p = pixelOnArc (anglePi);
        return uitest::channelDistance (picture.getPixelAt (p.x, p.y), accent) <= 24;
    }

    lu::LucellLookAndFeel lookAndFeel;
    juce::Slider slider;
};

struct ArcCase
{
    const char* name;
    double minimum, maximum, origin, value;
    std::vector<float> litAngles, darkAngles;
};

class RotaryArc : public RotarySlider, public ::testing::WithParamInterface<ArcCase> {};

TEST_P (RotaryArc, RunsFromTheOriginToTheValue)
{
    const auto& c = GetParam();
    slider.setRange (c.minimum, c.maximum);
    // NaN marks a case without an origin property, so the slider's own start applies.
    if (! std::isnan (c.origin))
        slider.getProperties().set ("origin", c.origin);
    slider.setValue (c.value, juce::dontSendNotification);

    const auto picture = paintOnBlack();

    for (const auto angle : c.litAngles)
        EXPECT_TRUE (isAccentAt (picture, angle)) << "lit at " << angle << " pi";
    for (const auto angle : c.darkAngles)
        EXPECT_FALSE (isAccentAt (picture, angle)) << "dark at " << angle << " pi";
}

constexpr auto noOrigin = std::numeric_limits<double>::quiet_NaN();

// The range maps onto 1.2 to 2.8 pi. In -24..24, zero sits at 2.0 pi and value 12 at 2.4 pi, so
// 2.1 to 2.3 are lit while 1.9 and 2.6 stay dark. In 0..1, value 0.25 sits at 1.6 pi and origin
// 0.5 at 2.0 pi, which lights 1.7 and 1.9 only.
INSTANTIATE_TEST_SUITE_P (
    Ranges, RotaryArc,
    ::testing::Values (
        ArcCase { "BipolarStartsAtZero", -24.0, 24.0, noOrigin, 12.0, { 2.1f, 2.2f, 2.3f }, { 1.3f, 1.8f, 1.9f, 2.6f } },
        ArcCase { "BipolarBelowZero", -24.0, 24.0, noOrigin, -12.0, { 1.7f, 1.8f, 1.9f }, { 1.3f, 2.1f, 2.5f } },
        ArcCase { "UnipolarStartsAtMinimum", 0.0, 1.0, noOrigin, 0.75, { 1.3f, 1.8f, 2.3f }, { 2.5f, 2.7f } },
        ArcCase { "OriginProperty", 0.0, 1.0, 0.5, 0.25, { 1.7f, 1.9f }, { 1.3f, 1.5f, 2.1f, 2.5f } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (RotarySlider, ValueAtItsOriginDrawsNoArc)
{
    slider.setRange (-24.0, 24.0);
    slider.setValue (0.0, juce::dontSendNotification);

    const auto picture = paintOnBlack();

    // Every pixel, not just points on the arc, must be more than 60 off the accent in some
    // channel.
    for (int y = 0; y < sliderSize; ++y)
        for (int x = 0; x < sliderSize; ++x)
            ASSERT_GT (uitest::channelDistance (picture.getPixelAt (x, y), accent), 60) << x << ", " << y;
}

// Disabled: the arc at 0.35 of the accent over the track, and the knob picture at half opacity.
TEST_F (RotarySlider, DisabledKnobIsDimmed)
{
    slider.setRange (0.0, 1.0);
    slider.setEnabled (false);
    slider.setValue (0.0, juce::dontSendNotification);
    // Disabled at the minimum, the arc is empty, so this picture supplies the track colour that
    // the dim arc is mixed over.
    const auto trackOnly = paintOnBlack();

    slider.setEnabled (true);
    slider.setValue (1.0, juce::dontSendNotification); // pointer at 2.8 pi, arc all round
    const auto enabled = paintOnBlack();
    slider.setEnabled (false);
    const auto disabled = paintOnBlack();

    const auto arc = pixelOnArc (2.0f);
    const auto ground = trackOnly.getPixelAt (arc.x, arc.y);
    const auto dim = disabled.getPixelAt (arc.x, arc.y);
    EXPECT_LE (uitest::channelDistance (enabled.getPixelAt (arc.x, arc.y), accent), 2);
    EXPECT_NEAR (dim.getRed(), 0.35 * accent.getRed() + 0.65 * ground.getRed(), 2.0);
    EXPECT_NEAR (dim.getGreen(), 0.35 * accent.getGreen() + 0.65 * ground.getGreen(), 2.0);
    EXPECT_NEAR (dim.getBlue(), 0.35 * accent.getBlue() + 0.65 * ground.getBlue(), 2.0);

    // The brightest pixel of the white pointer, which points at 2.8 pi.
    float brightestEnabled = 0.0f, sameSpotDisabled = 0.0f;
    // Steps outward in half pixels along the pointer's angle, from radius 8 to 27.5. The disabled
    // brightness is read at the spot where the enabled brightness peaks.
    for (float radius = 8.0f; radius < 28.0f; radius += 0.5f)
    {
        const auto a = 2.8f * juce::MathConstants<float>::pi;
        const auto x = (int) std::floor (50.0f + radius * std::sin (a));
        const auto y = (int) std::floor (50.0f - radius * std::cos (a));
        const auto b = enabled.getPixelAt (x, y).getBrightness();
        if (b > brightestEnabled)
        {
            brightestEnabled = b;
            sameSpotDisabled = disabled.getPixelAt (x, y).getBrightness();
        }
    }

    EXPECT_GT (brightestEnabled, 0.7f);
    EXPECT_NEAR (sameSpotDisabled / brightestEnabled, 0.5f, 0.06f);
}

TEST_F (RotarySlider, TooSmallASliderDrawsNothing)
{
    slider.setRange (0.0, 1.0);
    slider.setValue (0.5, juce::dontSendNotification);
    // A 4-pixel side leaves nothing once 4 pixels are taken off, as in arcRadius, so every pixel
    // must keep alpha 0.
    slider.setBounds (0, 0, 4, 4);

    const auto picture = uitest::paintComponent (slider);
    EXPECT_EQ (uitest::maxAlphaIn (picture, picture.getBounds()), 0);
}

} // namespace
