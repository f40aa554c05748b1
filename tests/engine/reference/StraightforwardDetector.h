#pragma once

#include "processor/engine/Biquad.h"
#include "processor/engine/EngineParams.h"

#include <cstdint>
#include <vector>

/** The trigger detector written plainly, kept as the model for the production detector. */
class StraightforwardDetector
{
public:
    StraightforwardDetector();

    /** Sizes the windows for the rate and clears the running state. */
    void prepare (double newSampleRate);

    /** Takes the block's detection settings; call before the block's first sample. */
    void configure (const EngineParams& params) noexcept;

    /** Returns true when a hit fires at this sample. */
    bool processSample (float sample) noexcept;

    bool isGateOpen() const noexcept { return gate; }

    // Read by tests and by the engine's preparation checks.
    int getRmsLength() const noexcept { return rmsLength; }
    int getSustainLength() const noexcept { return sustainLength; }
    float getBaselineRise() const noexcept { return baselineRise; }
    int getHoldSamples() const noexcept { return holdSamples; }

private:
    bool processSustained (float s) noexcept;
    bool processTransient (float s) noexcept;
    void pushRmsValue (float q) noexcept;
    static float follow (float follower, float input, float release) noexcept;

    // Copy of the detection fields of EngineParams, taken every block.
    std::int32_t detMode = EngineParams::detectTransient;
    float scGain = 0.0f;
    float sens = 1.0f;
    float thresh = 1.09f;
    float detHpf = 1000.0f;
    float hold = 50.0f;

    double sampleRate = 48000.0;
    Biquad highPass;
    float cachedHpf = -1.0f;
    float scGainLinear = 1.0f;
    float release = 0.99f;
    float sustainThreshold = 0.08f;
    float peakFiltered = 0.0f;
    float peakShaped = 0.0f;
    float baseline = 0.0f;
    float baselineRise = 0.001f;
    std::vector<float> rmsWindow;
    std::vector<float> sustainWindow;
    double rmsSum = 0.0;
    double sustainSum = 0.0;
    std::int32_t rmsLength = 2048, rmsIndex = 0;
    std::int32_t sustainLength = 125, sustainIndex = 0;
    std::int32_t resumCounter = 0;
    bool armed = true;
    bool gate = false;
    std::int32_t holdCounter = 0;
    std::int32_t holdSamples = 2400;
    float ratio = 1.1338f;
};
