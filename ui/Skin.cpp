/*
 * Holds the process-wide skin index and copies skin table rows into the Palette. setSkin writes
 * each slot of the chosen row. syncSkinFromProperty reads the top-level component's "qpSkin"
 * property and, when it differs, calls setSkin and then re-applies the palette to the component's
 * look-and-feel. remapToCurrentSkin finds a colour's slot by its RGB in any row and returns that
 * slot's colour in the current skin.
 */
#include "ui/Skin.h"

#include "ui/LucellLookAndFeel.h"
#include "ui/Palette.h"

#include <optional>

namespace lu
{

namespace
{
    int currentSkin = 0;

    bool isSkinIndex (int index)
    {
        return index >= 0 && index < (int) skinTable.size();
    }

    std::optional<int> findSlotOfRgb (juce::uint32 opaqueArgb)
    {
        // Returns the first matching slot, scanning rows in order.
        for (const auto& row : skinTable)
            for (size_t slot = 0; slot < row.size(); ++slot)
                if (row[slot] == opaqueArgb)
                    return (int) slot;

        return std::nullopt;
    }
} // namespace

int getSkin()
{
    return currentSkin;
}

void setSkin (int index)
{
    if (! isSkinIndex (index))
        return;

    currentSkin = index;

    for (int slot = 0; slot < Palette::numSlots; ++slot)
        Palette::slot (slot) = juce::Colour (skinTable[(size_t) index][(size_t) slot]);
}

void syncSkinFromProperty (juce::Component& component)
{
    auto* top = component.getTopLevelComponent();
    const auto& skinProperty = top->getProperties()["qpSkin"];

    if (skinProperty.isVoid() || (int) skinProperty == currentSkin)
        return;

    setSkin ((int) skinProperty);

    // Only a LucellLookAndFeel keeps palette copies in colour ids, so any other look-and-feel is
    // left as it is.
    if (auto* lookAndFeel = dynamic_cast<LucellLookAndFeel*> (&component.getLookAndFeel()))
        lookAndFeel->applyPalette();
}

juce::Colour remapToCurrentSkin (juce::Colour colour)
{
    // Alpha is forced to ff so a translucent colour matches its opaque table entry: 0x805fd6ff
    // becomes 0xff5fd6ff, which is slot 9, and the original alpha is put back on return.
    const auto slot = findSlotOfRgb (colour.getARGB() | 0xff000000u);

    if (! slot.has_value())
        return colour;

    return juce::Colour (skinTable[(size_t) currentSkin][(size_t) *slot]).withAlpha (colour.getFloatAlpha());
}

} // namespace lu
