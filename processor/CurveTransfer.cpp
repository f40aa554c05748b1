#include "processor/QuorpSidechainProcessor.h"

#include "processor/CurvesVersion.h"
#include "processor/curves/CurveSanitising.h"

#include <algorithm>

// A MIDI sender replaces the full-band ducking curve A with 128 values at x = n / 127:
// channel 14 note 0 resets, channel 14 note 1 commits, channel 15 note n carries the high
// digit of point n (velocity - 1) and a following channel 16 note n the low digit, giving
// (high * 126 + low) / 15875.

namespace
{
constexpr int controlChannel = 14;
constexpr int highDigitChannel = 15;
constexpr int lowDigitChannel = 16;
constexpr int resetNote = 0;
constexpr int commitNote = 1;
constexpr int digitBase = 126;
constexpr float fullScale = 15875.0f;

float decodeTransferValue (int highDigit, int velocity) noexcept
{
    const auto k = highDigit * digitBase + velocity - 1;
    return std::clamp (static_cast<float> (k) / fullScale, 0.0f, 1.0f);
}
} // namespace

void QuorpSidechainProcessor::handleCurveTransferNote (int channel, int noteNumber, int velocity) noexcept
{
    if (channel == controlChannel)
    {
        if (noteNumber == resetNote)
        {
            transferValues.fill (-1.0f);
            transferHighDigits.fill (-1);
        }
        else if (noteNumber == commitNote)
        {
            const auto complete = std::all_of (transferValues.begin(), transferValues.end(),
                                               [] (float v)
                                               { return v >= 0.0f; });

            // A commit while the timer has not taken the previous one is dropped.
            if (complete && !pendingCurveReady.load (std::memory_order_acquire))
            {
                pendingCurve = transferValues;
                pendingCurveReady.store (true, std::memory_order_release);
            }
        }

        return;
    }

    if (noteNumber < 0 || noteNumber >= numTransferValues || velocity <= 0)
        return;

    const auto point = (size_t) noteNumber;

    if (channel == highDigitChannel)
    {
        transferHighDigits[point] = velocity - 1;
    }
    else if (channel == lowDigitChannel && transferHighDigits[point] >= 0)
    {
        transferValues[point] = decodeTransferValue (transferHighDigits[point], velocity);
    }
}

void QuorpSidechainProcessor::applyPendingCurveTransfer()
{
    if (!pendingCurveReady.load (std::memory_order_acquire))
        return;

    const auto values = pendingCurve;
    pendingCurveReady.store (false, std::memory_order_release);

    setCurve (0, 0, sanitiseCurve (thinTransferValues (values)));
    bumpCurvesVersion (apvts.state);
}

void QuorpSidechainProcessor::timerCallback()
{
    applyPendingCurveTransfer();
}
