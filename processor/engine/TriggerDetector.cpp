#include "processor/engine/TriggerDetector.h"

#include "processor/engine/AlwaysInline.h"
#include "processor/engine/InstructionSetDispatch.h"
#include "processor/engine/RoundHalfAway.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64)
    #include <emmintrin.h>
    #define QS_HAS_SSE2 1
#else
    #define QS_HAS_SSE2 0
#endif

namespace
{
constexpr float plus9Db = 2.818383f;
constexpr float plus5Db = 1.7782789f;
constexpr float rearmMargin = 1.00115f;
constexpr int passesBetweenResums = 64;

float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

/** Jumps up to a louder input, otherwise decays toward it. For a finite follower and input
    the decayed value never falls below the input, so the jump is the larger of the two: a
    maximum, which compiles without a branch (the comparison changes with every sample and a
    branch on it would be mispredicted). The result is finite, so the check for a follower
    that has run off is needed only where the input may be infinite.
*/
float follow (float follower, float finiteInput, float release) noexcept
{
    const float decayed = (follower - finiteInput) * release + finiteInput;
    return std::max (finiteInput, decayed);
}

/** One step of the detection high-pass, which Biquad::setButterworthHighPass made with
    b0 = b2 = h and b1 = -2h: b0 u serves for b2 u, and b1 u is -2 (b0 u) exactly, since the
    doubling is exact and b0 u of a widened float sample is never subnormal. Three
    multiplications instead of five, with the result of Biquad::process bit for bit.
*/
QS_ALWAYS_INLINE double highPassStep (Biquad& section, double u) noexcept
{
    const double p = section.b0 * u;
    const double y = p + section.s1;
    section.s1 = ((-p) - p - section.a1 * y) + section.s2;
    section.s2 = p - section.a2 * y;
    return y;
}

/** The mean square of a window from its sum. A window whose length is a power of two takes
    a multiplication by the exact reciprocal, which gives the quotient bit for bit (both round
    the same exact value once) and keeps the divider free for the square roots.
*/
struct WindowMean
{
    double length;
    double reciprocal;

    explicit WindowMean (std::int32_t windowLength) noexcept
        : length ((double) windowLength)
        , reciprocal (1.0 / length)
    {
    }
};

/** The RMS levels of two window sums, sqrt (max (sum / length, 0)) each: the same IEEE
    operations as one at a time, since division and square root round exactly.
*/
template <bool byReciprocal>
void rmsLevelPair (double first, double second, const WindowMean& mean, double* levels) noexcept
{
#if QS_HAS_SSE2
    const __m128d sums = _mm_set_pd (second, first);
    const __m128d quotients = byReciprocal ? _mm_mul_pd (sums, _mm_set1_pd (mean.reciprocal))
                                           : _mm_div_pd (sums, _mm_set1_pd (mean.length));
    // The zero first: a quotient that is not a number passes through, as in std::max.
    _mm_store_pd (levels, _mm_sqrt_pd (_mm_max_pd (_mm_setzero_pd(), quotients)));
#else
    levels[0] = std::sqrt (std::max (byReciprocal ? first * mean.reciprocal : first / mean.length, 0.0));
    levels[1] = std::sqrt (std::max (byReciprocal ? second * mean.reciprocal : second / mean.length, 0.0));
#endif
}
} // namespace

/** The values that change from sample to sample, held in locals while a stretch of samples
    runs so that they stay in registers.
*/
struct TriggerDetector::Running
{
    Biquad highPass;
    float peakFiltered, peakShaped, baseline;
    double rmsSum, sustainSum;
    std::int32_t rmsIndex, sustainIndex, resumCounter, holdCounter;
    bool armed, gate;
};

TriggerDetector::TriggerDetector() = default;

void TriggerDetector::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    const double scale = newSampleRate / 48000.0;

    rmsLength = std::max (roundHalfAway (2048.0 * scale), 16);
    baselineRise = 1.0f / (float) std::max (1000.0 * scale, 1.0);
    sustainLength = std::max (roundHalfAway (125.0 * scale), 8);
    rmsWindow.assign ((size_t) rmsLength, 0.0);
    sustainWindow.assign ((size_t) sustainLength, 0.0f);

    rmsIndex = sustainIndex = resumCounter = 0;
    rmsSum = sustainSum = 0.0;
    peakFiltered = peakShaped = baseline = 0.0f;
    highPass.resetState();
    holdCounter = 0;
    armed = true;
    gate = false;
    cachedHpf = -1.0f;
    derivedValuesValid = false;
}

void TriggerDetector::configure (const EngineParams& params) noexcept
{
    // Each derived value is worked out again only when its setting (or, after prepare, the
    // rate) has changed; the exponentials cost more than a block's worth of comparisons.
    const bool all = !derivedValuesValid;

    if (all || params.scGain != scGain)
        scGainLinear = (float) std::pow (10.0, params.scGain / 20.0);

    if (all || params.sens != sens)
    {
        // 200 samples at 48 kHz for full sensitivity, 20000 for none, scaled with the rate.
        release = (float) std::exp (-1.0 / (((1.0 - params.sens) * 19800.0 + 200.0) * sampleRate / 48000.0));
        sustainThreshold = 0.3f - 0.22f * params.sens;
    }

    if (all || params.hold != hold)
        holdSamples = roundHalfAway (params.hold * 0.001 * sampleRate);

    if (all || params.thresh != thresh)
        ratio = (float) std::pow (10.0, params.thresh / 20.0);

    derivedValuesValid = true;
    detMode = params.detMode;
    scGain = params.scGain;
    sens = params.sens;
    thresh = params.thresh;
    detHpf = params.detHpf;
    hold = params.hold;

    if (detHpf != cachedHpf)
    {
        highPass.setButterworthHighPass (detHpf, sampleRate);
        cachedHpf = detHpf;
    }
}

//==============================================================================
TriggerDetector::Running TriggerDetector::loadRunning() const noexcept
{
    return { highPass, peakFiltered, peakShaped, baseline, rmsSum, sustainSum,
             rmsIndex, sustainIndex, resumCounter, holdCounter, armed, gate };
}

void TriggerDetector::storeRunning (const Running& running) noexcept
{
    highPass.s1 = running.highPass.s1;
    highPass.s2 = running.highPass.s2;
    peakFiltered = running.peakFiltered;
    peakShaped = running.peakShaped;
    baseline = running.baseline;
    rmsSum = running.rmsSum;
    sustainSum = running.sustainSum;
    rmsIndex = running.rmsIndex;
    sustainIndex = running.sustainIndex;
    resumCounter = running.resumCounter;
    holdCounter = running.holdCounter;
    armed = running.armed;
    gate = running.gate;
}

void TriggerDetector::processBlock (const float* samples, int numSamples, bool* fired, bool* gateOpen) noexcept
{
    runOn (instructionSet, [&]() QS_PASS_BODY
    {
        auto running = loadRunning();
        const bool sustained = detMode == EngineParams::detectSustained;

        // The gain and its guard need no state, so they run ahead over a stretch of samples.
        constexpr int stretch = stretchLength;
        float gained[stretch];

        for (int start = 0; start < numSamples; start += stretch)
        {
            const int count = std::min (stretch, numSamples - start);

            for (int i = 0; i < count; ++i)
            {
                const float s = samples[start + i] * scGainLinear;
                gained[i] = std::abs (s) <= std::numeric_limits<float>::max() ? s : 0.0f;
            }

            if (sustained)
            {
                for (int i = 0; i < count; ++i)
                {
                    countDownHold (running);
                    fired[start + i] = processSustained (running, gained[i]);
                    gateOpen[start + i] = running.gate;
                }
            }
            else
            {
                processTransientStretch (running, gained, count, fired + start);
                std::fill_n (gateOpen + start, count, false);
            }
        }

        storeRunning (running);
    });
}

/** Transient mode over a stretch. A sample's way from input to decision is long (filter,
    two followers, the RMS window, a division and a square root, the baseline), longer than
    the processor can look ahead. So the decisions trail the shaping by a few samples in the
    same loop: each works on a level finished several samples earlier, and the two halves of
    the work overlap. They touch separate state, and each half keeps the sample order, so the
    result is that of running every sample to the end before the next. The levels need no
    state and are worked out a pair at a time, which halves the divisions and square roots.

    The state is copied into a local that nothing else can reach, so that it stays in
    registers: a round trip through memory would lengthen every chain from sample to sample.
*/
QS_ALWAYS_INLINE void TriggerDetector::processTransientStretch (Running& running, const float* gained, int count,
                                                                 bool* fired) noexcept
{
    // A window whose length is a power of two (2048 at 48 kHz, 4096 at 96 kHz) divides by a
    // multiplication.
    if ((rmsLength & (rmsLength - 1)) == 0)
        runTransientStretch<true> (running, gained, count, fired);
    else
        runTransientStretch<false> (running, gained, count, fired);
}

template <bool byReciprocal>
QS_ALWAYS_INLINE void TriggerDetector::runTransientStretch (Running& running, const float* gained, int count, bool* fired) noexcept
{
    // Far enough behind that a level's square root has long been worked out when its decision
    // needs it: each sample's path from input to decision then holds fewer places in the
    // processor's queues while it waits.
    constexpr int lag = 8;
    alignas (16) double levels[stretchLength + lag];
    const WindowMean mean (rmsLength);
    double evenSum = 0.0;
    auto local = running;

    // The +5 dB lift and its widening need no state either: worked out ahead, they leave the
    // sample's path through the loop.
    float lifted[stretchLength];
    double widened[stretchLength];

    for (int i = 0; i < count; ++i)
    {
        lifted[i] = gained[i] * plus5Db;
        widened[i] = (double) lifted[i];
    }

    for (int k = 0; k < count + lag; ++k)
    {
        const double sum = k < count ? feedTransient (local, gained[k], lifted[k], widened[k]) : 0.0;

        // From register to register: loading the pair across two fresh stores would stall.
        if (k % 2 == 0)
            evenSum = sum;
        else
            rmsLevelPair<byReciprocal> (evenSum, sum, mean, levels + k - 1);

        if (k >= lag)
            fired[k - lag] = decideTransient (local, levels[k - lag]);
    }

    running = local;
}

QS_ALWAYS_INLINE bool TriggerDetector::processSustained (Running& running, float s) noexcept
{
    const float v = finiteOrZero (std::abs (s * plus9Db));

    running.sustainSum += (double) v - (double) sustainWindow[(size_t) running.sustainIndex];
    sustainWindow[(size_t) running.sustainIndex] = v;

    if (++running.sustainIndex == sustainLength)
        running.sustainIndex = 0;

    const auto level = (float) (running.sustainSum / sustainLength);
    const bool wasOpen = running.gate;
    running.gate = level > sustainThreshold;
    return running.gate && !wasOpen;
}

/** The shaping and the RMS window of one Transient-mode sample s, given also lifted by 5 dB
    (s * plus5Db) and that widened to double; returns the window's new running sum.
*/
QS_ALWAYS_INLINE double TriggerDetector::feedTransient (Running& running, float s, float lifted, double widened) noexcept
{
    const double y = highPassStep (running.highPass, widened);
    const bool filterFinite = std::isfinite (y);

    // A filter that has run off to infinity would stay there; start it again from rest.
    if (!filterFinite)
        running.highPass.resetState();

    // A filter output beyond the float range follows as infinity, which resets the follower.
    const float e = filterFinite ? (float) std::abs (y) : 0.0f;
    running.peakFiltered = std::isfinite (e) ? follow (running.peakFiltered, e, release) : 0.0f;
    running.peakShaped = follow (running.peakShaped, finiteOrZero (std::abs (lifted * running.peakFiltered)), release);

    const float shaped = s * running.peakFiltered * running.peakShaped;
    pushRmsValue (running, finiteOrZero (shaped * shaped));
    return running.rmsSum;
}

/** The hold count-down and the decision of one Transient-mode sample from its RMS level:
    fires when the RMS level rises above the baseline by the threshold ratio, and re-arms.
*/
QS_ALWAYS_INLINE bool TriggerDetector::decideTransient (Running& running, double level) const noexcept
{
    countDownHold (running);

    const auto levelF = (float) level;

    // The baseline rises slowly toward a higher level and falls to a lower one at once. The
    // risen value lies between the two, so the rule is a minimum: no branch to mispredict.
    const float risen = running.baseline + (levelF - running.baseline) * baselineRise;
    running.baseline = std::min (levelF, risen);

    // Silence neither fires nor blocks the re-arm.
    const bool audible = level > (double) 1e-9f;
    const float a = audible ? levelF + 1e-9f : 1.0f;
    const float b = audible ? running.baseline + 1e-9f : 1.0f;
    running.gate = false;

    if (running.armed)
    {
        if (a > b * ratio && running.holdCounter == 0)
        {
            running.armed = false;
            running.holdCounter = holdSamples;
            return true;
        }

        return false;
    }

    running.armed = b * rearmMargin > a;
    return false;
}

QS_ALWAYS_INLINE void TriggerDetector::countDownHold (Running& running) noexcept
{
    if (running.holdCounter > 0)
        --running.holdCounter;
}

QS_ALWAYS_INLINE void TriggerDetector::pushRmsValue (Running& running, float q) noexcept
{
    running.rmsSum += (double) q - rmsWindow[(size_t) running.rmsIndex];
    rmsWindow[(size_t) running.rmsIndex] = (double) q;

    if (++running.rmsIndex == rmsLength)
        completeRmsPass (running);
}

void TriggerDetector::completeRmsPass (Running& running) noexcept
{
    running.rmsIndex = 0;

    // The running sum drifts; an exact re-sum now and then puts it back.
    if (++running.resumCounter == passesBetweenResums)
    {
        running.resumCounter = 0;
        double exact = 0.0;

        for (const double value : rmsWindow)
            exact += value;

        running.rmsSum = exact;
    }
}
