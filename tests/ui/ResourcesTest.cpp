/*
 * Tests lu::findResource, loadImageResource and loadTypeface against the generated BinaryData.
 * Unknown, null and empty names give a null pointer with size 0, an invalid image and no typeface.
 * The two embedded fonts come back as the generated table's own bytes and load as typefaces of the
 * expected style. A name whose hash collides with a real one is refused by the kit even though
 * BinaryData accepts it.
 */
#include "ui/Resources.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

namespace
{

struct AbsentName
{
    const char* label;
    const char* name;
};

class AbsentResource : public ::testing::TestWithParam<AbsentName> {};

TEST_P (AbsentResource, YieldsNothing)
{
    const auto* name = GetParam().name;

    // Size starts non-zero so each check proves that a miss writes 0 rather than leaving the value
    // alone.
    int size = 1234;
    EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr);
    EXPECT_EQ (size, 0);

    size = 1234;
    EXPECT_EQ (lu::findResource (name, size), nullptr);
    EXPECT_EQ (size, 0);

    EXPECT_FALSE (lu::loadImageResource (name).isValid());
    EXPECT_EQ (lu::loadTypeface (name), nullptr);
}

// The product's artwork is not embedded in this build: its painters draw vector versions.
INSTANTIATE_TEST_SUITE_P (
    Names, AbsentResource,
    ::testing::Values (AbsentName { "Null", nullptr }, AbsentName { "Empty", "" },
                       AbsentName { "KnobSecondChoice", "knob_v2_png" },
                       AbsentName { "Background", "bg_sidechain_jpg" },
                       AbsentName { "Knob", "knob_sidechain_png" },
                       AbsentName { "LampOn", "lamp_on_sidechain_png" },
                       AbsentName { "LampOff", "lamp_off_sidechain_png" },
                       AbsentName { "Logo", "ploz_logo_sphere_svg" },
                       AbsentName { "FileNameInsteadOfResourceName", "JetBrainsMono-Bold.ttf" }),
    [] (const auto& info) { return std::string (info.param.label); });

struct FontResource
{
    const char* name;
    const char* style;
};

class EmbeddedFont : public ::testing::TestWithParam<FontResource> {};

TEST_P (EmbeddedFont, IsATrueTypeFileThatMakesItsTypeface)
{
    int size = 0;
    const auto* data = lu::findResource (GetParam().name, size);

    ASSERT_NE (data, nullptr);
    ASSERT_GT (size, 4);
    EXPECT_EQ (juce::ByteOrder::bigEndianInt (data), 0x00010000u); // TrueType outlines

    int generatedSize = 0;
    // The kit's lookup must hand back the very pointer and size the generated table gives, not a
    // copy.
    EXPECT_EQ (BinaryData::getNamedResource (GetParam().name, generatedSize), data);
    EXPECT_EQ (generatedSize, size);

    const auto typeface = lu::loadTypeface (GetParam().name);
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), "JetBrains Mono");
    EXPECT_EQ (typeface->getStyle(), GetParam().style);
}

INSTANTIATE_TEST_SUITE_P (Fonts, EmbeddedFont,
                          ::testing::Values (FontResource { "JetBrainsMonoBold_ttf", "Bold" },
                                             FontResource { "JetBrainsMonoMedium_ttf", "Medium" }),
                          [] (const auto& info) { return std::string (info.param.style); });

TEST (ResourceLookup, FontBytesDoNotDecodeAsAPicture)
{
    // Font bytes fed to the image loader give an invalid image rather than a picture.
    EXPECT_FALSE (lu::loadImageResource ("JetBrainsMonoBold_ttf").isValid());
}

// "JetBrainsMonoBold_tuG" has the same 31-based hash as "JetBrainsMonoBold_ttf" ('t' + 1 and
// 'f' - 31). The generated table matches by hash alone; the kit's lookup confirms the name.
TEST (ResourceLookup, ANameSharingAHashFindsNothing)
{
    const char* impostor = "JetBrainsMonoBold_tuG";

    int size = 0;
    // This first assertion guards the premise: if the generated table stops matching the impostor,
    // the rest of the test proves nothing.
    ASSERT_NE (BinaryData::getNamedResource (impostor, size), nullptr) << "the names no longer collide";

    size = 1234;
    EXPECT_EQ (lu::findResource (impostor, size), nullptr);
    EXPECT_EQ (size, 0);
    EXPECT_EQ (lu::loadTypeface (impostor), nullptr);
}

} // namespace
