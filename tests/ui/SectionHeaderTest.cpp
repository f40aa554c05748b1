/*
 * Paints lu::drawSectionHeader with a fixed accent into a 340 by 140 picture. It checks that the
 * title is drawn in capitals, that the lamp sits about 14 pixels past the title's last column and
 * is about 8 wide, and that the strip has the fixed header colour.
 */
#include "UiTestHelpers.h"

#include "ui/Painters.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{

const juce::Rectangle<float> headerArea { 20.0f, 10.0f, 300.0f, 120.0f };
const juce::Colour accent { 0xffff5cc6 };

juce::Image headerWith (const juce::String& title)
{
    return uitest::paintInto (340, 140, [&] (juce::Graphics& g) { lu::drawSectionHeader (g, headerArea, title, accent); });
}

bool isTitlePixel (juce::Colour c)
{
    return c.getRed() > 150 && c.getGreen() > 150 && c.getBlue() > 150;
}

bool isLampGlass (juce::Colour c)
{
    return uitest::channelDistance (c, accent.brighter (0.5f)) <= 2;
}

TEST (SectionHeader, WritesTheTitleInCapitals)
{
    EXPECT_TRUE (uitest::sameImage (headerWith ("output"), headerWith ("OUTPUT")));
    EXPECT_FALSE (uitest::sameImage (headerWith ("output"), headerWith ("OUTPUTS")));
}

// The lamp sits in the strip 14 pixels right of the title's end, lit at full level.
TEST (SectionHeader, PlacesTheLampFourteenPastTheTitle)
{
    const auto picture = headerWith ("output");
    const int row = 26; // the strip's middle, y + 16

    int lastTitleColumn = -1, firstLamp = -1, lastLamp = -1;

    for (int x = 0; x < picture.getWidth(); ++x)
    {
        const auto c = picture.getPixelAt (x, row);

        // Glass pixels are tested first, so bright lamp columns are never counted as title.
        if (isLampGlass (c))
        {
            firstLamp = firstLamp < 0 ? x : firstLamp;
            lastLamp = x;
        }
        else if (firstLamp < 0 && isTitlePixel (c))
        {
            lastTitleColumn = x;
        }
    }

    ASSERT_GE (lastTitleColumn, 34);
    ASSERT_GE (firstLamp, 0);

    // For example, lamp pixels 60 to 67 give a centre of 64. With the title's last column at 49,
    // its edge is 50, a gap of 14.
    const auto lampCentre = (float) (firstLamp + lastLamp + 1) / 2.0f;
    EXPECT_NEAR (lampCentre - (float) (lastTitleColumn + 1), 14.0f, 2.5f);
    EXPECT_NEAR ((float) (lastLamp - firstLamp + 1), 8.0f, 1.5f);
}

TEST (SectionHeader, StripIsTheHeaderColour)
{
    const auto picture = headerWith ("");
    EXPECT_EQ (picture.getPixelAt (200, 20).getARGB(), lu::FixedColours::headerStrip.getARGB());
}

} // namespace
