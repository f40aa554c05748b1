/*
 * Checks the pixels that LucellLookAndFeel paints for text buttons and popup menu items. A fixture
 * attaches the look and feel to an 80 by 30 TextButton and detaches it in TearDown. Parameterised
 * cases set the toggle state, clicking-toggles, the enabled state and the "quorp" and "colour"
 * properties, then render through uitest::paintComponent and sample single pixels or rows. Popup
 * menu cases skip the component and call drawPopupMenuItem straight onto an offscreen image made
 * by uitest::paintInto.
 */
#include "UiTestHelpers.h"

#include "ui/LucellLookAndFeel.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{

class ButtonLook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        button.setLookAndFeel (&lookAndFeel);
        // At 80 by 30, the face's middle is (40, 15), which ButtonFace samples, and x 20 to 59 is
        // the central band that the text scans read.
        button.setBounds (0, 0, 80, 30);
    }

    void TearDown() override { button.setLookAndFeel (nullptr); }

    lu::LucellLookAndFeel lookAndFeel;
    juce::TextButton button;
};

// Only switchButton changes the setup, by turning on clicking-toggles-state, so plain and tab
// differ here in name alone.
enum class Kind { plain, tab, switchButton };

// name becomes the test suffix, on is the toggle state, quorp sets the property of that name, and
// base is the ARGB value the face should pass near half-way down.
struct FaceCase
{
    const char* name;
    Kind kind;
    bool on;
    bool quorp;
    juce::uint32 base;
};

class ButtonFace : public ButtonLook, public ::testing::WithParamInterface<FaceCase> {};

TEST_P (ButtonFace, TakesItsBaseColour)
{
    const auto& c = GetParam();
    // Tabs keep a toggle state without click-toggling, which is how their selected state is set up
    // here.
    button.setClickingTogglesState (c.kind == Kind::switchButton);
    button.setToggleState (c.on, juce::dontSendNotification);
    // The property is added only when wanted, so the other cases test its absence rather than a
    // false value.
    if (c.quorp)
        button.getProperties().set ("quorp", true);

    const auto picture = uitest::paintComponent (button);

    // The face's vertical gradient passes close to the base half-way down.
    EXPECT_LE (uitest::channelDistance (picture.getPixelAt (40, 15), juce::Colour (c.base)), 14);
}

// The rows show that a switch that is on keeps the same base as an unselected button, with or
// without quorp, while a selected tab changes base and a selected tab with quorp takes a third
// one.
INSTANTIATE_TEST_SUITE_P (
    Kinds, ButtonFace,
    ::testing::Values (FaceCase { "Unselected", Kind::plain, false, false, 0xff2c3337 },
                       FaceCase { "UnselectedRingTab", Kind::tab, false, true, 0xff2c3337 },
                       FaceCase { "SelectedTab", Kind::tab, true, false, 0xff3a5bff },
                       FaceCase { "SelectedRingTab", Kind::tab, true, true, 0xffff3fa4 },
                       FaceCase { "SwitchOn", Kind::switchButton, true, false, 0xff2c3337 },
                       FaceCase { "SwitchOnWithQuorp", Kind::switchButton, true, true, 0xff2c3337 }),
    [] (const auto& info) { return std::string (info.param.name); });

// level is the expected blend weight between the accent's dark and bright shades for that switch
// state.
struct LampCase
{
    const char* name;
    bool on;
    bool enabled;
    bool hasColourProperty;
    float level;
};

class SwitchLamp : public ButtonLook, public ::testing::WithParamInterface<LampCase> {};

TEST_P (SwitchLamp, ShowsTheSwitchStateInItsColour)
{
    const auto& c = GetParam();
    // Every lamp case is a click-toggling switch.
    button.setClickingTogglesState (true);
    button.setToggleState (c.on, juce::dontSendNotification);
    button.setEnabled (c.enabled);
    // The colour is stored as an int64 of the ARGB value. Without it the expected accent falls
    // back to Palette::duck.
    if (c.hasColourProperty)
        button.getProperties().set ("colour", (juce::int64) lu::Palette::ring.getARGB());

    const auto picture = uitest::paintComponent (button);

    const auto accent = c.hasColourProperty ? lu::Palette::ring : lu::Palette::duck;
    // For example, OnButDisabled expects the pixel 40 % of the way from accent.darker (2.2) to
    // accent.brighter (0.5), while Off expects the dark shade itself.
    const auto expected = accent.darker (2.2f).interpolatedWith (accent.brighter (0.5f), c.level);
    EXPECT_LE (uitest::channelDistance (picture.getPixelAt (13, 14), expected), 1); // lamp at (14, 15)
}

// Off and OffAndDisabled both expect level 0, so disabling an off switch changes nothing.
// OnButDisabled dims to 0.4 instead of going dark.
INSTANTIATE_TEST_SUITE_P (
    States, SwitchLamp,
    ::testing::Values (LampCase { "Off", false, true, true, 0.0f }, LampCase { "On", true, true, true, 1.0f },
                       LampCase { "OnButDisabled", true, false, true, 0.4f },
                       LampCase { "OffAndDisabled", false, false, true, 0.0f },
                       LampCase { "WithoutColourUsesDuck", true, true, false, 1.0f }),
    [] (const auto& info) { return std::string (info.param.name); });

// The rows that hold bright text pixels.
juce::Range<int> textRows (const juce::Image& picture)
{
    // Starts empty, so the first bright row sets the range outright. Each later bright row is
    // unioned in, which also takes in any dark rows between.
    juce::Range<int> rows;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 20; x < 60; ++x)
            if (picture.getPixelAt (x, y).getBrightness() > 0.8f)
            {
                rows = rows.isEmpty() ? juce::Range<int> (y, y + 1) : rows.getUnionWith ({ y, y + 1 });
                // One bright pixel is enough to mark a row, so the scan moves on to the next row.
                break;
            }
    // Returns an empty range if no pixel in the band is brighter than 0.8.
    return rows;
}

// Paints the button up and then held down. The down face starts one row lower, row 29 goes from
// about 35 % shadow alpha to clear, and the text moves down exactly one row.
TEST_F (ButtonLook, PressedButtonSinksOnePixelAndLosesItsShadow)
{
    button.setButtonText ("XX");
    const auto up = uitest::paintComponent (button);
    button.setState (juce::Button::buttonDown);
    const auto down = uitest::paintComponent (button);

    EXPECT_EQ (up.getPixelAt (40, 2).getAlpha(), 255);   // face top
    EXPECT_EQ (down.getPixelAt (40, 2).getAlpha(), 0);
    EXPECT_EQ (down.getPixelAt (40, 3).getAlpha(), 255);

    EXPECT_NEAR (up.getPixelAt (40, 29).getAlpha(), 0.35 * 255, 2.0); // drop shadow below the face
    EXPECT_EQ (down.getPixelAt (40, 29).getAlpha(), 0);

    const auto upText = textRows (up);
    // Stops here if no text was found, so the shift check never runs on an empty range.
    ASSERT_FALSE (upText.isEmpty());
    // Adding 1 to a Range moves both ends, so the first and the last text rows must each move down
    // by one.
    EXPECT_EQ (textRows (down), upText + 1);
}

TEST_F (ButtonLook, DisabledTextIsDrawnAtFortyPercent)
{
    button.setButtonText ("XX");
    const auto enabled = uitest::paintComponent (button);
    button.setEnabled (false);
    const auto disabled = uitest::paintComponent (button);

    // Brightest pixel along row 15, the middle of the face, within the text band x 20 to 59.
    const auto brightest = [] (const juce::Image& picture)
    {
        float result = 0.0f;
        for (int x = 20; x < 60; ++x)
            result = juce::jmax (result, picture.getPixelAt (x, 15).getBrightness());
        return result;
    };

    EXPECT_GT (brightest (enabled), 0.9f);
    EXPECT_LT (brightest (disabled), 0.6f);
}

TEST (PopupMenuLook, SeparatorIsOneRowAtHalfHeightRoundedDown)
{
    lu::LucellLookAndFeel lookAndFeel;
    const auto picture = uitest::paintInto (200, 120, [&] (juce::Graphics& g)
    {
        // The area is 9 rows high from y 100, with isSeparator and isActive true and every other
        // flag false.
        lookAndFeel.drawPopupMenuItem (g, { 0, 100, 200, 9 }, true, true, false, false, false, "ignored", {}, nullptr, nullptr);
    });

    // The line covers only row 103 and is inset 6 pixels from each side of the 200-wide area,
    // covering x 6 to 193.
    EXPECT_EQ (picture.getPixelAt (6, 103).getARGB(), lu::Palette::grid.getARGB());
    EXPECT_EQ (picture.getPixelAt (193, 103).getARGB(), lu::Palette::grid.getARGB());
    EXPECT_EQ (picture.getPixelAt (5, 103).getAlpha(), 0);
    EXPECT_EQ (picture.getPixelAt (194, 103).getAlpha(), 0);
    // Every row above and below the separator stays fully clear, so nothing else is drawn for a
    // separator.
    EXPECT_EQ (uitest::maxAlphaIn (picture, { 0, 0, 200, 103 }), 0);
    EXPECT_EQ (uitest::maxAlphaIn (picture, { 0, 104, 200, 16 }), 0);
}

struct ItemCase
{
    const char* name;
    bool ticked, active;
    juce::Colour textColour;
};

class PopupMenuItemText : public ::testing::TestWithParam<ItemCase> {};

// A full block glyph has pixels wholly covered by the text colour.
TEST_P (PopupMenuItemText, IsDrawnInItsStateColour)
{
    const auto& c = GetParam();
    lu::LucellLookAndFeel lookAndFeel;
    const auto picture = uitest::paintInto (200, 24, [&] (juce::Graphics& g)
    {
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, c.active, false, c.ticked, false,
                                       juce::String::charToString (0x2588), {}, nullptr, nullptr);
    });

    // The block is the third character: 8 + two advances of about 6.4 put it at x 21 to 27.
    EXPECT_LE (uitest::channelDistance (picture.getPixelAt (24, 12), c.textColour), 2);
}

// Ticked items use duck at full strength whether active or not. Unticked items use the text colour
// at 0.9 when active and 0.4 when inactive.
INSTANTIATE_TEST_SUITE_P (
    States, PopupMenuItemText,
    ::testing::Values (ItemCase { "TickedInactiveKeepsFullDuck", true, false, lu::Palette::duck },
                       ItemCase { "TickedActive", true, true, lu::Palette::duck },
                       ItemCase { "Active", false, true, lu::Palette::text.withAlpha (0.9f) },
                       ItemCase { "Inactive", false, false, lu::Palette::text.withAlpha (0.4f) }),
    [] (const auto& info) { return std::string (info.param.name); });

} // namespace
