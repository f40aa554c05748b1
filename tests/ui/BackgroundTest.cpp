/*
 * Checks the background picture from lu::renderBackground: its format and size, that it comes out
 * the same on every call, the editor colour in the corners, four screw heads, and a dark, even
 * centre. The fixture shares one 1240 by 818 picture between its tests, and the tiny-size cases
 * render their own.
 */
#include "UiTestHelpers.h"

#include "ui/Painters.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{

class VectorBackground : public ::testing::Test
{
protected:
    // Rendered once before a suite's first test, so every test of the suite, including the derived
    // Screw ones, reads the same picture.
    static void SetUpTestSuite() { picture = lu::renderBackground (1240, 818); }
    // Drops the shared picture when the suite ends, so it is not kept until the program exits.
    static void TearDownTestSuite() { picture = {}; }

    static juce::Image picture;
};

juce::Image VectorBackground::picture;

TEST_F (VectorBackground, IsAnRgbPictureOfTheRequestedSize)
{
    EXPECT_EQ (picture.getFormat(), juce::Image::RGB);
    EXPECT_EQ (picture.getWidth(), 1240);
    EXPECT_EQ (picture.getHeight(), 818);
}

TEST_F (VectorBackground, IsTheSameOnEveryCall)
{
    EXPECT_TRUE (uitest::sameImage (picture, lu::renderBackground (1240, 818)));
}

TEST_F (VectorBackground, CornersOutsideTheBoardShowTheEditorBackground)
{
    for (const auto corner : { juce::Point<int> (0, 0), juce::Point<int> (1239, 0), juce::Point<int> (0, 817),
                               juce::Point<int> (1239, 817) })
        EXPECT_EQ (picture.getPixelAt (corner.x, corner.y).getARGB(), lu::Palette::background.getARGB());
}

class Screw : public VectorBackground, public ::testing::WithParamInterface<juce::Point<int>> {};

// A screw head is a light metal disc of radius 8 on the dark board: bright inside, dark just
// outside it.
TEST_P (Screw, SitsAtItsCorner)
{
    const auto centre = GetParam();
    // This point is 5 px from the centre (3 across, 4 up), inside the radius of 8.
    const auto inside = picture.getPixelAt (centre.x + 3, centre.y - 4);
    // This point is about 12.6 px from the centre (12 across, 4 up), beyond the radius of 8 but
    // near enough to fall on the board.
    const auto outside = picture.getPixelAt (centre.x + 12, centre.y - 4);

    EXPECT_GT (inside.getPerceivedBrightness(), 0.45f);
    EXPECT_LT (outside.getPerceivedBrightness(), 0.2f);

    // The head is a neutral grey, not a coloured trace.
    EXPECT_LT (std::abs (inside.getRed() - inside.getBlue()), 32);
}

INSTANTIATE_TEST_SUITE_P (Corners, Screw,
                          ::testing::Values (juce::Point<int> (28, 28), juce::Point<int> (1212, 28),
                                             juce::Point<int> (28, 790), juce::Point<int> (1212, 790)));

TEST_F (VectorBackground, CentralFieldIsDarkAndEven)
{
    // No card is drawn wholly inside the central field, which is nearly opaque and dark.
    const juce::Rectangle<int> inner { 200, 200, 840, 418 };
    float darkest = 1.0f, brightest = 0.0f;

    // Sampling every 7th pixel both ways gives 120 columns by 60 rows, which is enough to find
    // bright spots without reading every pixel.
    for (int y = inner.getY(); y < inner.getBottom(); y += 7)
        for (int x = inner.getX(); x < inner.getRight(); x += 7)
        {
            const auto b = picture.getPixelAt (x, y).getPerceivedBrightness();
            darkest = juce::jmin (darkest, b);
            brightest = juce::jmax (brightest, b);
        }

    EXPECT_LT (brightest, 0.12f);
    EXPECT_LT (brightest - darkest, 0.06f);
}

struct TinySize
{
    int width, height, expectedWidth, expectedHeight;
};

class TinyBackground : public ::testing::TestWithParam<TinySize> {};

TEST_P (TinyBackground, BecomesAtLeastOnePixel)
{
    const auto c = GetParam();
    const auto tiny = lu::renderBackground (c.width, c.height);

    EXPECT_EQ (tiny.getWidth(), c.expectedWidth);
    EXPECT_EQ (tiny.getHeight(), c.expectedHeight);
}

// A zero or negative dimension is expected to become 1 (for example, -5 by 2 gives 1 by 2), and
// positive ones are expected to stay unchanged.
INSTANTIATE_TEST_SUITE_P (Sizes, TinyBackground,
                          ::testing::Values (TinySize { 0, 0, 1, 1 }, TinySize { 1, 50, 1, 50 }, TinySize { -5, 2, 1, 2 },
                                             TinySize { 40, 30, 40, 30 }));

} // namespace
