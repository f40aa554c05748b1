#pragma once

#include "processor/engine/CpuFeatures.h"
#include "processor/engine/Lr4Crossover.h"

/** The crossovers of one channel: at the low crossover into a low and an upper part, the low
    part through a compensation at the high crossover (so that it takes the same phase shift
    as the other two bands and the three sum flat), the upper part at the high crossover into
    mid and high.
*/
struct ChannelCrossovers
{
    Lr4Crossover& lowSplit;
    Lr4Crossover& lowCompensation;
    Lr4Crossover& highSplit;
};

/** Where the three bands of each channel go, channel 0 left and 1 right. */
struct ThreeBandOutputs
{
    float* low[2];
    float* mid[2];
    float* high[2];
};

/** Splits both channels over a run of samples. The result is exactly that of running each
    Lr4Crossover's lowPass and highPass sample by sample (low = compensation low-pass plus
    compensation high-pass, in float); the sections run side by side in SIMD registers, with
    the widest the processor has, which agree bit for bit since every lane does the same IEEE
    operations in the same order.
*/
void splitThreeBands (ChannelCrossovers left, ChannelCrossovers right, const float* inLeft, const float* inRight,
                      ThreeBandOutputs outputs, int numSamples) noexcept;

/** The split on the given instruction set, which the processor must have: for the engine,
    which may be told which to use, and for the tests that hold the paths to the same result.
*/
void splitThreeBandsOn (InstructionSet set, ChannelCrossovers left, ChannelCrossovers right, const float* inLeft,
                        const float* inRight, ThreeBandOutputs outputs, int numSamples) noexcept;
