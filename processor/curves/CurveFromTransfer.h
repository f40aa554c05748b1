#pragma once

#include "processor/curves/CurvePoint.h"

#include <array>

/** A curve sent over MIDI: 128 values at x = n / 127. */
constexpr int numTransferValues = 128;
using TransferValues = std::array<float, numTransferValues>;

/** Thins the 128 values into straight segments: an interior value is kept only where it lies
    more than 0.004 off the line from the last kept point to the next value, so a ramp becomes
    two points and a spike keeps its corners. Every bend is 0. The result is not yet sanitised.
*/
Curve thinTransferValues (const TransferValues& values);
