/*
 * Tests the font helpers. makeFont must hand back one shared typeface per weight, and the look and
 * feel must resolve fonts to that same pair. makeFontOn with no typeface falls back to the default
 * sans-serif, keeping the height and bold flag, and measureTextWidth must grow linearly with the
 * character count.
 */
#include "ui/Fonts.h"
#include "ui/LucellLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{

TEST (MakeFont, SharesOneTypefacePerWeight)
{
    const auto first = lu::makeFont (14.0f, true);
    const auto second = lu::makeFont (14.0f, true);

    ASSERT_NE (lu::getBoldTypeface(), nullptr);
    // Comparing raw typeface pointers checks identity, not equal contents. Two calls with the same
    // arguments must return the very same object, and the medium typeface must be a different
    // object from the bold one.
    EXPECT_EQ (first.getTypefacePtr().get(), second.getTypefacePtr().get());
    EXPECT_EQ (first.getTypefacePtr().get(), lu::getBoldTypeface().get());
    EXPECT_EQ (lu::makeFont (9.0f, false).getTypefacePtr().get(), lu::getMediumTypeface().get());
    EXPECT_NE (lu::getBoldTypeface().get(), lu::getMediumTypeface().get());
}

TEST (MakeFont, LookAndFeelHandsOutTheSameTypefaces)
{
    lu::LucellLookAndFeel lookAndFeel;

    // Only the bold flag on a plain juce::Font decides which of the two shared typefaces comes
    // back.
    EXPECT_EQ (lookAndFeel.getTypefaceForFont (juce::Font (12.0f, juce::Font::bold)).get(), lu::getBoldTypeface().get());
    EXPECT_EQ (lookAndFeel.getTypefaceForFont (juce::Font (12.0f)).get(), lu::getMediumTypeface().get());
}

struct FontCase
{
    float height;
    bool bold;
};

class MakeFontHeights : public ::testing::TestWithParam<FontCase> {};

TEST_P (MakeFontHeights, GivesJetBrainsMonoAtTheHeight)
{
    const auto [height, bold] = GetParam();
    const auto font = lu::makeFont (height, bold);

    EXPECT_FLOAT_EQ (font.getHeight(), height);
    EXPECT_EQ (font.getTypefaceName(), "JetBrains Mono");
    // Bold picks the Bold style and non-bold picks Medium. No case expects a regular style.
    EXPECT_EQ (font.getTypefaceStyle(), bold ? "Bold" : "Medium");
    EXPECT_EQ (font.isBold(), bold);
}

TEST_P (MakeFontHeights, FallsBackToTheDefaultSansSerifWithoutATypeface)
{
    const auto [height, bold] = GetParam();
    // Passing nullptr in place of a typeface takes the fallback path. The requested height and
    // bold flag must still come through.
    const auto font = lu::makeFontOn (nullptr, height, bold);

    EXPECT_FLOAT_EQ (font.getHeight(), height);
    EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_EQ (font.isBold(), bold);
}

// The fractional 12.5 checks that the height is passed on without rounding.
INSTANTIATE_TEST_SUITE_P (InUse, MakeFontHeights,
                          ::testing::Values (FontCase { 30.0f, true }, FontCase { 14.0f, true }, FontCase { 14.0f, false },
                                             FontCase { 12.5f, true }, FontCase { 11.0f, true }, FontCase { 13.0f, false }));

TEST (MeasureTextWidth, GrowsWithTheTextAndCountsSpaces)
{
    const auto font = lu::makeFont (14.0f, true);
    const auto one = lu::measureTextWidth (font, "M");

    EXPECT_GT (one, 0.0f);
    // Spaces count as a full advance, like any other character, and the empty string measures
    // exactly zero.
    EXPECT_NEAR (lu::measureTextWidth (font, "MMMM"), 4.0f * one, 0.01f); // a monospaced face
    EXPECT_NEAR (lu::measureTextWidth (font, "M  "), 3.0f * one, 0.01f);
    EXPECT_FLOAT_EQ (lu::measureTextWidth (font, ""), 0.0f);
}

} // namespace
