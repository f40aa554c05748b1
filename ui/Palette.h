#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace lu
{

inline constexpr int paletteSlotCount = 16;

using SkinRow = std::array<juce::uint32, paletteSlotCount>;

/** One row of ARGB values per skin, in slot order. No two entries share an RGB value, so an
    RGB value names at most one slot. */
inline constexpr std::array<SkinRow, 1> skinTable {{
    { 0xff060912, 0xff0b1020, 0xff2a3550, 0xff04070f, 0xff02040a, 0xff04060c, 0xffe6f3ff, 0xffbccbe0,
      0xffd8ffd8, 0xff5fd6ff, 0xffb08cff, 0xff45c8ff, 0xffff5cc6, 0xffff4b5c, 0xffff7be3, 0xffffb63b },
}};

// The colours are inline variables defined in this header: any file that includes it and keeps
// a colour in a static of its own sees it initialised first, whatever the link order.

/** The sixteen role colours of the current skin, shared by every editor in the process.
    Painters read them at paint time; only setSkin writes them. */
struct Palette
{
    static constexpr int numSlots = paletteSlotCount;

    static inline juce::Colour base       { skinTable[0][0] };
    static inline juce::Colour panel      { skinTable[0][1] };
    static inline juce::Colour grid       { skinTable[0][2] };
    static inline juce::Colour inset      { skinTable[0][3] };
    static inline juce::Colour screen     { skinTable[0][4] };
    static inline juce::Colour background { skinTable[0][5] };
    static inline juce::Colour text       { skinTable[0][6] };
    static inline juce::Colour textDim    { skinTable[0][7] };
    static inline juce::Colour screenText { skinTable[0][8] };
    static inline juce::Colour duck       { skinTable[0][9] };
    static inline juce::Colour bands      { skinTable[0][10] };
    static inline juce::Colour trigger    { skinTable[0][11] };
    static inline juce::Colour output     { skinTable[0][12] };
    static inline juce::Colour bypass     { skinTable[0][13] };
    static inline juce::Colour ring       { skinTable[0][14] };
    static inline juce::Colour time       { skinTable[0][15] };

    /** The colour held in a slot, 0 to 15 in the order above. */
    static juce::Colour& slot (int index);
};

/** Colours that stay the same in every skin. */
struct FixedColours
{
    static inline const juce::Colour panel       { 0xff121618 };
    static inline const juce::Colour panelAlt    { 0xff181d20 };
    static inline const juce::Colour headerStrip { 0xff07090a };
    static inline const juce::Colour buttonFace  { 0xff2c3337 };
    static inline const juce::Colour outline     { 0xff000000 };
    static inline const juce::Colour brightText  { 0xffeef1f5 };
    static inline const juce::Colour buttonOn    { 0xff3a5bff };
    static inline const juce::Colour comboFace   { 0xff9fae9c };
    static inline const juce::Colour comboText   { 0xff1c2619 };
};

} // namespace lu
