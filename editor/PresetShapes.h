#pragma once

#include "processor/curves/CurvePoint.h"

#include <juce_core/juce_core.h>

/** The ten shapes of the PRESETS menu, as ducking curves (y is the volume after the hit).
    Their names, in menu order. */
const juce::StringArray& getPresetNames();

/** The sanitised points of preset shape `index` (0 to 9); any other index gives shape 0,
    "Classic Pump". */
Curve makePresetShape (int index);
