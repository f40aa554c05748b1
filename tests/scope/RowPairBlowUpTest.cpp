// The scope's own filter for blowing up its lane picture draws what the framework's medium-
// quality image drawing would, within rounding.
#include "editor/RowPairBlowUp.h"
#include "tests/ui/UiTestHelpers.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
struct StripCase
{
    const char* name;
    float scale;                      // physical pixels per component pixel
    juce::Rectangle<int> destination; // in component pixels
    int firstRow, numRows;
};

class RowPairFilter : public ::testing::TestWithParam<StripCase>
{
protected:
    // A small picture of random colours, as noisy as a lane picture gets.
    juce::Image makeSource()
    {
        juce::Image picture (juce::Image::RGB, 40, 7, false);
        std::mt19937 random (3);

        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                picture.setPixelAt (x, y, juce::Colour ((juce::uint32) random() | 0xff000000u));

        return picture;
    }

    juce::Image makeTarget (juce::Colour ground) const
    {
        juce::Image picture (juce::Image::RGB, 140, 40, false);
        picture.clear (picture.getBounds(), ground);
        return picture;
    }
};
} // namespace

TEST_P (RowPairFilter, DrawsWhatTheFrameworkDraws)
{
    const auto& c = GetParam();
    const auto source = makeSource();
    const auto ground = juce::Colour (0xff102030);

    auto expected = makeTarget (ground);
    {
        juce::Graphics g (expected);
        g.addTransform (juce::AffineTransform::scale (c.scale));
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
        g.drawImage (source, c.destination.getX(), c.destination.getY(), c.destination.getWidth(), c.destination.getHeight(), 0,
                     c.firstRow, source.getWidth(), c.numRows, false);
    }

    auto drawn = makeTarget (ground);
    {
        const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData out (drawn, juce::Image::BitmapData::readWrite);
        RowPairBlowUp().drawRows (in, c.firstRow, c.numRows, out, c.destination.toFloat() * c.scale);
    }

    int largest = 0;

    for (int y = 0; y < drawn.getHeight(); ++y)
        for (int x = 0; x < drawn.getWidth(); ++x)
            largest = juce::jmax (largest, uitest::channelDistance (drawn.getPixelAt (x, y), expected.getPixelAt (x, y)));

    EXPECT_LE (largest, 3);
}

INSTANTIATE_TEST_SUITE_P (Strips, RowPairFilter,
                          ::testing::Values (StripCase{ "twiceAsLarge", 1.0f, { 10, 4, 80, 5 }, 2, 2 },
                                             StripCase{ "lastSingleRow", 1.0f, { 10, 4, 80, 5 }, 6, 1 },
                                             StripCase{ "atOneAndThreeQuarters", 1.75f, { 3, 3, 70, 5 }, 0, 2 },
                                             StripCase{ "offTheLeftEdge", 1.75f, { -9, 2, 70, 5 }, 4, 2 },
                                             StripCase{ "atAnUnevenScale", 1.3f, { 7, 5, 80, 5 }, 1, 2 }),
                          [] (const auto& info)
                          { return std::string (info.param.name); });

// A strip leaves out the pixels the next one covers whole, but not those it reaches past it.
TEST (RowPairFilterHiding, LeavesOutOnlyTheHiddenPixels)
{
    juce::Image source (juce::Image::RGB, 10, 2, false);
    source.clear (source.getBounds(), juce::Colours::white);
    juce::Image target (juce::Image::RGB, 30, 10, false);
    target.clear (target.getBounds(), juce::Colours::black);

    {
        const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData out (target, juce::Image::BitmapData::readWrite);
        RowPairBlowUp().drawRows (in, 0, 2, out, { 0.0f, 0.0f, 20.0f, 6.0f }, { 5, 3, 30, 7 });
    }

    EXPECT_EQ (target.getPixelAt (2, 4), juce::Colours::white);  // left of the hidden part
    EXPECT_EQ (target.getPixelAt (10, 4), juce::Colours::black); // hidden
    EXPECT_EQ (target.getPixelAt (10, 1), juce::Colours::white); // above it
    EXPECT_EQ (target.getPixelAt (25, 1), juce::Colours::black); // right of the strip
}
