#pragma once

#include "processor/curves/CurveTable.h"
#include "processor/engine/SidechainEngine.h"
#include "tests/support/TestSeed.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <vector>

/** A prepared engine and the buffers to drive it: main stereo (or mono) input, sidechain,
    note offsets. The engine is large (curve tables, scope lanes), so it lives on the heap.
*/
struct EngineTestRig
{
    std::unique_ptr<SidechainEngine> engine = std::make_unique<SidechainEngine>();
    EngineParams params;
    TransportInfo transport;
    double sampleRate = 48000.0;
    int maxBlockSize = 512;

    explicit EngineTestRig (double rate = 48000.0, int maxBlock = 512)
    {
        prepare (rate, maxBlock);
    }

    void prepare (double rate, int maxBlock)
    {
        sampleRate = rate;
        maxBlockSize = maxBlock;
        engine->prepare (rate, maxBlock);
    }

    int samplesFromMs (double ms) const
    {
        return (int) std::lround (ms * 0.001 * sampleRate);
    }

    /** One block, in place. The sidechain may be empty (no sidechain channel), one channel or
        two. Offsets are relative to this block.
    */
    void processBlock (float* left, float* right, int numSamples,
                       const float* scLeft = nullptr, const float* scRight = nullptr,
                       const std::vector<int>& noteOffsets = {}, bool notesHeld = false)
    {
        float* channels[2] = { left, right };
        const float* sidechain[2] = { scLeft, scRight };
        const int numChannels = right != nullptr ? 2 : 1;
        const int numSc = scLeft == nullptr ? 0 : (scRight == nullptr ? 1 : 2);
        engine->process (channels, numChannels, sidechain, numSc, numSamples, params, transport,
                         noteOffsets.data(), (int) noteOffsets.size(), notesHeld);
    }

    /** Processes whole stereo signals in blocks of blockSize, advancing the transport's
        position while it plays. notesAt are absolute sample positions.
    */
    void run (std::vector<float>& left, std::vector<float>& right, int blockSize,
              const std::vector<float>& sidechain = {}, const std::vector<int>& notesAt = {},
              bool notesHeld = false)
    {
        const int total = (int) left.size();

        for (int start = 0; start < total; start += blockSize)
        {
            const int n = std::min (blockSize, total - start);
            std::vector<int> offsets;

            for (const int at : notesAt)
                if (at >= start && at < start + n)
                    offsets.push_back (at - start);

            const float* sc = sidechain.empty() ? nullptr : sidechain.data() + start;
            processBlock (left.data() + start, right.empty() ? nullptr : right.data() + start, n,
                          sc, nullptr, offsets, notesHeld);
            advanceTransport (n);
        }
    }

    void advanceTransport (int numSamples)
    {
        if (transport.isPlaying)
            transport.ppqPosition += numSamples * transport.bpm / 60.0 / sampleRate;
    }

    std::int32_t triggerCount() const { return engine->scope.triggerCount.load(); }

    void setCurve (int curveIndex, int slot, const Curve& points)
    {
        publishCurve (engine->tables[curveTableIndex (curveIndex, slot)], points);
    }

    /** The settings under which the output shows the duck gain directly: no delay, no
        smoothing, triggers from MIDI notes only.
    */
    void showGainDirectly()
    {
        params.source = EngineParams::sourceMidi;
        params.lookaheadSamples = 0;
        params.preDuckSamples = 0;
        params.smooth = 0.0f;
    }
};

inline Curve flatCurve (float y)
{
    return { { 0.0f, y, 0.0f }, { 1.0f, y, 0.0f } };
}

inline std::vector<float> constantSignal (int length, float value)
{
    return std::vector<float> ((size_t) length, value);
}

inline std::vector<float> rampSignal (int length)
{
    std::vector<float> ramp ((size_t) length);

    for (int i = 0; i < length; ++i)
        ramp[(size_t) i] = (float) i;

    return ramp;
}

inline std::vector<float> sineSignal (int length, double frequency, double sampleRate, float amplitude = 0.5f)
{
    std::vector<float> sine ((size_t) length);

    for (int i = 0; i < length; ++i)
        sine[(size_t) i] = amplitude * (float) std::sin (2.0 * 3.14159265358979323846 * frequency * i / sampleRate);

    return sine;
}

inline double rms (const std::vector<float>& signal, int from, int to)
{
    double sum = 0.0;

    for (int i = from; i < to; ++i)
        sum += (double) signal[(size_t) i] * signal[(size_t) i];

    return std::sqrt (sum / std::max (to - from, 1));
}
