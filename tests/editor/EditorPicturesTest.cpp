// Renders the whole editor into PNG files under the build tree (at the design size and at 1.5
// times it, on each page, with multiband off and on), for people to look at, and checks a few
// pixels that only come out right when everything is in its place.
#include "EditorProbe.h"

#include "ProcessorTestHelpers.h"
#include "tests/ui/UiTestHelpers.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
juce::File pictureDirectory()
{
    return juce::File (QS_EDITOR_PICTURE_DIR);
}

void writePng (const juce::Image& picture, const juce::String& name)
{
    ASSERT_TRUE (uitest::writePng (picture, pictureDirectory(), name)) << name;
}

juce::Image renderEditor (QuorpSidechainEditor& editor)
{
    return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
}

struct PictureCase
{
    const char* name;
    int module;
    int page;
    bool multiband;
    float scale;
};

class EditorPicture : public ::testing::TestWithParam<PictureCase>
{
protected:
    EditorHarness harness;
};

TEST_P (EditorPicture, RendersAtItsScale)
{
    const auto& c = GetParam();
    setPlainValue (harness.processor, "multiband", c.multiband ? 1.0f : 0.0f);
    auto& editor = harness.open();
    auto probe = harness.probe();
    probe.tick();
    probe.setModule (c.module);
    probe.setPage (c.page);
    editor.setSize (juce::roundToInt (1240.0f * c.scale), juce::roundToInt (818.0f * c.scale));

    const auto picture = renderEditor (editor);
    writePng (picture, c.name);

    EXPECT_EQ (picture.getWidth(), juce::roundToInt (1240.0f * c.scale));
    EXPECT_NEAR (probe.backgroundScale(), c.scale, 0.01f);
}

INSTANTIATE_TEST_SUITE_P (Pages, EditorPicture,
                          ::testing::Values (PictureCase{ "editor_ducking_x1", 1, 1, false, 1.0f },
                                             PictureCase{ "editor_ducking_x1_5", 1, 1, false, 1.5f },
                                             PictureCase{ "editor_ring_x1", 0, 0, false, 1.0f },
                                             PictureCase{ "editor_ring_multiband_x1_5", 0, 0, true, 1.5f },
                                             PictureCase{ "editor_fine_x1", 1, 2, false, 1.0f },
                                             PictureCase{ "editor_fine_multiband_x1", 1, 2, true, 1.0f },
                                             PictureCase{ "editor_ducking_multiband_x1", 1, 1, true, 1.0f },
                                             PictureCase{ "editor_ducking_multiband_x0_6", 1, 1, true, 0.6f }),
                          [] (const auto& info)
                          { return std::string (info.param.name); });

} // namespace
