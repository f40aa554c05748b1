/*
 * Checks the knob picture from getKnobImage. It is one 320 by 320 image for the whole process,
 * with 72 ticks around a ring that alternate between two ARGB values. It has a white pointer bar
 * from x 155 to 164 and is transparent outside the face. tickPixel turns a tick index into the
 * pixel at the middle of that tick.
 */
#include "ui/KnobImage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Even-numbered ticks must hold darkTick's value and odd-numbered ticks lightTick's.
const juce::Colour darkTick { 0xff0d1016 };
const juce::Colour lightTick { 0xff4a5263 };

// The pixel under the point at tick i (5 degrees apart, clockwise from twelve) and radius 142,
// the middle of the tick's length.
juce::Colour tickPixel (int i)
{
    // Dividing 2π by 72 gives 5 degrees per tick. With y growing downward, sin and minus cos put
    // tick 0 at twelve o'clock, and tick 18 lands at (302, 160).
    const auto angle = (float) i * juce::MathConstants<float>::twoPi / 72.0f;
    const auto x = 160.0f + 142.0f * std::sin (angle);
    const auto y = 160.0f - 142.0f * std::cos (angle);
    return lu::getKnobImage().getPixelAt ((int) std::floor (x), (int) std::floor (y));
}

TEST (KnobImage, IsOneSquarePictureForTheProcess)
{
    const auto& first = lu::getKnobImage();
    const auto& second = lu::getKnobImage();

    // The same address on both calls shows that the image is cached and not rebuilt on each call.
    EXPECT_EQ (&first, &second);
    EXPECT_EQ (first.getWidth(), 320);
    EXPECT_EQ (first.getHeight(), 320);
}

TEST (KnobImage, TickAtTwelveIsDark)
{
    EXPECT_EQ (lu::getKnobImage().getPixelAt (160, 10).getARGB(), darkTick.getARGB());
}

struct TickCase
{
    int index;
    juce::uint32 argb;
};

class KnobTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P (KnobTicks, AlternateDarkAndLight)
{
    EXPECT_EQ (tickPixel (GetParam().index).getARGB(), GetParam().argb);
}

// The cases include 71, the neighbour of tick 0 across the wrap, which must still be light.
INSTANTIATE_TEST_SUITE_P (AroundThreeOClock, KnobTicks,
                          ::testing::Values (TickCase { 0, 0xff0d1016 }, TickCase { 17, 0xff4a5263 },
                                             TickCase { 18, 0xff0d1016 }, TickCase { 19, 0xff4a5263 },
                                             TickCase { 36, 0xff0d1016 }, TickCase { 71, 0xff4a5263 }));

TEST (KnobImage, PointerBarIsWhiteFrom155To165)
{
    const auto& knob = lu::getKnobImage();

    // Rows 50, 80 and 108 lie inside the bar. Rows 42 and 115 are checked below, just past its
    // ends.
    for (int y : { 50, 80, 108 })
    {
        for (int x = 155; x < 165; ++x)
            EXPECT_EQ (knob.getPixelAt (x, y).getARGB(), 0xffffffffu) << x << ", " << y;

        EXPECT_NE (knob.getPixelAt (154, y).getARGB(), 0xffffffffu) << y;
        EXPECT_NE (knob.getPixelAt (165, y).getARGB(), 0xffffffffu) << y;
    }

    EXPECT_NE (knob.getPixelAt (160, 42).getARGB(), 0xffffffffu);
    EXPECT_NE (knob.getPixelAt (160, 115).getARGB(), 0xffffffffu);
}

TEST (KnobImage, IsTransparentOutsideTheFace)
{
    const auto& knob = lu::getKnobImage();

    EXPECT_EQ (knob.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (knob.getPixelAt (319, 319).getAlpha(), 0);
    // (160, 2) is clear even though (160, 10) holds the twelve o'clock tick.
    EXPECT_EQ (knob.getPixelAt (160, 2).getAlpha(), 0);
    EXPECT_EQ (knob.getPixelAt (160, 200).getAlpha(), 255);
}

} // namespace
