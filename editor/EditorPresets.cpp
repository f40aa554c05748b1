// The two commands that write whole curves: a preset shape into the edited curve (or into the
// three band curves while LINK is on), and the copy of the edited ducking curve to its other
// slot. Both tell the host that the plug-in's state changed and redraw the curve view.
#include "editor/QuorpSidechainEditor.h"

#include "editor/PresetShapes.h"
#include "processor/QuorpSidechainProcessor.h"
#include "processor/curves/CurveSanitising.h"

void QuorpSidechainEditor::presetChosen()
{
    const auto id = presetBox.getSelectedId();

    if (id <= 0)
        return;

    const auto shape = makePresetShape (id - 1);
    const auto ringCurve = module == 0;
    const auto points = ringCurve ? invertCurve (shape) : shape;
    const auto targetSlot = ringCurve ? 0 : slot;
    const auto firstIndex = ringCurve ? 4 : 0;

    if (linkButton.getToggleState() && band != 0)
    {
        for (int linkedBand = 1; linkedBand <= 3; ++linkedBand)
            processorRef.setCurve (firstIndex + linkedBand, targetSlot, points);
    }
    else
    {
        processorRef.setCurve (firstIndex + band, targetSlot, points);
    }

    // Back to "PRESETS", so that picking the same shape again applies it again.
    presetBox.setSelectedId (0, juce::dontSendNotification);
    tellHostStateChanged();
    curveEditor.refresh();
}

void QuorpSidechainEditor::copyToOtherSlot()
{
    if (module != 1)
        return;

    processorRef.setCurve (band, 1 - slot, processorRef.curves[band][(size_t) slot]);
    tellHostStateChanged();
    curveEditor.refresh();
}
