/*
 * Implements a trigger detector that turns sidechain samples into hits. prepare() sizes the RMS
 * and sustain ring windows from the sample rate and clears every running value. configure() then
 * copies the block's settings and derives the linear gains, the release coefficient, the
 * thresholds and the hold length. processSample() applies the sidechain gain and sends each sample
 * down one of two paths. The sustained path fires when a short moving average opens a gate. The
 * transient path shapes a high-passed envelope into a running RMS level and fires when that level
 * climbs far enough above a slow baseline.
 */
#include "StraightforwardDetector.h"

#include "processor/engine/RoundHalfAway.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float plus9Db = 2.818383f;
constexpr float plus5Db = 1.7782789f;
constexpr float rearmMargin = 1.00115f;
// With the default 2048-sample window, the exact re-sum happens once every 64 × 2048 = 131072
// samples.
constexpr int passesBetweenResums = 64;

float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}
} // namespace

StraightforwardDetector::StraightforwardDetector() = default;

void StraightforwardDetector::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    const double scale = newSampleRate / 48000.0;

    // Every length scales from its 48 kHz value and has a floor. At 96 kHz rmsLength is 4096,
    // sustainLength is 250 and baselineRise is 1/2000. At 8 kHz they are 341, 21 and 0.006.
    rmsLength = std::max (roundHalfAway (2048.0 * scale), 16);
    baselineRise = 1.0f / (float) std::max (1000.0 * scale, 1.0);
    sustainLength = std::max (roundHalfAway (125.0 * scale), 8);
    rmsWindow.assign ((size_t) rmsLength, 0.0f);
    sustainWindow.assign ((size_t) sustainLength, 0.0f);

    rmsIndex = sustainIndex = resumCounter = 0;
    rmsSum = sustainSum = 0.0;
    peakFiltered = peakShaped = baseline = 0.0f;
    highPass.resetState();
    holdCounter = 0;
    armed = true;
    gate = false;
    // The value -1 matches no cutoff, so the next configure() always redesigns the filter for the
    // new rate.
    cachedHpf = -1.0f;
}

void StraightforwardDetector::configure (const EngineParams& params) noexcept
{
    detMode = params.detMode;
    scGain = params.scGain;
    sens = params.sens;
    thresh = params.thresh;
    detHpf = params.detHpf;
    hold = params.hold;

    // The filter is redesigned only when the cutoff changes, so an unchanged setting leaves its
    // state running across blocks.
    if (detHpf != cachedHpf)
    {
        highPass.setButterworthHighPass (detHpf, sampleRate);
        cachedHpf = detHpf;
    }

    scGainLinear = (float) std::pow (10.0, scGain / 20.0);
    // 200 samples at 48 kHz for full sensitivity, 20000 for none, scaled with the rate.
    release = (float) std::exp (-1.0 / (((1.0 - sens) * 19800.0 + 200.0) * sampleRate / 48000.0));
    // Full sensitivity gives a threshold of 0.08 and none gives 0.3.
    sustainThreshold = 0.3f - 0.22f * sens;
    // A 50 ms hold at 48 kHz is 2400 samples.
    holdSamples = roundHalfAway (hold * 0.001 * sampleRate);
    // The threshold is in dB, so 1.09 dB gives a ratio of about 1.1338.
    ratio = (float) std::pow (10.0, thresh / 20.0);
}

bool StraightforwardDetector::processSample (float sample) noexcept
{
    // The hold counts down on every sample whichever path runs. After a hit with holdSamples 2400,
    // the 2400th following call brings it to zero, and a new hit can fire from that call on.
    if (holdCounter > 0)
        --holdCounter;

    const float s = finiteOrZero (sample * scGainLinear);

    if (detMode == EngineParams::detectSustained)
        return processSustained (s);

    return processTransient (s);
}

bool StraightforwardDetector::processSustained (float s) noexcept
{
    const float v = finiteOrZero (std::abs (s * plus9Db));

    sustainSum += (double) v - (double) sustainWindow[(size_t) sustainIndex];
    sustainWindow[(size_t) sustainIndex] = v;

    if (++sustainIndex == sustainLength)
        sustainIndex = 0;

    // This is the mean of the rectified, boosted samples over the last sustainLength samples.
    const auto level = (float) (sustainSum / sustainLength);

    if (level > sustainThreshold)
    {
        // The path reports only the sample on which the gate opens. While the level stays above
        // the threshold, gate stays true but the return value is false.
        const bool risingEdge = !gate;
        gate = true;
        return risingEdge;
    }

    gate = false;
    return false;
}

float StraightforwardDetector::follow (float follower, float input, float releaseCoefficient) noexcept
{
    // The attack is instant, because a larger input replaces the follower at once. A smaller input
    // is approached exponentially: the result is input + (follower − input) × release.
    const float next = input > follower ? input : (follower - input) * releaseCoefficient + input;
    return finiteOrZero (next);
}

void StraightforwardDetector::pushRmsValue (float q) noexcept
{
    rmsSum += (double) q - (double) rmsWindow[(size_t) rmsIndex];
    rmsWindow[(size_t) rmsIndex] = q;

    if (++rmsIndex < rmsLength)
        return;

    rmsIndex = 0;

    // The running sum drifts; an exact re-sum now and then puts it back.
    if (++resumCounter == passesBetweenResums)
    {
        resumCounter = 0;
        double exact = 0.0;

        for (const float value : rmsWindow)
            exact += value;

        rmsSum = exact;
    }
}

bool StraightforwardDetector::processTransient (float s) noexcept
{
    const double y = highPass.process (s * plus5Db);

    // A filter that has run off to infinity would stay there; start it again from rest.
    if (!std::isfinite (y))
        highPass.resetState();

    const float e = std::isfinite (y) ? (float) std::abs (y) : 0.0f;
    peakFiltered = follow (peakFiltered, e, release);

    const float e2 = finiteOrZero (std::abs (plus5Db * s * peakFiltered));
    peakShaped = follow (peakShaped, e2, release);

    // The sample is weighted by both followers, so loud, sustained high-frequency content grows
    // the RMS term roughly cubically.
    const float shaped = s * peakFiltered * peakShaped;
    pushRmsValue (finiteOrZero (shaped * shaped));

    const double level = std::sqrt (std::max (rmsSum / rmsLength, 0.0));
    const auto levelF = (float) level;

    // The baseline falls to a lower level at once and climbs toward a higher one by a baselineRise
    // fraction per sample, so it follows the quiet floor.
    if (levelF > baseline)
        baseline += (levelF - baseline) * baselineRise;
    else
        baseline = levelF;

    // Silence neither fires nor blocks the re-arm.
    float a = 1.0f, b = 1.0f;

    if (level > (double) 1e-9f)
    {
        a = levelF + 1e-9f;
        b = baseline + 1e-9f;
    }

    gate = false;

    if (armed)
    {
        // A hit needs the level above baseline × ratio while armed and out of hold. It then
        // disarms until the level falls back to within about 0.115 % of the baseline.
        if (a > b * ratio && holdCounter == 0)
        {
            armed = false;
            holdCounter = holdSamples;
            return true;
        }

        return false;
    }

    if (b * rearmMargin > a)
        armed = true;

    return false;
}
