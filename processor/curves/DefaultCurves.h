#pragma once

#include "processor/curves/CurvePoint.h"

/** Ducking curve A: full reduction at the trigger, a fast, flattening recovery to no
    reduction at half the length, then flat.
*/
Curve makeDefaultDuckCurveA();

/** Ducking curve B: a gentler duck that starts at 0.35 and recovers by 0.7 of the length. */
Curve makeDefaultDuckCurveB();

/** The default ring curve: the vertical mirror of ducking curve A. */
Curve makeDefaultRingCurve();
