#include "EngineTestRig.h"

#include <gtest/gtest.h>

namespace
{
class EngineRobustness : public ::testing::TestWithParam<double>
{
};

EngineParams randomParams (std::mt19937& random, double sampleRate)
{
    const auto uniform = [&] (float low, float high)
    { return std::uniform_real_distribution<float> (low, high) (random); };
    const auto pick = [&] (int count)
    { return std::uniform_int_distribution<int> (0, count - 1) (random); };
    const auto samples = [&] (float ms)
    { return (std::int32_t) std::lround (ms * 0.001 * sampleRate); };

    EngineParams p;
    p.bypass = pick (8) == 0;
    p.source = pick (4);
    p.detMode = pick (2);
    p.scGain = uniform (-24.0f, 24.0f);
    p.sens = uniform (0.0f, 1.0f);
    p.thresh = uniform (0.1f, 12.0f);
    p.detHpf = uniform (20.0f, 5000.0f);
    p.hold = uniform (5.0f, 500.0f);
    p.curveLengthMs = uniform (10.0f, 4000.0f);
    p.rateQuarters = 4.0 / (1 << pick (6));
    p.multiband = pick (2) == 0;
    p.xLow = uniform (30.0f, 3000.0f);
    p.xHigh = uniform (1000.0f, 16000.0f);

    for (int band = 0; band < 4; ++band)
    {
        p.depth[band] = uniform (0.0f, 1.0f);
        p.morph[band] = uniform (0.0f, 1.0f);
        p.ringDepth[band] = uniform (0.0f, 1.0f);
    }

    p.lookaheadSamples = samples (uniform (0.0f, 10.0f));
    p.preDuckSamples = samples (uniform (0.0f, 10.0f));
    p.smooth = pick (4) == 0 ? 0.0f : uniform (0.0f, 20.0f);
    p.stereo = pick (3);
    p.mix = uniform (0.0f, 1.0f);
    p.outGain = uniform (-24.0f, 24.0f);
    p.solo = pick (4);
    p.listen = pick (10) == 0;
    p.duckOn = pick (5) != 0;
    p.ringOn = pick (2) == 0;
    p.ringCarrier = pick (2);
    p.ringEnv = uniform (0.0f, 1.0f);
    p.ringBias = uniform (0.0f, 1.0f);
    p.ringTone = pick (2) == 0 ? 20000.0f : uniform (200.0f, 20000.0f);
    return p;
}

bool isFiniteAndBounded (float x)
{
    return std::isfinite (x) && std::abs (x) < 1000.0f;
}
} // namespace

// Every rate, every block size from 0 to the largest prepared one, changing every block,
// random parameters every few blocks, loud noise with clicks on main and sidechain.
TEST_P (EngineRobustness, OutputStaysFiniteForFiniteInput)
{
    const double rate = GetParam();
    const auto seed = engineTestSeed();
    std::mt19937 random (seed);
    constexpr int maxBlock = 1024;
    EngineTestRig rig (rate, maxBlock);
    rig.transport.isPlaying = true;
    rig.transport.ppqValid = true;

    std::normal_distribution<float> noise (0.0f, 0.5f);
    std::vector<float> left (maxBlock), right (maxBlock), scLeft (maxBlock), scRight (maxBlock);
    const std::vector<int> specialSizes{ 0, 1, 2, 3, 7, 511, maxBlock - 1, maxBlock };
    int processed = 0;

    for (int block = 0; processed < (int) rate * 3; ++block)
    {
        if (block % 7 == 0)
            rig.params = randomParams (random, rate);

        const int size = block % 3 == 0 ? specialSizes[(size_t) block % specialSizes.size()]
                                        : std::uniform_int_distribution<int> (0, maxBlock) (random);

        for (int i = 0; i < size; ++i)
        {
            const bool click = std::uniform_int_distribution<int> (0, 3000) (random) == 0;
            left[(size_t) i] = click ? 1.0f : noise (random);
            right[(size_t) i] = noise (random);
            scLeft[(size_t) i] = click ? -1.0f : noise (random) * 0.1f;
            scRight[(size_t) i] = noise (random) * 0.1f;
        }

        std::vector<int> notes;

        for (int n = std::uniform_int_distribution<int> (0, 3) (random); n > 0 && size > 0; --n)
            notes.push_back (std::uniform_int_distribution<int> (0, size - 1) (random));

        std::sort (notes.begin(), notes.end());
        const bool stereoSidechain = block % 2 == 0;
        const bool monoMain = block % 11 == 5;
        rig.processBlock (left.data(), monoMain ? nullptr : right.data(), size,
                          block % 13 == 3 ? nullptr : scLeft.data(), stereoSidechain ? scRight.data() : nullptr,
                          notes, block % 5 == 0);
        rig.advanceTransport (size);

        for (int i = 0; i < size; ++i)
        {
            ASSERT_TRUE (isFiniteAndBounded (left[(size_t) i])) << "block " << block << " sample " << i;
            ASSERT_TRUE (monoMain || isFiniteAndBounded (right[(size_t) i])) << "block " << block << " sample " << i;
        }

        processed += size;
    }

    const auto& scope = rig.engine->scope;
    EXPECT_TRUE (std::isfinite (scope.gainReductionDb.load()));
    EXPECT_TRUE (std::isfinite (scope.curvePhase.load()));

    for (int column = 0; column < ScopeData::numColumns; ++column)
    {
        ASSERT_TRUE (isFiniteAndBounded (scope.outputLane[column].load()));
        ASSERT_TRUE (isFiniteAndBounded (scope.ringLane[column].load()));
        ASSERT_TRUE (scope.gainLane[column].load() >= 0.0f && scope.gainLane[column].load() <= 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, EngineRobustness,
                          ::testing::Values (8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0));

TEST (EngineRobustness, UnpreparedEngineLeavesTheAudioAlone)
{
    auto engine = std::make_unique<SidechainEngine>();
    std::vector<float> left{ 0.5f, -0.5f }, right{ 0.25f, -0.25f };
    float* channels[2] = { left.data(), right.data() };
    const float* sidechain[2] = { nullptr, nullptr };
    EngineParams params;
    engine->process (channels, 2, sidechain, 0, 2, params, TransportInfo{}, nullptr, 0, false);
    EXPECT_EQ (left, (std::vector<float>{ 0.5f, -0.5f }));
}

TEST (EngineRobustness, ExtremeTransportValuesAreHarmless)
{
    EngineTestRig rig;
    std::vector<float> left (256, 0.1f), right (256, 0.1f);

    for (const double bpm : { 0.0, -120.0, 1.0e9, std::numeric_limits<double>::quiet_NaN() })
        for (const double barLength : { 0.0, 1.0e12, -4.0 })
            for (const bool playing : { false, true })
            {
                rig.transport.isPlaying = playing;
                rig.transport.ppqValid = playing;
                rig.transport.bpm = bpm;
                rig.transport.barLengthQuarters = barLength;
                rig.processBlock (left.data(), right.data(), 256);
                ASSERT_TRUE (std::isfinite (left[255]));
            }

    const int column = rig.engine->scope.lastColumn.load();
    EXPECT_GE (column, 0);
    EXPECT_LT (column, ScopeData::numColumns);
}
