/*
 * Paints lu::drawTextPill and measures the box of its near-opaque fill to check the sizing rule.
 * Text is set at 12.5 if it fits, else at 11, and the pill is cut to the area if even that does
 * not fit. The pill's height is the area's less 6, with a floor of 8, centred in the area.
 */
#include "UiTestHelpers.h"

#include "ui/Fonts.h"
#include "ui/Painters.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{

// The box of the pill's fill (Palette::inset at 0.92 is the only near-opaque part besides text).
juce::Rectangle<int> pillBounds (juce::Rectangle<float> area, const juce::String& text)
{
    const auto picture = uitest::paintInto (300, 60, [&] (juce::Graphics& g) { lu::drawTextPill (g, area, text, lu::Palette::duck); });
    return uitest::opaqueBounds (picture, 200);
}

float widthAt (float height, const juce::String& text)
{
    // Expected pill width: the bold text at that height plus 14.
    return lu::measureTextWidth (lu::makeFont (height, true), text) + 14.0f;
}

TEST (TextPill, TextThatFitsAt12AndAHalfKeepsThatSize)
{
    const juce::String text { "-12.0 dB" };
    const auto box = pillBounds ({ 10.0f, 10.0f, 200.0f, 30.0f }, text);

    EXPECT_NEAR ((float) box.getWidth(), widthAt (12.5f, text), 2.0f);
    // Centre of the area: 10 + 200 / 2 = 110.
    EXPECT_NEAR ((float) box.getCentreX(), 110.0f, 1.0f);
}

// An area just too narrow for the 12.5 text but wide enough at 11: the pill shrinks to the
// smaller text instead of filling the area and cutting the text off.
TEST (TextPill, FallsBackTo11WhenTheTextDoesNotFit)
{
    const juce::String text { "LOOKAHEAD 10.0 ms" };
    const auto wide = widthAt (12.5f, text);
    const auto narrow = widthAt (11.0f, text);
    ASSERT_GT (wide - narrow, 8.0f);

    // Halfway between the two widths, plus the 6 the area loses, so the 12.5 text overflows and
    // the 11 text fits.
    const auto areaWidth = (wide + narrow) / 2.0f + 6.0f;
    const auto box = pillBounds ({ 10.0f, 10.0f, areaWidth, 30.0f }, text);

    EXPECT_NEAR ((float) box.getWidth(), narrow, 2.0f);
    EXPECT_LT ((float) box.getWidth(), areaWidth - 6.0f - 2.0f);
}

TEST (TextPill, TooNarrowAnAreaCutsThePillToTheArea)
{
    const auto box = pillBounds ({ 10.0f, 10.0f, 40.0f, 30.0f }, "A VERY LONG VALUE TEXT");
    // A 40-wide area less 6 leaves 34.
    EXPECT_NEAR ((float) box.getWidth(), 34.0f, 2.0f);
}

struct HeightCase
{
    float areaHeight;
    float pillHeight;
};

class TextPillHeight : public ::testing::TestWithParam<HeightCase> {};

TEST_P (TextPillHeight, IsTheAreaLessSixButAtLeastEight)
{
    const auto [areaHeight, pillHeight] = GetParam();
    // The area is centred on y 30. For example, an area 22 tall gives a pill of 16, and one 4 tall
    // still gives 8.
    const auto box = pillBounds ({ 10.0f, 30.0f - areaHeight / 2.0f, 200.0f, areaHeight }, "0.50");

    EXPECT_NEAR ((float) box.getHeight(), pillHeight, 1.5f);
    EXPECT_NEAR ((float) box.getCentreY(), 30.0f, 1.0f);
}

INSTANTIATE_TEST_SUITE_P (Areas, TextPillHeight,
                          ::testing::Values (HeightCase { 22.0f, 16.0f }, HeightCase { 40.0f, 34.0f },
                                             HeightCase { 12.0f, 8.0f }, HeightCase { 4.0f, 8.0f }));

} // namespace
