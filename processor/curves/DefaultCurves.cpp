/*
 * Builds the three default curves as fixed point lists; the ring default is curve A, sanitised
 * first and then inverted.
 */
#include "processor/curves/DefaultCurves.h"

#include "processor/curves/CurveSanitising.h"

Curve makeDefaultDuckCurveA()
{
    return { { 0.0f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.6f }, { 1.0f, 1.0f, 0.0f } };
}

Curve makeDefaultDuckCurveB()
{
    return { { 0.0f, 0.35f, 0.0f }, { 0.7f, 1.0f, 0.3f }, { 1.0f, 1.0f, 0.0f } };
}

Curve makeDefaultRingCurve()
{
    return invertCurve (sanitiseCurve (makeDefaultDuckCurveA()));
}
