/*
 * Tests the skin machinery around lu::Palette. remapToCurrentSkin maps colours that match a slot,
 * setSkin and getSkin switch skins and reload the shared static slots from skinTable, and
 * syncSkinFromProperty reads a qpSkin property from a component's window. LucellLookAndFeel takes
 * its colour IDs from the Palette. Tests that change the Palette derive from SkinRestore, so skin
 * 0 is back before the next test reads the slots.
 */
#include "ui/LucellLookAndFeel.h"
#include "ui/Palette.h"
#include "ui/Skin.h"

#include <gtest/gtest.h>

namespace
{

struct RemapCase
{
    const char* name;
    juce::Colour input;
    juce::Colour expected;
};

class RemapToCurrentSkin : public ::testing::TestWithParam<RemapCase> {};

TEST_P (RemapToCurrentSkin, MapsSlotColoursAndKeepsAlpha)
{
    const auto& c = GetParam();
    EXPECT_EQ (lu::remapToCurrentSkin (c.input).getARGB(), c.expected.getARGB());
}

// With skin 0 active, each remap is the identity. The cases check that alpha survives a match, and
// that colours of no slot, a near miss of a slot and a slot colour at zero alpha all pass through
// unchanged.
INSTANTIATE_TEST_SUITE_P (
    Colours, RemapToCurrentSkin,
    ::testing::Values (
        RemapCase { "DuckAtHalfAlpha", juce::Colour (0xff5fd6ff).withAlpha (0.5f), juce::Colour (0xff5fd6ff).withAlpha (0.5f) },
        RemapCase { "ColourOfNoSlot", juce::Colour (0xffff3fa4), juce::Colour (0xffff3fa4) },
        RemapCase { "SlotColourAtZeroAlpha", juce::Colour (0x00ffb63bu), juce::Colour (0x00ffb63bu) },
        RemapCase { "OpaqueBypass", juce::Colour (0xffff4b5c), juce::Colour (0xffff4b5c) },
        RemapCase { "NearMissOfASlot", juce::Colour (0xff5fd6fe), juce::Colour (0xff5fd6fe) }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (Palette, EverySlotOfSkinZeroMapsToItself)
{
    for (int slot = 0; slot < lu::Palette::numSlots; ++slot)
        EXPECT_EQ (lu::remapToCurrentSkin (lu::Palette::slot (slot)), lu::Palette::slot (slot)) << "slot " << slot;
}

// Masking off the alpha byte means two slots of one row may not share an RGB even at different
// alphas, so a colour's slot stays unambiguous.
TEST (Palette, SkinTableRowsNameEachRgbOnce)
{
    for (const auto& row : lu::skinTable)
        for (size_t i = 0; i < row.size(); ++i)
            for (size_t j = i + 1; j < row.size(); ++j)
                EXPECT_NE (row[i] & 0xffffffu, row[j] & 0xffffffu) << i << " and " << j;
}

class SkinRestore : public ::testing::Test
{
protected:
    void TearDown() override { lu::setSkin (0); }
};

TEST_F (SkinRestore, SetSkinZeroRestoresEverySlotExactly)
{
    // Spoiling two slots first shows that setSkin(0) reloads every slot from skinTable even though
    // skin 0 is already current.
    lu::Palette::duck = juce::Colours::red;
    lu::Palette::base = juce::Colours::green;

    lu::setSkin (0);

    for (int slot = 0; slot < lu::Palette::numSlots; ++slot)
        EXPECT_EQ (lu::Palette::slot (slot).getARGB(), lu::skinTable[0][(size_t) slot]) << "slot " << slot;
    EXPECT_EQ (lu::Palette::duck.getARGB(), 0xff5fd6ffu);
    EXPECT_EQ (lu::getSkin(), 0);
}

TEST_F (SkinRestore, SkinIndexOutsideTheTableIsIgnored)
{
    // Both indices fall outside skinTable, so neither call changes the skin or any slot.
    lu::setSkin (1);
    lu::setSkin (-3);

    EXPECT_EQ (lu::getSkin(), 0);
    EXPECT_EQ (lu::Palette::time.getARGB(), 0xffffb63bu);
}

struct SyncCase
{
    const char* name;
    juce::var qpSkinOnTop;
    bool childOfTop;
};

class SyncSkinFromProperty : public SkinRestore, public ::testing::WithParamInterface<SyncCase> {};

// A marker colour in a slot shows whether the Palette was reloaded.
TEST_P (SyncSkinFromProperty, LeavesThePaletteAloneWhenNothingIsToChange)
{
    const auto& c = GetParam();
    juce::Component top, child;
    top.addChildComponent (child);

    // A void var stands for a top window with no qpSkin property at all.
    if (! c.qpSkinOnTop.isVoid())
        top.getProperties().set ("qpSkin", c.qpSkinOnTop);

    const auto marker = juce::Colour (0xff123456);
    lu::Palette::grid = marker;

    // In each case grid must keep the marker, whether the property is missing, names skin 0 when
    // it is already current, or names an index the table lacks.
    lu::syncSkinFromProperty (c.childOfTop ? child : top);

    EXPECT_EQ (lu::Palette::grid, marker);
    EXPECT_EQ (lu::getSkin(), 0);
}

INSTANTIATE_TEST_SUITE_P (
    Windows, SyncSkinFromProperty,
    ::testing::Values (SyncCase { "HostWindowWithoutProperty", juce::var(), true },
                       SyncCase { "EditorAsTopLevelOnSkinZero", juce::var (0), false },
                       SyncCase { "ChildOfEditorOnSkinZero", juce::var (0), true },
                       SyncCase { "UnknownSkinIndex", juce::var (9), true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (LookAndFeelColourIds, FollowThePalette)
{
    lu::LucellLookAndFeel lookAndFeel;

    EXPECT_EQ (lookAndFeel.findColour (juce::TooltipWindow::outlineColourId), lu::Palette::duck.withAlpha (0.5f));
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::highlightedTextColourId), juce::Colours::white);
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId), lu::Palette::bands.withAlpha (0.3f));
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::backgroundColourId), lu::Palette::panel);
    EXPECT_EQ (lookAndFeel.findColour (juce::ComboBox::textColourId), lu::FixedColours::comboText);
    EXPECT_EQ (lookAndFeel.findColour (juce::ComboBox::arrowColourId), lu::Palette::duck);
}

} // namespace
