#include "UiTestHelpers.h"

#include "ui/Painters.h"

#include <gtest/gtest.h>

namespace
{

const juce::Colour lampColour { 0xffff5cc6 };
constexpr float lampSize = 20.0f;
const juce::Point<float> lampCentre { 40.0f, 40.0f };

juce::Image lampAt (float level)
{
    return uitest::paintInto (80, 80, [level] (juce::Graphics& g) { lu::drawLamp (g, lampCentre, lampSize, lampColour, level); });
}

struct LevelCase
{
    float level;
    bool halo;
};

class LampLevel : public ::testing::TestWithParam<LevelCase> {};

// Without the lamp artwork the lamp is a disc between the colour's dark and bright shades,
// with a halo out to 1.8 times its size only above 0.02.
TEST_P (LampLevel, LightsTheDiscAndTheHalo)
{
    const auto [level, halo] = GetParam();
    const auto picture = lampAt (level);

    const auto expectedGlass = lampColour.darker (2.2f).interpolatedWith (lampColour.brighter (0.5f), level);
    EXPECT_LE (uitest::channelDistance (picture.getPixelAt (40, 40), expectedGlass), 1);

    // Left of the disc and its shadow, inside the halo's reach.
    const auto haloAlpha = uitest::maxAlphaIn (picture, { 14, 38, 12, 4 });
    if (halo)
        EXPECT_GT (haloAlpha, 20);
    else
        EXPECT_EQ (haloAlpha, 0);
}

INSTANTIATE_TEST_SUITE_P (Levels, LampLevel,
                          ::testing::Values (LevelCase { 0.0f, false }, LevelCase { 0.015f, false }, LevelCase { 1.0f, true },
                                             LevelCase { 0.5f, true }));

TEST (Lamp, LevelIsClampedAndANonNumberIsUnlit)
{
    EXPECT_TRUE (uitest::sameImage (lampAt (7.0f), lampAt (1.0f)));
    EXPECT_TRUE (uitest::sameImage (lampAt (-1.0f), lampAt (0.0f)));
    EXPECT_TRUE (uitest::sameImage (lampAt (std::numeric_limits<float>::quiet_NaN()), lampAt (0.0f)));
}

TEST (LampImage, IsCachedPerRgbAndStateIgnoringAlpha)
{
    const auto& opaque = lu::getLampImage (lampColour, true);
    const auto& translucent = lu::getLampImage (lampColour.withAlpha (0.3f), true);
    const auto& off = lu::getLampImage (lampColour, false);

    EXPECT_EQ (&opaque, &translucent);
    EXPECT_NE (&opaque, &off);
    EXPECT_FALSE (opaque.isValid()); // the lamp artwork is not embedded in this build
}

// A synthetic lamp: grey glass (brightness 0.5) in the middle, a grey rim near the edge.
class LampTint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source = juce::Image (juce::Image::ARGB, 100, 100, true);
        source.clear (source.getBounds(), juce::Colour (0xcc808080u));
        source.setPixelAt (50, 50, juce::Colours::white);
    }

    juce::Image source;
};

TEST_F (LampTint, TintsTheGlassAndKeepsTheRim)
{
    const auto tinted = lu::tintLampPicture (source, lampColour, true);

    // Outside 74 % of the half width: the source pixel, untouched.
    EXPECT_EQ (tinted.getPixelAt (50, 2), source.getPixelAt (50, 2));
    EXPECT_EQ (tinted.getPixelAt (3, 3), source.getPixelAt (3, 3));

    // Inside 70 %: the colour's hue, the source's alpha.
    const auto glass = tinted.getPixelAt (40, 45);
    EXPECT_NEAR (glass.getHue(), lampColour.getHue(), 0.01f);
    EXPECT_EQ (glass.getAlpha(), 0xcc);

    // The brightest glass goes toward white.
    EXPECT_GT (tinted.getPixelAt (50, 50).getGreen(), 0xd0);
}

TEST_F (LampTint, UnlitGlassIsDarkerThanLitGlass)
{
    const auto lit = lu::tintLampPicture (source, lampColour, true).getPixelAt (40, 45);
    const auto unlit = lu::tintLampPicture (source, lampColour, false).getPixelAt (40, 45);

    EXPECT_LT (unlit.getBrightness(), 0.6f * lit.getBrightness());
}

} // namespace
