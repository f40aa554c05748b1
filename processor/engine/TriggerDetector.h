#pragma once

#include "processor/engine/Biquad.h"
#include "processor/engine/CpuFeatures.h"
#include "processor/engine/EngineParams.h"

#include <cstdint>
#include <vector>

/** Finds hits in the sidechain mono signal, one sample at a time.

    Transient mode fires when the short-term RMS level of a shaped, high-passed copy of the
    signal rises above a slowly rising baseline by the threshold ratio, then waits for the
    level to settle back (and for the retrigger hold) before it can fire again. Sustained mode
    keeps a gate open while a short average of the rectified signal stays above a threshold
    and fires on each opening.

    Owned by the audio thread; prepare() sizes the windows, nothing allocates afterwards.
*/
class TriggerDetector
{
public:
    TriggerDetector();

    /** Sizes the windows for the rate and clears the running state. */
    void prepare (double newSampleRate);

    /** The instruction set the Transient mode runs on, which the processor must have; the
        widest unless told otherwise. Every set gives the same result.
    */
    void useInstructionSet (InstructionSet set) noexcept { instructionSet = set; }

    /** Takes the block's detection settings; call before the block's first sample. */
    void configure (const EngineParams& params) noexcept;

    /** Runs a stretch of samples: fired[i] tells whether a hit fires at sample i, gateOpen[i]
        whether the Sustained level is above the threshold after it (always false in
        Transient mode).
    */
    void processBlock (const float* samples, int numSamples, bool* fired, bool* gateOpen) noexcept;

    /** One sample; returns true when a hit fires at it. */
    bool processSample (float sample) noexcept
    {
        bool fired = false, gateOpen = false;
        processBlock (&sample, 1, &fired, &gateOpen);
        return fired;
    }

    bool isGateOpen() const noexcept { return gate; }

    // Read by tests and by the engine's preparation checks.
    int getRmsLength() const noexcept { return rmsLength; }
    int getSustainLength() const noexcept { return sustainLength; }
    float getBaselineRise() const noexcept { return baselineRise; }
    int getHoldSamples() const noexcept { return holdSamples; }
    double getRmsSum() const noexcept { return rmsSum; }
    float getBaseline() const noexcept { return baseline; }

private:
    struct Running;

    static constexpr int stretchLength = 64; // samples run through each pass together

    Running loadRunning() const noexcept;
    void storeRunning (const Running& running) noexcept;
    bool processSustained (Running& running, float s) noexcept;
    void processTransientStretch (Running& running, const float* gained, int count, bool* fired) noexcept;

    template <bool byReciprocal>
    void runTransientStretch (Running& running, const float* gained, int count, bool* fired) noexcept;
    double feedTransient (Running& running, float s, float lifted, double widened) noexcept;
    bool decideTransient (Running& running, double level) const noexcept;
    static void countDownHold (Running& running) noexcept;
    void pushRmsValue (Running& running, float q) noexcept;
    void completeRmsPass (Running& running) noexcept;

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
    std::vector<double> rmsWindow; // float values, kept widened for the running sum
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
    bool derivedValuesValid = false; // false until configured at the prepared rate
    InstructionSet instructionSet = widestInstructionSet();
};
