// The audio passes: delay lines, ring carrier, full-band or three-band processing with ring
// modulation and ducking, and the output with mix, gain, listen and bypass. Each pass keeps
// the state it changes in locals while it runs a chunk and stores it back at the end.
#include "processor/engine/SidechainEngine.h"

#include "processor/engine/AlwaysInline.h"
#include "processor/engine/InstructionSetDispatch.h"

#include "processor/engine/ThreeBandSplit.h"

#include <algorithm>
#include <cmath>

namespace
{
struct StereoPair
{
    float left, right;
};

/** The ring modulator of one band: its amount smoother and the tone low-pass of each
    channel.
*/
struct RingBand
{
    OnePoleSmoother amount;
    float tone[2];

    /** Modulates the pair and returns the band's ring amount for this sample. */
    QS_ALWAYS_INLINE float modulate (const EngineParams& params, int band, float toneCoefficient, float carrier, float curve,
                    StereoPair& pair) noexcept
    {
        const float target = (curve * params.ringEnv + (1.0f - params.ringEnv)) * params.ringDepth[band];
        const float m = amount.step (target);
        const bool toneFilter = params.ringToneFilters();

        const auto modulateOne = [&] (float y, float& toneState)
        {
            float w = y * carrier;

            if (toneFilter)
            {
                toneState += toneCoefficient * (w - toneState);
                w = toneState;
            }

            return y + m * (w - y);
        };

        pair.left = modulateOne (pair.left, tone[0]);
        pair.right = modulateOne (pair.right, tone[1]);
        return m;
    }
};

/** Ducks a pair of channels with a gain per sample in the stereo mode: both channels, only
    the mid signal or only the side signal. The output may be the input.
*/
QS_ALWAYS_INLINE void duck (const EngineParams& params, const float* gains, const float* inLeft, const float* inRight, float* left,
           float* right, int numSamples) noexcept
{
    const auto keep = [&]
    {
        std::copy_n (inLeft, numSamples, left);
        std::copy_n (inRight, numSamples, right);
    };

    if (!params.duckOn)
    {
        if (inLeft != left)
            keep();

        return;
    }

    switch (params.stereo)
    {
        case EngineParams::stereoBoth:
            for (int j = 0; j < numSamples; ++j)
            {
                const float l = inLeft[j], r = inRight[j];
                left[j] = gains[j] * l;
                right[j] = gains[j] * r;
            }
            break;

        case EngineParams::stereoMid:
            for (int j = 0; j < numSamples; ++j)
            {
                const float mid = (inLeft[j] + inRight[j]) * 0.5f;
                const float side = (inLeft[j] - inRight[j]) * 0.5f;
                left[j] = gains[j] * mid + side;
                right[j] = gains[j] * mid - side;
            }
            break;

        case EngineParams::stereoSide:
            for (int j = 0; j < numSamples; ++j)
            {
                const float mid = (inLeft[j] + inRight[j]) * 0.5f;
                const float side = (inLeft[j] - inRight[j]) * 0.5f;
                left[j] = mid + gains[j] * side;
                right[j] = mid - gains[j] * side;
            }
            break;

        default:
            if (inLeft != left)
                keep();
            break;
    }
}

bool processesBand (std::int32_t solo, int band) noexcept
{
    return solo == EngineParams::soloOff || solo == band;
}
} // namespace

//==============================================================================
void SidechainEngine::runDelayLines (const Block& block, float* const* channels, int offset, int numSamples) noexcept
{
    runOn (instructionSet, [&]() QS_PASS_BODY
    {
        if (currentDelay < 0)
        {
            currentDelay = block.delay;
        }
        else if (block.delay != currentDelay)
        {
            // Fade out whichever delay dominates the output right now.
            const bool firstHalfOfFade = 2 * crossfadeRemaining > crossfadeLength;
            previousDelay = firstHalfOfFade ? previousDelay : currentDelay;
            currentDelay = block.delay;
            crossfadeRemaining = crossfadeLength;
        }

        const float* inLeft = channels[0] + offset;
        const float* inRight = block.numChannels > 1 ? channels[1] + offset : nullptr;

        if (crossfadeRemaining == 0)
            runSteadyDelayLines (inLeft, inRight, numSamples);
        else
            runFadingDelayLines (inLeft, inRight, numSamples);
    });
}

/** The delay lines while a change of delay fades from the old read position to the new one. */
QS_ALWAYS_INLINE void SidechainEngine::runFadingDelayLines (const float* inLeft, const float* inRight, int numSamples) noexcept
{
    float* const lineL = delayL.data();
    float* const lineR = delayR.data();
    float* const lineSc = delaySc.data();
    const std::int32_t length = delayLength, current = currentDelay, previous = previousDelay;
    const float fadeLength = (float) crossfadeLength;
    std::int32_t write = writeIndex, fadeRemaining = crossfadeRemaining;
    const auto wrap = [length] (std::int32_t position)
    { return position < 0 ? position + length : position; };

    for (int j = 0; j < numSamples; ++j)
    {
        const std::int32_t r1 = wrap (write - current);
        std::int32_t r2 = r1;
        float t = 0.0f;

        if (fadeRemaining > 0)
        {
            r2 = wrap (write - previous);
            t = (float) fadeRemaining / fadeLength;
            --fadeRemaining;
        }

        // Each sample is written before it is read, so a delay of 0 passes it straight through.
        const auto writeAndRead = [&] (float* line, float x)
        {
            line[write] = x;
            return line[r1] + (line[r2] - line[r1]) * t;
        };

        chunk.delayedL[j] = writeAndRead (lineL, inLeft[j]);
        chunk.delayedR[j] = inRight != nullptr ? writeAndRead (lineR, inRight[j]) : chunk.delayedL[j];
        chunk.delayedSc[j] = writeAndRead (lineSc, chunk.sidechainMono[j]);

        if (++write == length)
            write = 0;
    }

    writeIndex = write;
    crossfadeRemaining = fadeRemaining;
}

/** The delay lines with no crossfade running: one read position, a fixed distance behind
    the write position. When the chunk and the delay fit in the line together, the whole chunk
    is written first and then read back, since no sample of the chunk can overwrite one that
    is still to be read; otherwise sample by sample. The read keeps the crossfade's arithmetic
    with a fraction of 0, x + (x - x) * 0, so that the result is the same in every case.
*/
QS_ALWAYS_INLINE void SidechainEngine::runSteadyDelayLines (const float* inLeft, const float* inRight, int numSamples) noexcept
{
    const std::int32_t length = delayLength;
    const std::int32_t read = writeIndex - currentDelay < 0 ? writeIndex - currentDelay + length : writeIndex - currentDelay;

    if (numSamples + currentDelay >= length)
    {
        runSteadyDelayLinesSampleBySample (inLeft, inRight, read, numSamples);
        return;
    }

    const auto copyIn = [&] (std::vector<float>& line, const float* input)
    {
        const int first = std::min (numSamples, length - writeIndex);
        std::copy_n (input, first, line.data() + writeIndex);
        std::copy_n (input + first, numSamples - first, line.data());
    };

    const auto copyOut = [&] (const std::vector<float>& line, float* output)
    {
        const int first = std::min (numSamples, length - read);
        std::copy_n (line.data() + read, first, output);
        std::copy_n (line.data(), numSamples - first, output + first);

        for (int j = 0; j < numSamples; ++j)
            output[j] = output[j] + (output[j] - output[j]) * 0.0f;
    };

    copyIn (delayL, inLeft);
    copyOut (delayL, chunk.delayedL);

    if (inRight != nullptr)
    {
        copyIn (delayR, inRight);
        copyOut (delayR, chunk.delayedR);
    }
    else
    {
        std::copy_n (chunk.delayedL, numSamples, chunk.delayedR);
    }

    copyIn (delaySc, chunk.sidechainMono);
    copyOut (delaySc, chunk.delayedSc);
    writeIndex = (writeIndex + numSamples) % length;
}

QS_ALWAYS_INLINE void SidechainEngine::runSteadyDelayLinesSampleBySample (const float* inLeft, const float* inRight, std::int32_t read,
                                                         int numSamples) noexcept
{
    float* const lineL = delayL.data();
    float* const lineR = delayR.data();
    float* const lineSc = delaySc.data();
    const std::int32_t length = delayLength;
    std::int32_t write = writeIndex;

    const auto writeAndRead = [&] (float* line, float x)
    {
        line[write] = x;
        const float y = line[read];
        return y + (y - y) * 0.0f;
    };

    for (int j = 0; j < numSamples; ++j)
    {
        chunk.delayedL[j] = writeAndRead (lineL, inLeft[j]);
        chunk.delayedR[j] = inRight != nullptr ? writeAndRead (lineR, inRight[j]) : chunk.delayedL[j];
        chunk.delayedSc[j] = writeAndRead (lineSc, chunk.sidechainMono[j]);

        if (++write == length)
            write = 0;

        if (++read == length)
            read = 0;
    }

    writeIndex = write;
}

//==============================================================================
/** The carrier of the ring modulator: the delayed sidechain normalised by its own recent peak
    (a 50 ms decay), rectified when the carrier is "SC Rectified", then blended between the
    bipolar carrier (ring modulation) and the unipolar one (amplitude modulation).
*/
struct SidechainEngine::RingCarrier
{
    const float bias;
    const bool rectified;

    /** The peak follower, the only part with state. */
    static float followPeak (float peak, float decay, float delayedSidechain) noexcept
    {
        const float magnitude = std::abs (delayedSidechain);
        return magnitude > peak ? magnitude : peak * decay;
    }

    float shape (float delayedSidechain, float peak) const noexcept
    {
        float c = std::clamp (delayedSidechain / std::max (0.02f, peak), -1.0f, 1.0f);

        if (rectified)
            c = 1.0f - std::abs (c);

        return (0.5f * c + 0.5f) * bias + (1.0f - bias) * c;
    }
};

/** The carrier of every sample of the chunk, from the delayed sidechain: the peaks first,
    sample by sample, then the shaping, which needs no state and so runs several samples at a
    time.
*/
void SidechainEngine::computeRingCarrier (const EngineParams& params, int numSamples) noexcept
{
    runOn (instructionSet, [&]() QS_PASS_BODY
    {
        const RingCarrier carrier{ params.ringBias, params.ringCarrier == EngineParams::carrierRectified };
        const float* delayed = chunk.delayedSc;
        float* out = chunk.carrier;
        const float decay = carrierPeakDecay;
        float peak = carrierPeak;

        for (int j = 0; j < numSamples; ++j)
            out[j] = peak = RingCarrier::followPeak (peak, decay, delayed[j]);

        carrierPeak = peak;

        for (int j = 0; j < numSamples; ++j)
            out[j] = carrier.shape (delayed[j], out[j]);
    });
}

/** The full band: ring modulation and then ducking of the delayed pair into the wet pair. */
void SidechainEngine::runFullBand (const Block& block, int numSamples) noexcept
{
    runOn (instructionSet, [&]() QS_PASS_BODY
    {
        const auto& params = block.params;
        const float* inLeft = chunk.delayedL;
        const float* inRight = chunk.delayedR;

        if (params.ringOn)
        {
            RingBand ring{ ringAmountSmoothers[0], { toneStates[0][0], toneStates[0][1] } };
            computeRingCarrier (params, numSamples);

            for (int j = 0; j < numSamples; ++j)
            {
                StereoPair pair{ inLeft[j], inRight[j] };
                chunk.ringAmount[j] = ring.modulate (params, 0, toneCoefficient, chunk.carrier[j], chunk.ringCurve[0][j], pair);
                chunk.wetL[j] = pair.left;
                chunk.wetR[j] = pair.right;
            }

            ringAmountSmoothers[0] = ring.amount;
            toneStates[0][0] = ring.tone[0];
            toneStates[0][1] = ring.tone[1];
            inLeft = chunk.wetL;
            inRight = chunk.wetR;
        }
        else
        {
            ringAmountSmoothers[0].value = 0.0f;
            std::fill_n (chunk.ringAmount, numSamples, 0.0f);
        }

        duck (params, chunk.bandGain[0], inLeft, inRight, chunk.wetL, chunk.wetR, numSamples);
    });
}

void SidechainEngine::runThreeBands (const Block& block, int numSamples) noexcept
{
    runOn (instructionSet, [&]() QS_PASS_BODY
    {
        splitBands (numSamples);

        const auto& params = block.params;
        bool processed[4] = { false };

        for (int band = 1; band < 4; ++band)
            processed[band] = processesBand (params.solo, band);

        // A band that is not processed adds nothing, and its ring state stays as it is.
        if (params.ringOn)
        {
            ringModulateBands (block, processed, numSamples);
        }
        else
        {
            for (int band = 1; band < 4; ++band)
                if (processed[band])
                    ringAmountSmoothers[band].value = 0.0f;

            std::fill_n (chunk.ringAmount, numSamples, 0.0f);
        }

        std::fill_n (chunk.wetL, numSamples, 0.0f);
        std::fill_n (chunk.wetR, numSamples, 0.0f);

        for (int band = 1; band < 4; ++band)
        {
            if (!processed[band])
                continue;

            auto& values = chunk.bands[band];
            duck (params, chunk.bandGain[band], values[0], values[1], values[0], values[1], numSamples);

            for (int j = 0; j < numSamples; ++j)
            {
                chunk.wetL[j] += values[0][j];
                chunk.wetR[j] += values[1][j];
            }
        }
    });
}

/** The three bands of both delayed channels, and their sums, the dry signal. */
QS_ALWAYS_INLINE void SidechainEngine::splitBands (int numSamples) noexcept
{
    auto& low = chunk.bands[1];
    auto& mid = chunk.bands[2];
    auto& high = chunk.bands[3];
    splitThreeBandsOn (instructionSet, { lowSplit[0], lowCompensation[0], highSplit[0] }, { lowSplit[1], lowCompensation[1], highSplit[1] },
                       chunk.delayedL, chunk.delayedR, { { low[0], low[1] }, { mid[0], mid[1] }, { high[0], high[1] } },
                       numSamples);

    float* dry[2] = { chunk.dryL, chunk.dryR };

    for (int channel = 0; channel < 2; ++channel)
        for (int j = 0; j < numSamples; ++j)
            dry[channel][j] = (low[channel][j] + mid[channel][j]) + high[channel][j];
}

//==============================================================================
void SidechainEngine::writeOutput (const Block& block, float* const* channels, int offset, int numSamples) noexcept
{
    runOn (instructionSet, [&]() QS_PASS_BODY
    {
        const auto& params = block.params;
        const float target = block.bypassTarget;
        auto bypass = bypassSmoother;
        int faded = 0;

        // A float step can stop one rounding short of its target and stay there for good, so the
        // fade snaps onto the target once a step no longer moves it; from then on every sample
        // takes the target as it is.
        for (; faded < numSamples && bypass.value != target; ++faded)
        {
            const float before = bypass.value;

            if (bypass.step (target) == before)
                bypass.value = target;

            chunk.processedShare[faded] = bypass.value;
        }

        std::fill (chunk.processedShare + faded, chunk.processedShare + numSamples, target);
        bypassSmoother = bypass;

        // Mix against the dry pair, then fade against the delayed input.
        const auto writeChannel = [&] (float* out, const float* wet, const float* dry, const float* delayed)
        {
            const float* share = chunk.processedShare;
            const float* listened = chunk.delayedSc;
            const float mix = params.mix;
            const float gain = block.outputGain;

            if (params.listen)
            {
                for (int j = 0; j < numSamples; ++j)
                    out[j] = delayed[j] + (listened[j] - delayed[j]) * share[j];
            }
            else
            {
                for (int j = 0; j < numSamples; ++j)
                {
                    const float y = (dry[j] + (wet[j] - dry[j]) * mix) * gain;
                    out[j] = delayed[j] + (y - delayed[j]) * share[j];
                }
            }
        };

        // The dry pair is the band sum in three-band mode, the delayed pair otherwise.
        const bool bandSums = params.multiband;
        writeChannel (channels[0] + offset, chunk.wetL, bandSums ? chunk.dryL : chunk.delayedL, chunk.delayedL);

        if (block.numChannels > 1)
            writeChannel (channels[1] + offset, chunk.wetR, bandSums ? chunk.dryR : chunk.delayedR, chunk.delayedR);
    });
}
