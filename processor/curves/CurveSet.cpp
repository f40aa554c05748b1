/*
 * Fills all sixteen curves with the default ducking curve A.
 */
#include "processor/curves/CurveSet.h"

#include "processor/curves/DefaultCurves.h"

CurveSet::CurveSet()
{
    for (auto& slots : lists)
        for (auto& curve : slots)
            curve = makeDefaultDuckCurveA();
}
