#include "editor/HeldKnobRebind.h"

#include <utility>

HeldKnobRebind::HeldKnobRebind (juce::Slider& sliderToWatch)
    : slider (sliderToWatch)
{
    // The slider calls this after all its listeners, so the attachment has ended its gesture
    // before the rebind replaces it.
    slider.onDragEnd = [this]
    { dragEnded(); };
}

HeldKnobRebind::~HeldKnobRebind()
{
    slider.onDragEnd = nullptr;
}

void HeldKnobRebind::run (std::function<void()> rebind)
{
    // A slider names the thumb it drags from the press until its drag has ended.
    if (slider.getThumbBeingDragged() >= 0)
    {
        pending = std::move (rebind);
        return;
    }

    pending = nullptr;
    rebind();
}

void HeldKnobRebind::dragEnded()
{
    if (const auto rebind = std::exchange (pending, nullptr))
        rebind();
}
