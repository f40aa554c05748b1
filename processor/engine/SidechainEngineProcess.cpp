/*
 * Runs one host block through the engine. After checking that the delay lines exist, it refreshes
 * the parameters, restarts non-finite state and builds a Block of per-block values: which triggers
 * run, the curve step, the delay and the bypass target. It then fetches the curve tables and
 * publishes the transport, and walks the audio in chunks. Each chunk runs the sidechain mix,
 * control, delay lines, band processing, output and scope in that order, since later passes read
 * chunk buffers that earlier ones fill. finishBlock runs once after the last chunk.
 */
#include "processor/engine/SidechainEngine.h"

#include "processor/engine/InstructionSetDispatch.h"

#include <algorithm>
#include <cmath>
#include <limits>

void SidechainEngine::process (float* const* channels, int numChannels,
                               const float* const* sidechain, int numSidechainChannels,
                               int numSamples,
                               const EngineParams& params, const TransportInfo& transport,
                               const int* noteOnOffsets, int numNoteOnOffsets, bool notesHeld) noexcept
{
    if (delayL.empty()) // not prepared: leave the audio as it is
        return;

    updateParameters (params);
    restartNonFiniteStates (params);
    auto block = makeBlock (params, transport, numSidechainChannels, noteOnOffsets, numNoteOnOffsets, notesHeld);
    // makeBlock does not take the channel count. The delay-line and output passes touch
    // channels[1] only when this is above one.
    block.numChannels = numChannels;

    if (firstBlock)
    {
        // The first block after prepare starts without a bypass crossfade.
        bypassSmoother.value = block.bypassTarget;
        firstBlock = false;
    }

    acquireTables (block);
    holdUnusedBandsAtUnity (params.multiband);
    storeTransport (transport, block);

    // A block of two and a half capacities gives two full chunks and a last one of half capacity;
    // the min keeps the last chunk inside the block.
    for (int offset = 0; offset < numSamples; offset += Chunk::capacity)
        processChunk (block, channels, sidechain, numSidechainChannels, offset,
                      std::min (Chunk::capacity, numSamples - offset));

    finishBlock (block, numSamples);
}

void SidechainEngine::processChunk (Block& block, float* const* channels, const float* const* sidechain,
                                    int numSidechainChannels, int offset, int numSamples) noexcept
{
    mixSidechain (sidechain, numSidechainChannels, offset, numSamples);
    runControl (block, offset, numSamples);
    runDelayLines (block, channels, offset, numSamples);

    if (block.params.multiband)
        runThreeBands (block, numSamples);
    else
        runFullBand (block, numSamples);

    writeOutput (block, channels, offset, numSamples);
    runScope (block, channels[0] + offset, numSamples);
}

void SidechainEngine::mixSidechain (const float* const* sidechain, int numSidechainChannels, int offset,
                                    int numSamples) noexcept
{
    runOn (instructionSet, [&]() QS_PASS_BODY
    {
        auto* mono = chunk.sidechainMono;

        // With no sidechain the mono buffer is zeroed, so the delay line and scope still get
        // defined silence.
        if (numSidechainChannels == 0)
        {
            std::fill_n (mono, numSamples, 0.0f);
            return;
        }

        // One bad sample from the host must not poison the detector or the ring carrier.
        const auto finiteOrZero = [] (float x)
        { return std::abs (x) <= std::numeric_limits<float>::max() ? x : 0.0f; };
        const float* first = sidechain[0] + offset;

        if (numSidechainChannels == 1)
        {
            for (int i = 0; i < numSamples; ++i)
                mono[i] = finiteOrZero (first[i]);
        }
        else
        {
            const float* second = sidechain[1] + offset;

            for (int i = 0; i < numSamples; ++i)
                mono[i] = finiteOrZero ((first[i] + second[i]) * 0.5f);
        }
    });
}

//==============================================================================
SidechainEngine::Block SidechainEngine::makeBlock (const EngineParams& params, const TransportInfo& transport,
                                                   int numSidechainChannels, const int* noteOnOffsets,
                                                   int numNoteOnOffsets, bool notesHeld) noexcept
{
    Block block (params);

    const auto source = params.source;
    // Detection needs a connected sidechain. With none, Sidechain-or-MIDI still triggers from
    // notes.
    block.detectionRuns = (source == EngineParams::sourceSidechain || source == EngineParams::sourceSidechainOrMidi)
                          && numSidechainChannels > 0;
    block.notesTrigger = source == EngineParams::sourceMidi || source == EngineParams::sourceSidechainOrMidi;
    block.gridRuns = source == EngineParams::sourceTempo && transport.isPlaying && transport.ppqValid;

    // At least one sample; written so that a length that is not a number (a host's tempo of
    // NaN in Sync mode) also gives one.
    const double lengthSamples = std::max (1.0, params.curveLengthMs * 0.001 * sampleRate);
    block.phaseStep = 1.0 / lengthSamples;
    // A 100 ms curve at 48 kHz is 4800 samples, so the sustain point is 480 / 4800 = 0.1 of the
    // curve. Curves shorter than 10 ms are capped at 1.
    block.sustainPosition = std::min (0.01 * sampleRate / lengthSamples, 1.0);
    block.outputGain = outputGain;
    block.bypassTarget = params.bypass ? 0.0f : 1.0f;
    block.quartersPerSample = transport.bpm / 60.0 / sampleRate;
    block.ppqPosition = transport.ppqPosition;
    block.heldGate = notesHeld && params.detMode == EngineParams::detectSustained;

    block.lookahead = params.lookaheadSamples;
    block.preDuck = params.preDuckSamples;
    // Lookahead and pre-duck are at most 10 ms each, which the line always holds; the clamp
    // only keeps a wrong caller from reading outside it.
    block.delay = std::clamp (params.lookaheadSamples + params.preDuckSamples, 0, delayLength - 1);

    block.noteOnOffsets = noteOnOffsets;
    // A null offset array counts as zero offsets, so later loops never index it.
    block.numNoteOnOffsets = noteOnOffsets != nullptr ? numNoteOnOffsets : 0;
    return block;
}

void SidechainEngine::acquireTables (Block& block) noexcept
{
    // Each of the four duck bands has two curve tables (indices 0 and 1). The ring curves follow
    // at table bands 4 to 7.
    for (int band = 0; band < 4; ++band)
    {
        block.duckA[band] = acquireTable (tables[curveTableIndex (band, 0)]);
        block.duckB[band] = acquireTable (tables[curveTableIndex (band, 1)]);
    }

    for (int band = 0; band < 4; ++band)
        block.ring[band] = acquireTable (tables[curveTableIndex (4 + band, 0)]);
}

void SidechainEngine::holdUnusedBandsAtUnity (bool multiband) noexcept
{
    // Full-band mode uses only band 0, so bands 1 to 3 are pinned at unity. Multiband mode uses
    // bands 1 to 3 and pins band 0, the range 0 to 0.
    const int first = multiband ? 0 : 1;
    const int last = multiband ? 0 : 3;

    for (int band = first; band <= last; ++band)
    {
        bandGainSmoothers[band].value = 1.0f;
        targetGains[band] = 1.0f;
    }
}
