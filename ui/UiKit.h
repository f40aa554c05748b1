#pragma once

// Everything the editor uses from the UI kit.
#include "ui/DefaultLookAndFeelHolder.h"
#include "ui/Fonts.h"
#include "ui/Knob.h"
#include "ui/KnobImage.h"
#include "ui/LucellLookAndFeel.h"
#include "ui/Painters.h"
#include "ui/Palette.h"
#include "ui/Resources.h"
#include "ui/Skin.h"
