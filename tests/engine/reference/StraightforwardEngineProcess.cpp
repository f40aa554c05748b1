/*
 * Runs the engine one sample at a time. Per block it derives constants into a Block, picks up the
 * curve tables, resets unused band smoothers and records the transport for the scope. Per sample
 * it mixes the sidechain to mono and finds a trigger from the detector, MIDI note-ons or the tempo
 * grid. That trigger restarts a countdown and curve phase, which the duck gains read on the same
 * sample. The audio and sidechain then pass through a shared delay line, get ring modulated and
 * ducked whole or in three crossover bands, and are mixed, gained and bypass-faded. Each output
 * sample feeds per-column scope aggregates, and finishBlock() publishes the curve phase and gain
 * reduction.
 */
#include "StraightforwardEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr int numBands = 4;
constexpr int lastTableEntry = CurveTable::size - 1;

// Zero channels give silence. One channel is used as is. Two or more average the first two, which
// is why `sidechain` must hold two pointers.
float sidechainMono (const float* const* sidechain, int numSidechainChannels, int i) noexcept
{
    float mono = 0.0f;

    if (numSidechainChannels == 1)
        mono = sidechain[0][i];
    else if (numSidechainChannels >= 2)
        mono = (sidechain[0][i] + sidechain[1][i]) * 0.5f;

    // One bad sample from the host must not poison the detector or the ring carrier.
    return std::isfinite (mono) ? mono : 0.0f;
}

// A double position to a column; NaN and overflow land on the ends instead of being
// undefined when converted.
int toColumn (double column) noexcept
{
    // Negative positions also land on column 0.
    if (!(column >= 0.0))
        return 0;

    if (column >= (double) (ScopeData::numColumns - 1))
        return ScopeData::numColumns - 1;

    return (int) column;
}

// The result is never below 1, so the scope column division never divides by zero. For example, 4
// quarters at 120 bpm and 48 kHz is 4 × 60 / 120 × 48000 = 96000 samples.
std::int32_t toSamplesPerBar (double samples) noexcept
{
    if (!(samples >= 2.0))
        return 1;

    if (samples >= (double) std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();

    return (std::int32_t) samples;
}

bool processesBand (std::int32_t solo, int band) noexcept
{
    // With soloOff every band is processed. Otherwise only the soloed band is.
    return solo == EngineParams::soloOff || solo == band;
}
} // namespace

//==============================================================================
void StraightforwardEngine::process (float* const* channels, int numChannels,
                                     const float* const* sidechain, int numSidechainChannels,
                                     int numSamples,
                                     const EngineParams& params, const TransportInfo& transport,
                                     const int* noteOnOffsets, int numNoteOnOffsets, bool notesHeld) noexcept
{
    if (delayL.empty()) // not prepared: leave the audio as it is
        return;

    updateParameters (params);
    auto block = makeBlock (params, transport, numSidechainChannels, noteOnOffsets, numNoteOnOffsets, notesHeld);
    // makeBlock() does not take the channel count, so it is filled in here.
    block.numChannels = numChannels;

    if (firstBlock)
    {
        // The first block after prepare starts without a bypass crossfade.
        bypassSmoother.value = block.bypassTarget;
        firstBlock = false;
    }

    acquireTables (block);
    // Whichever mode is off has its smoothers pinned at 1 every block, so switching mode starts
    // the newly used bands from no ducking. Multiband pins band 0; full band pins bands 1 to 3.
    holdUnusedBandsAtUnity (params.multiband);
    storeTransport (transport, block);

    float* const left = channels[0];
    float* const right = numChannels > 1 ? channels[1] : nullptr;

    for (int i = 0; i < numSamples; ++i)
    {
        const float inLeft = left[i];
        // A mono input feeds its one channel to both sides of the stereo path.
        const float inRight = right != nullptr ? right[i] : inLeft;
        const float sc = sidechainMono (sidechain, numSidechainChannels, i);

        // The trigger is handled first, so this sample's duck gains already see the reset phase
        // and countdown. The ring carrier comes from the delayed sidechain, so it lines up with
        // the delayed audio.
        respondToTrigger (block, detectTrigger (block, sc, i));
        const float gain = updateDuckGains (block);
        const auto delayed = readDelayLines (block, inLeft, inRight, sc);
        const float carrier = ringCarrier (block, delayed.sidechain);

        StereoPair wet{ delayed.left, delayed.right };
        StereoPair dry{ delayed.left, delayed.right };
        // In multiband mode, dry is passed by value and then overwritten with the crossover sum.
        // The mix therefore compares against audio carrying the same phase shift as the wet bands.
        const float ringAmount = params.multiband
                                     ? processThreeBands (block, carrier, dry, wet, dry)
                                     : processFullBand (block, carrier, dry, wet);

        // Output: mix against the dry pair, then fade against the delayed input.
        // The fade snaps onto its target once a step no longer moves it.
        const float shareBefore = bypassSmoother.value;
        float processedShare = bypassSmoother.step (block.bypassTarget);

        if (processedShare == shareBefore)
            processedShare = bypassSmoother.value = block.bypassTarget;
        // At processedShare 0 the output is the delayed input. Bypass therefore keeps the same
        // latency as processing.
        const auto output = [&] (float wetSample, float drySample, float delayedSample)
        {
            const float y = params.listen ? delayed.sidechain
                                          : (drySample + (wetSample - drySample) * params.mix) * block.outputGain;
            return delayedSample + (y - delayedSample) * processedShare;
        };

        left[i] = output (wet.left, dry.left, delayed.left);

        if (right != nullptr)
            right[i] = output (wet.right, dry.right, delayed.right);

        // With ducking off, the scope records a gain of 1.
        accumulateScope (block, left[i], delayed.sidechain, params.duckOn ? gain : 1.0f, ringAmount);
    }

    finishBlock (block, numSamples);
}

//==============================================================================
StraightforwardEngine::Block StraightforwardEngine::makeBlock (const EngineParams& params, const TransportInfo& transport,
                                                               int numSidechainChannels, const int* noteOnOffsets,
                                                               int numNoteOnOffsets, bool notesHeld) noexcept
{
    Block block{ params };

    const auto source = params.source;
    block.detectionRuns = (source == EngineParams::sourceSidechain || source == EngineParams::sourceSidechainOrMidi)
                          && numSidechainChannels > 0;
    block.notesTrigger = source == EngineParams::sourceMidi || source == EngineParams::sourceSidechainOrMidi;
    block.gridRuns = source == EngineParams::sourceTempo && transport.isPlaying && transport.ppqValid;

    // A 250 ms curve at 48 kHz lasts 12000 samples, so phaseStep is 1/12000. sustainPosition is
    // 480/12000 = 0.04, the point 10 ms into the curve, capped at the curve's end.
    const double lengthSamples = std::max (params.curveLengthMs * 0.001 * sampleRate, 1.0);
    block.phaseStep = 1.0 / lengthSamples;
    block.sustainPosition = std::min (0.01 * sampleRate / lengthSamples, 1.0);
    block.outputGain = (float) std::pow (10.0, params.outGain / 20.0);
    block.bypassTarget = params.bypass ? 0.0f : 1.0f;
    // At 120 bpm and 48 kHz this is 2/48000, about 4.17e-5 quarters per sample.
    block.quartersPerSample = transport.bpm / 60.0 / sampleRate;
    block.ppqPosition = transport.ppqPosition;
    // Held notes keep the gate open only in sustained detection mode.
    block.heldGate = notesHeld && params.detMode == EngineParams::detectSustained;

    block.lookahead = params.lookaheadSamples;
    block.preDuck = params.preDuckSamples;
    // Lookahead and pre-duck are at most 10 ms each, which the line always holds; the clamp
    // only keeps a wrong caller from reading outside it.
    block.delay = std::clamp (params.lookaheadSamples + params.preDuckSamples, 0, delayLength - 1);

    block.noteOnOffsets = noteOnOffsets;
    // A null offset list counts as no note-ons, whatever count is passed.
    block.numNoteOnOffsets = noteOnOffsets != nullptr ? numNoteOnOffsets : 0;
    return block;
}

void StraightforwardEngine::acquireTables (Block& block) noexcept
{
    for (int band = 0; band < numBands; ++band)
    {
        // Curves 0 to 3 are the duck curves of the four bands, with slots 0 and 1 as the two
        // shapes that morph blends. Curves 4 to 7 are the ring envelopes.
        block.duckA[band] = acquireTable (tables[curveTableIndex (band, 0)]);
        block.duckB[band] = acquireTable (tables[curveTableIndex (band, 1)]);
    }

    for (int band = 0; band < numBands; ++band)
        block.ring[band] = acquireTable (tables[curveTableIndex (4 + band, 0)]);
}

void StraightforwardEngine::holdUnusedBandsAtUnity (bool multiband) noexcept
{
    const int first = multiband ? 0 : 1;
    const int last = multiband ? 0 : 3;

    for (int band = first; band <= last; ++band)
    {
        bandGainSmoothers[band].value = 1.0f;
        targetGains[band] = 1.0f;
    }
}

void StraightforwardEngine::storeTransport (const TransportInfo& transport, Block& block) noexcept
{
    scope.isPlaying = transport.isPlaying;
    scope.ppqValid = transport.isPlaying && transport.ppqValid;

    // While the position is invalid, the scope keeps the last valid position.
    if (transport.ppqValid)
        scope.ppqPosition = transport.ppqPosition;

    scope.bpm = transport.bpm;

    // The bar length floor of a quarter of a quarter note keeps both divisions by barLength
    // finite.
    const double barLength = std::max (transport.barLengthQuarters, 0.25);
    // Without a host bar start, the bar is found from the position. A position of 9.5 with a
    // 4-quarter bar gives a bar start of 8.
    scope.barStartPpq = transport.barStartValid ? transport.barStartPpq
                                                : std::floor (transport.ppqPosition / barLength) * barLength;
    scope.barLengthQuarters = barLength;

    block.barMode = transport.isPlaying && transport.ppqValid;

    if (block.barMode)
    {
        const double barStart = transport.barStartValid ? transport.barStartPpq : 0.0;
        // fmod keeps the sign of a position before the bar start, so the phase is wrapped into 0
        // to 1. Position 9.5 with bar start 8 and a 4-quarter bar gives 0.375.
        double barPhase = std::fmod (transport.ppqPosition - barStart, barLength) / barLength;

        if (barPhase < 0.0)
            barPhase += 1.0;

        block.barPhase = barPhase;
        block.barPhaseIncrement = block.quartersPerSample / barLength;
    }
    else
    {
        // When stopped, the scope sweeps by a sample count for one bar at the current tempo, with
        // the tempo floored at 1 bpm.
        block.samplesPerBar = toSamplesPerBar (barLength * 60.0 / std::max (transport.bpm, 1.0) * sampleRate);
    }
}

//==============================================================================
StraightforwardEngine::Trigger StraightforwardEngine::detectTrigger (Block& block, float sidechainMono, int sampleIndex) noexcept
{
    Trigger trigger;

    if (block.detectionRuns)
    {
        // The detector is stepped only while detection runs, so its envelopes and windows stay
        // frozen otherwise.
        trigger.fired = detector.processSample (sidechainMono);
        trigger.gate = detector.isGateOpen();
    }

    if (block.notesTrigger)
    {
        // Several note-ons at or before this sample give one trigger.
        if (block.noteIndex < block.numNoteOnOffsets && sampleIndex >= block.noteOnOffsets[block.noteIndex])
        {
            trigger.fired = true;

            while (block.noteIndex < block.numNoteOnOffsets && block.noteOnOffsets[block.noteIndex] <= sampleIndex)
                ++block.noteIndex;
        }

        // Held notes add to the sustain gate but never fire a trigger by themselves.
        trigger.gate = trigger.gate || block.heldGate;
    }

    if (block.gridRuns)
        trigger.fired = tempoGridFires (block, sampleIndex) || trigger.fired;
    else
        lastGridIndex = -1;

    return trigger;
}

bool StraightforwardEngine::tempoGridFires (const Block& block, int sampleIndex) noexcept
{
    const double rate = block.params.rateQuarters;
    const double position = block.ppqPosition + sampleIndex * block.quartersPerSample;
    // The small epsilon counts a position that rounding left a hair below a grid line as on that
    // line. With a rate of 1, a position of 3.9999999999 gives step 4.
    const double step = std::floor (position / rate + 1e-9);

    // A position or step the grid cannot count (a host sending nonsense) pauses the grid.
    if (!(std::abs (step) < 9.0e18))
    {
        lastGridIndex = -1;
        return false;
    }

    const auto k = (std::int64_t) step;

    if (k == lastGridIndex)
        return false;

    // After a pause only a step that has just begun fires; every later change of step fires.
    const bool fires = lastGridIndex != -1 || position - (double) k * rate < 2.0 * block.quartersPerSample;
    lastGridIndex = k;
    return fires;
}

void StraightforwardEngine::respondToTrigger (const Block& block, Trigger trigger) noexcept
{
    if (trigger.fired)
    {
        // The gains standing at the trigger are kept as the start of the lookahead ramp in
        // duckTarget().
        std::copy (std::begin (targetGains), std::end (targetGains), std::begin (keptGains));
        // The countdown equals the delay that makeBlock() gives the line, so the curve proper
        // starts when the triggering audio reaches the output. With lookahead 240 and pre-duck 96,
        // both are 336 samples.
        countdown = block.lookahead + block.preDuck;
        rampLength = block.lookahead;
        phase = 0.0;
        idle = false;
        hitPending = true;
        scope.triggerCount.fetch_add (1);
    }
    else if (countdown > 0)
    {
        --countdown;
    }
    else if (!idle)
    {
        // The phase advances only after the countdown has run out, and it stops at the curve's
        // end.
        phase = std::min (phase + block.phaseStep, 1.0);
    }

    // The hit is marked where it is heard in the delayed audio.
    if (hitPending && countdown == 0)
    {
        columnHit = true;
        hitPending = false;
    }

    // An open gate holds the curve at its sustain position.
    if (trigger.gate && !idle && countdown == 0)
        phase = std::min (block.sustainPosition, phase);
}

//==============================================================================
float StraightforwardEngine::readTable (const float* table) const noexcept
{
    // Reading is linear interpolation. A position of 10.25 blends entries 10 and 11 with weight
    // 0.25. The upper index is capped, so phase 1 reads the last entry alone.
    const auto pos = (float) (std::clamp (phase, 0.0, 1.0) * lastTableEntry);
    const auto i0 = (int) pos;
    const auto i1 = std::min (i0 + 1, lastTableEntry);
    const float f = pos - (float) i0;
    return table[i0] + (table[i1] - table[i0]) * f;
}

float StraightforwardEngine::duckTarget (const Block& block, int band) const noexcept
{
    if (idle)
        return 1.0f;

    const auto& params = block.params;
    const float a = readTable (block.duckA[band]);
    float y = a;

    // The second table is read only when it contributes.
    if (params.morph[band] > 0.0f)
    {
        const float b = readTable (block.duckB[band]);
        y = a + (b - a) * params.morph[band];
    }

    // Depth scales the dip. A curve value of 0.2 at depth 0.5 gives a gain of 0.6.
    float g = 1.0f - (1.0f - y) * params.depth[band];

    // Lookahead ramp from the gain that stood at the trigger to the curve's start.
    const std::int32_t beforePreDuck = countdown - block.preDuck;

    if (beforePreDuck > 0 && rampLength > 0)
    {
        // At the trigger, beforePreDuck equals rampLength, so t is 0 and the kept gain holds. With
        // lookahead 240, 120 samples later t is 0.5. Once only the pre-duck remains, the curve's
        // start value applies unblended, because the phase stays at 0 until the countdown ends.
        const float t = std::max (1.0f - (float) beforePreDuck / (float) rampLength, 0.0f);
        g = keptGains[band] + (g - keptGains[band]) * t;
    }

    return g;
}

float StraightforwardEngine::updateDuckGains (const Block& block) noexcept
{
    if (!block.params.multiband)
    {
        targetGains[0] = duckTarget (block, 0);
        return bandGainSmoothers[0].step (targetGains[0]);
    }

    // In multiband mode, band 0 is not updated. The value returned is the deepest of the three
    // smoothed band gains, which is what the scope shows.
    float least = 1.0f;

    for (int band = 1; band < numBands; ++band)
    {
        targetGains[band] = duckTarget (block, band);
        least = std::min (least, bandGainSmoothers[band].step (targetGains[band]));
    }

    return least;
}

//==============================================================================
StraightforwardEngine::DelayedSamples StraightforwardEngine::readDelayLines (const Block& block, float inLeft, float inRight,
                                                                             float sidechainMono) noexcept
{
    // On the first call the delay is taken without a crossfade.
    if (currentDelay < 0)
    {
        currentDelay = block.delay;
    }
    else if (block.delay != currentDelay)
    {
        // Fade out whichever delay dominates the output right now.
        const bool firstHalfOfFade = 2 * crossfadeRemaining > crossfadeLength;
        // t = remaining/length weights the previous read. While more than half the fade remains,
        // the previous delay still dominates and stays the one faded out. With a 480-sample fade
        // and 300 remaining, 600 > 480, so the old previous delay is kept.
        previousDelay = firstHalfOfFade ? previousDelay : currentDelay;
        currentDelay = block.delay;
        crossfadeRemaining = crossfadeLength;
    }

    const auto wrap = [this] (std::int32_t position)
    { return position < 0 ? position + delayLength : position; };
    const std::int32_t r1 = wrap (writeIndex - currentDelay);
    std::int32_t r2 = r1;
    float t = 0.0f;

    if (crossfadeRemaining > 0)
    {
        r2 = wrap (writeIndex - previousDelay);
        t = (float) crossfadeRemaining / (float) crossfadeLength;
        // t runs from 1, all previous delay, down toward 0 over the fade.
        --crossfadeRemaining;
    }

    const auto readFaded = [r1, r2, t] (const std::vector<float>& line)
    {
        return line[(size_t) r1] + (line[(size_t) r2] - line[(size_t) r1]) * t;
    };

    DelayedSamples delayed;
    // The sample is written before the read, so a delay of 0 returns this very sample with no
    // latency.
    delayL[(size_t) writeIndex] = inLeft;
    delayed.left = readFaded (delayL);

    if (block.numChannels > 1)
    {
        delayR[(size_t) writeIndex] = inRight;
        delayed.right = readFaded (delayR);
    }
    else
    {
        delayed.right = delayed.left;
    }

    delaySc[(size_t) writeIndex] = sidechainMono;

    if (++writeIndex == delayLength)
        writeIndex = 0;

    // The read indices were captured before writeIndex advanced, so the sidechain is read at the
    // same positions as the audio.
    delayed.sidechain = readFaded (delaySc);
    return delayed;
}

//==============================================================================
float StraightforwardEngine::ringCarrier (const Block& block, float delayedSidechain) noexcept
{
    const auto& params = block.params;

    // When the ring is off the peak tracker is not updated, so it resumes from its old value.
    if (!params.ringOn)
        return 0.0f;

    const float magnitude = std::abs (delayedSidechain);
    // The peak rises instantly and decays by a factor of 0.9995 per sample.
    carrierPeak = magnitude > carrierPeak ? magnitude : carrierPeak * carrierPeakDecay;

    // The sidechain normalised by its own recent peak.
    float c = std::clamp (delayedSidechain / std::max (0.02f, carrierPeak), -1.0f, 1.0f);

    if (params.ringCarrier == EngineParams::carrierRectified)
        c = 1.0f - std::abs (c);

    // ringBias blends the unipolar form, 0 to 1, with the bipolar one, −1 to 1. At bias 1, c = −1
    // gives 0; at bias 0 it gives −1.
    return (0.5f * c + 0.5f) * params.ringBias + (1.0f - params.ringBias) * c;
}

float StraightforwardEngine::ringModulate (const Block& block, int band, float carrier, StereoPair& pair) noexcept
{
    const auto& params = block.params;

    if (!params.ringOn)
    {
        // The smoother is held at 0 so that turning the ring on fades it in.
        ringAmountSmoothers[band].value = 0.0f;
        return 0.0f;
    }

    const float curve = (idle || countdown > 0) ? 0.0f : readTable (block.ring[band]);
    // With ringEnv 0 the depth applies constantly, and with ringEnv 1 it follows the curve. A
    // curve value of 0.5 at ringEnv 0.5 gives 0.75 × depth.
    const float target = (curve * params.ringEnv + (1.0f - params.ringEnv)) * params.ringDepth[band];
    const float amount = ringAmountSmoothers[band].step (target);
    const bool toneFilter = params.ringTone < 19999.0f;

    const auto modulate = [&] (float y, float& toneState)
    {
        float w = y * carrier;

        if (toneFilter)
        {
            // This is a one-pole low-pass on the modulated signal, with separate state per band
            // and channel. It is skipped when the tone is set to the top of the range.
            toneState += toneCoefficient * (w - toneState);
            w = toneState;
        }

        return y + amount * (w - y);
    };

    pair.left = modulate (pair.left, toneStates[band][0]);
    pair.right = modulate (pair.right, toneStates[band][1]);
    return amount;
}

void StraightforwardEngine::duck (const EngineParams& params, float gain, StereoPair& pair) noexcept
{
    if (!params.duckOn)
        return;

    const float mid = (pair.left + pair.right) * 0.5f;
    const float side = (pair.left - pair.right) * 0.5f;

    switch (params.stereo)
    {
        case EngineParams::stereoBoth:
            pair = { gain * pair.left, gain * pair.right };
            break;
        case EngineParams::stereoMid:
            // Only the mid is scaled and the side passes. With L = 1 and R = 0 at gain 0, the
            // output becomes (0.5, −0.5).
            pair = { gain * mid + side, gain * mid - side };
            break;
        case EngineParams::stereoSide:
            pair = { mid + gain * side, mid - gain * side };
            break;
        default:
            break;
    }
}

float StraightforwardEngine::processFullBand (const Block& block, float carrier, StereoPair delayed, StereoPair& wet) noexcept
{
    wet = delayed;
    const float amount = ringModulate (block, 0, carrier, wet);
    // The ring runs before the duck. The gain is the smoother value that updateDuckGains() has
    // already stepped for this sample.
    duck (block.params, bandGainSmoothers[0].value, wet);
    return amount;
}

float StraightforwardEngine::processThreeBands (const Block& block, float carrier, StereoPair delayed,
                                                StereoPair& wet, StereoPair& dry) noexcept
{
    // Entries 1 to 3 hold low, mid and high, matching the smoother and table indices, and entry 0
    // is unused. Both channels are split even for mono input, where they carry the same signal.
    StereoPair bands[numBands];
    const float inputs[2] = { delayed.left, delayed.right };
    float sums[2];

    for (int channel = 0; channel < 2; ++channel)
    {
        const float u = inputs[channel];
        const float lowPart = lowSplit[channel].lowPass (u);
        const float upperPart = lowSplit[channel].highPass (u);

        // The low band takes the same phase shift as the other two, so the three sum flat.
        const float low = lowCompensation[channel].lowPass (lowPart) + lowCompensation[channel].highPass (lowPart);
        const float mid = highSplit[channel].lowPass (upperPart);
        const float high = highSplit[channel].highPass (upperPart);

        (channel == 0 ? bands[1].left : bands[1].right) = low;
        (channel == 0 ? bands[2].left : bands[2].right) = mid;
        (channel == 0 ? bands[3].left : bands[3].right) = high;
        // The parentheses fix the order of the float additions.
        sums[channel] = (low + mid) + high;
    }

    dry = { sums[0], sums[1] };
    wet = { 0.0f, 0.0f };
    float largestAmount = 0.0f;

    for (int band = 1; band < numBands; ++band)
    {
        // A band skipped by solo is left out of wet and its ring smoother is not stepped, but dry
        // still holds all three bands.
        if (!processesBand (block.params.solo, band))
            continue;

        largestAmount = std::max (largestAmount, ringModulate (block, band, carrier, bands[band]));
        duck (block.params, bandGainSmoothers[band].value, bands[band]);
        wet.left += bands[band].left;
        wet.right += bands[band].right;
    }

    return largestAmount;
}

//==============================================================================
int StraightforwardEngine::nextScopeColumn (Block& block) noexcept
{
    if (block.barMode)
    {
        const int column = toColumn (block.barPhase * ScopeData::numColumns);
        block.barPhase += block.barPhaseIncrement;

        if (block.barPhase >= 1.0)
            block.barPhase -= 1.0;

        return column;
    }

    // The product is taken in 64 bits so a long bar cannot overflow. A counter at half of
    // samplesPerBar maps to numColumns / 2.
    const auto column = (std::int64_t) scopeSampleCounter * ScopeData::numColumns / block.samplesPerBar;

    if (++scopeSampleCounter >= block.samplesPerBar)
        scopeSampleCounter = 0;

    return (int) std::min<std::int64_t> (column, ScopeData::numColumns - 1);
}

void StraightforwardEngine::accumulateScope (Block& block, float output, float delayedSidechain, float gain,
                                             float ringAmount) noexcept
{
    const int column = nextScopeColumn (block);

    // Leaving a column publishes its aggregates, and the first sample after prepare has no column
    // to publish. The release store on lastColumn follows the relaxed lane stores, so a reader
    // that acquires lastColumn sees that column's values.
    if (column != openColumn && openColumn >= 0)
    {
        const auto relaxed = std::memory_order_relaxed;
        scope.outputLane[openColumn].store (columnPeakOutput, relaxed);
        scope.sidechainLane[openColumn].store (columnPeakSidechain, relaxed);
        scope.gainLane[openColumn].store (columnMinGain, relaxed);
        scope.ringLane[openColumn].store (columnMaxRing, relaxed);
        scope.hitMarks[openColumn].store (columnHit, relaxed);
        scope.lastColumn.store (openColumn, std::memory_order_release);

        columnPeakOutput = 0.0f;
        columnPeakSidechain = 0.0f;
        columnMinGain = 1.0f;
        columnMaxRing = 0.0f;
        columnHit = false;
    }

    // The aggregates were reset above, so the column just entered starts from this sample.
    openColumn = column;
    columnPeakOutput = std::max (std::abs (output), columnPeakOutput);
    columnPeakSidechain = std::max (std::abs (delayedSidechain), columnPeakSidechain);
    columnMinGain = std::min (gain, columnMinGain);
    columnMaxRing = std::max (ringAmount, columnMaxRing);
    block.leastGain = std::min (gain, block.leastGain);
}

void StraightforwardEngine::finishBlock (const Block& block, int numSamples) noexcept
{
    scope.curvePhase = idle ? 1.0f : (float) phase;

    const float leastGain = (block.params.duckOn && numSamples > 0) ? block.leastGain : 1.0f;
    // The floor at 0.0001 limits the display to −80 dB. A least gain of 0.5 shows about −6.02 dB,
    // and with ducking off or an empty block it shows 0 dB.
    scope.gainReductionDb = (float) (20.0 * std::log10 (std::max (0.0001, (double) leastGain)));
}
