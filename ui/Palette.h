#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace lu
{

/** The sixteen role colours of the current skin, shared by every editor in the process.
    Painters read them at paint time; only setSkin writes them. */
struct Palette
{
    static constexpr int numSlots = 16;

    static juce::Colour base;
    static juce::Colour panel;
    static juce::Colour grid;
    static juce::Colour inset;
    static juce::Colour screen;
    static juce::Colour background;
    static juce::Colour text;
    static juce::Colour textDim;
    static juce::Colour screenText;
    static juce::Colour duck;
    static juce::Colour bands;
    static juce::Colour trigger;
    static juce::Colour output;
    static juce::Colour bypass;
    static juce::Colour ring;
    static juce::Colour time;

    /** The colour held in a slot, 0 to 15 in the order above. */
    static juce::Colour& slot (int index);
};

/** Colours that stay the same in every skin. */
struct FixedColours
{
    static const juce::Colour panel;
    static const juce::Colour panelAlt;
    static const juce::Colour headerStrip;
    static const juce::Colour buttonFace;
    static const juce::Colour outline;
    static const juce::Colour brightText;
    static const juce::Colour buttonOn;
    static const juce::Colour comboFace;
    static const juce::Colour comboText;
};

using SkinRow = std::array<juce::uint32, Palette::numSlots>;

/** One row of ARGB values per skin, in slot order. No two entries share an RGB value, so an
    RGB value names at most one slot. */
inline constexpr std::array<SkinRow, 1> skinTable {{
    { 0xff060912, 0xff0b1020, 0xff2a3550, 0xff04070f, 0xff02040a, 0xff04060c, 0xffe6f3ff, 0xffbccbe0,
      0xffd8ffd8, 0xff5fd6ff, 0xffb08cff, 0xff45c8ff, 0xffff5cc6, 0xffff4b5c, 0xffff7be3, 0xffffb63b },
}};

} // namespace lu
