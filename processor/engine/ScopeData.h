#pragma once

#include <atomic>
#include <cstdint>

/** What the audio thread shows the editor: one bar of history in 4096 columns, the curve
    position, the gain reduction, the host transport and a hit counter.

    Single writer (the audio thread), readers on the message thread. The lanes and marks of a
    column are stored relaxed and then published by a release store of lastColumn, so a reader
    that loads lastColumn with acquire order sees that column complete. Never reset: the lanes
    keep the last bar drawn until the position passes each column again.
*/
struct ScopeData
{
    static constexpr int numColumns = 4096;

    std::atomic<float> outputLane[numColumns]{};
    std::atomic<float> sidechainLane[numColumns]{};
    std::atomic<float> gainLane[numColumns]{};
    std::atomic<float> ringLane[numColumns]{};
    std::atomic<bool> hitMarks[numColumns]{};
    std::atomic<std::int32_t> lastColumn{ 0 };
    std::atomic<float> curvePhase{ 1.0f };
    std::atomic<float> gainReductionDb{ 0.0f };
    std::atomic<bool> isPlaying{ false };
    std::atomic<double> ppqPosition{ 0.0 };
    std::atomic<double> bpm{ 120.0 };
    std::atomic<double> barStartPpq{ 0.0 };
    std::atomic<double> barLengthQuarters{ 4.0 };
    std::atomic<std::int32_t> timeSigDenominator{ 4 };
    std::atomic<std::int32_t> triggerCount{ 0 };
    std::atomic<bool> ppqValid{ false };
};
