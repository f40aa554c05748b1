/*
 * Stresses the engine with noisy, clicky input at each listed rate for three seconds of audio.
 * Parameters, block sizes, channel layouts, notes and held state keep changing, and every output
 * sample must stay finite and below 1000 in magnitude; the scope lanes and gain-reduction value
 * are checked at the end. Two plain tests add an unprepared engine, which must leave its input as
 * it was, and out-of-range transport values.
 */
#include "EngineTestRig.h"
#include "RandomEngineParams.h"

#include <gtest/gtest.h>

namespace
{
class EngineRobustness : public ::testing::TestWithParam<double>
{
};

// The magnitude bound catches output that blows up while still finite.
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
    const auto seed = testSeed();
    std::mt19937 random (seed);
    constexpr int maxBlock = 1024;
    EngineTestRig rig (rate, maxBlock);
    rig.transport.isPlaying = true;
    rig.transport.ppqValid = true;

    std::normal_distribution<float> noise (0.0f, 0.5f);
    std::vector<float> left (maxBlock), right (maxBlock), scLeft (maxBlock), scRight (maxBlock);
    // On every third block the size is specialSizes[block % 8]: block 0 → 0, block 3 → 3, block 6
    // → 1023, block 9 → 1.
    const std::vector<int> specialSizes{ 0, 1, 2, 3, 7, 511, maxBlock - 1, maxBlock };
    int processed = 0;

    // Runs until at least 3 × the rate samples have passed, i.e. three seconds; the rate is
    // truncated to int first.
    for (int block = 0; processed < (int) rate * 3; ++block)
    {
        if (block % 7 == 0)
            rig.params = randomParams (random, rate);

        const int size = block % 3 == 0 ? specialSizes[(size_t) block % specialSizes.size()]
                                        : std::uniform_int_distribution<int> (0, maxBlock) (random);

        for (int i = 0; i < size; ++i)
        {
            // A click (1 in 3001 per sample) puts 1.0 on main left and −1.0 on sidechain left at
            // the same sample.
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
        // The sidechain is stereo on even blocks and absent when block % 13 == 3; processBlock
        // then reports 0 channels and ignores scRight. Notes count as held on every fifth block.
        const bool stereoSidechain = block % 2 == 0;
        const bool monoMain = block % 11 == 5;
        rig.processBlock (left.data(), monoMain ? nullptr : right.data(), size,
                          block % 13 == 3 ? nullptr : scLeft.data(), stereoSidechain ? scRight.data() : nullptr,
                          notes, block % 5 == 0);
        rig.advanceTransport (size);

        for (int i = 0; i < size; ++i)
        {
            ASSERT_TRUE (isFiniteAndBounded (left[(size_t) i])) << "block " << block << " sample " << i;
            // On mono blocks the right buffer is not passed in, so it is not checked.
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
        // Gain lane values must lie between 0 and 1.
        ASSERT_TRUE (scope.gainLane[column].load() >= 0.0f && scope.gainLane[column].load() <= 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, EngineRobustness,
                          ::testing::Values (8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0));

// The engine is never prepared, and one 2-sample block must leave the left channel exactly as it
// was.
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

    // 24 combinations of zero, negative, huge and NaN tempo, zero, huge and negative bar length,
    // and stopped or playing. Each processes a 256-sample block, and the last sample must stay
    // finite.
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

    // After all of them, the scope's last column must still be a valid index.
    const int column = rig.engine->scope.lastColumn.load();
    EXPECT_GE (column, 0);
    EXPECT_LT (column, ScopeData::numColumns);
}
