/*
 * Checks that the three-band splitter gives bit-identical bands to a plain per-sample cascade of
 * the same crossovers, and leaves identical filter state, on each SIMD instruction set and on the
 * path it picks itself. Crossovers builds both channels' filters. splitInRuns drives a split
 * function over the input in uneven runs, so each call must carry state on from the last. The test
 * compares every output sample and every biquad's stored state against the reference. Each run
 * gets its own freshly built Crossovers, so all start from the same state.
 */
#include "EngineTestRig.h"

#include "processor/engine/ThreeBandSplit.h"

#include <cstring>

#include <gtest/gtest.h>

namespace
{
/** The crossovers of both channels, set up as the engine sets them. */
struct Crossovers
{
    // Per channel: a low split at the low cutoff, plus two crossovers at the high cutoff, one
    // splitting the upper part and one whose low and high outputs are summed onto the low band.
    Lr4Crossover lowSplit[2], lowCompensation[2], highSplit[2];

    Crossovers (double lowHz, double highHz, double sampleRate)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            lowSplit[channel].setCutoff (lowHz, sampleRate);
            lowCompensation[channel].setCutoff (highHz, sampleRate);
            highSplit[channel].setCutoff (highHz, sampleRate);
        }
    }

    // The state check at the end of the test expects the split to have updated these members
    // through what this returns.
    ChannelCrossovers channel (int c) { return { lowSplit[c], lowCompensation[c], highSplit[c] }; }
};

bool sameBits (float a, float b)
{
    // Compares bit patterns, so 0.0 and -0.0 differ and a sample passes only when it is exactly
    // the reference's.
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

using Bands = std::vector<float>[3][2];

/** Splits the input in runs of changing length with the given function. */
template <typename Split>
void splitInRuns (Split split, Crossovers& crossovers, const std::vector<float>& left, const std::vector<float>& right, Bands& bands)
{
    for (auto& band : bands)
        for (auto& channel : band)
            channel.assign (left.size(), 0.0f);

    // Tiny, odd and large lengths make each call stop mid-stream, so state must carry across
    // calls. With 4000 samples, 13 passes of the 303-sample cycle end at 3939, runs of 1 and 7
    // reach 3947, and the next 64 is cut to 53.
    const int lengths[] = { 1, 7, 64, 128, 3, 100 };

    for (size_t start = 0, run = 0; start < left.size(); ++run)
    {
        const int n = (int) std::min<size_t> ((size_t) lengths[run % 6], left.size() - start);
        const auto at = [start] (std::vector<float>& v)
        { return v.data() + start; };
        split (crossovers.channel (0), crossovers.channel (1), left.data() + start, right.data() + start,
               ThreeBandOutputs{ { at (bands[0][0]), at (bands[0][1]) }, { at (bands[1][0]), at (bands[1][1]) }, { at (bands[2][0]), at (bands[2][1]) } },
               n);
        start += (size_t) n;
    }
}

struct SplitCase
{
    InstructionSet path;
    double sampleRate;
};

class ThreeBandSplitPaths : public ::testing::TestWithParam<SplitCase>
{
};
} // namespace

// Every SIMD path this processor has, and the one it picks, against the crossovers run one
// section at a time.
TEST_P (ThreeBandSplitPaths, MatchTheCrossoversSampleBySampleBitForBit)
{
    const auto [path, rate] = GetParam();

    if (!hasInstructionSet (path))
        GTEST_SKIP() << "this processor lacks the path";

    std::mt19937 random (testSeed());
    std::normal_distribution<float> noise (0.0f, 0.5f);
    std::vector<float> left (4000), right (4000);

    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = noise (random);
        // Every 500th right-channel sample is a unit impulse instead of noise, so the two channels
        // differ.
        right[i] = i % 500 == 0 ? 1.0f : noise (random);
    }

    // Three separate but identically built sets, so the reference, the chosen path and the
    // automatic pick each start from fresh state.
    Crossovers reference (150.0, 4000.0, rate), onPath (150.0, 4000.0, rate), automatic (150.0, 4000.0, rate);
    Bands expected, fromPath, fromAutomatic;

    for (auto& band : expected)
        for (auto& channel : band)
            channel.resize (left.size());

    for (size_t i = 0; i < left.size(); ++i)
        for (int c = 0; c < 2; ++c)
        {
            const float u = c == 0 ? left[i] : right[i];
            const float lowPart = reference.lowSplit[c].lowPass (u);
            const float upperPart = reference.lowSplit[c].highPass (u);
            // The low and high outputs of the compensation crossover summed give the low band the
            // same phase shift at the high cutoff that the other two bands get from the high
            // split.
            expected[0][c][i] = reference.lowCompensation[c].lowPass (lowPart) + reference.lowCompensation[c].highPass (lowPart);
            expected[1][c][i] = reference.highSplit[c].lowPass (upperPart);
            expected[2][c][i] = reference.highSplit[c].highPass (upperPart);
        }

    // The init-capture copies path because a C++17 lambda cannot capture a structured binding
    // directly.
    const auto splitOnPath = [path = path] (auto... args)
    { splitThreeBandsOn (path, args...); };
    splitInRuns (splitOnPath, onPath, left, right, fromPath);
    splitInRuns (splitThreeBands, automatic, left, right, fromAutomatic);

    for (int band = 0; band < 3; ++band)
        for (int c = 0; c < 2; ++c)
            for (size_t i = 0; i < left.size(); ++i)
            {
                // Stops at the first mismatch and prints its band, channel and sample index.
                ASSERT_TRUE (sameBits (fromPath[band][c][i], expected[band][c][i])) << band << " " << c << " " << i;
                ASSERT_TRUE (sameBits (fromAutomatic[band][c][i], expected[band][c][i])) << band << " " << c << " " << i;
            }

    // Every state of every section stored back.
    for (int c = 0; c < 2; ++c)
        for (auto member : { &Crossovers::lowSplit, &Crossovers::lowCompensation, &Crossovers::highSplit })
            for (auto section : { &Lr4Crossover::lowPass1, &Lr4Crossover::lowPass2, &Lr4Crossover::highPass1, &Lr4Crossover::highPass2 })
            {
                // Covers the four sections of each of the three crossovers per channel, 24 in all.
                // Only the path run's state is compared; the automatic run is checked through its
                // outputs above.
                const Biquad& expectedSection = (reference.*member)[c].*section;
                const Biquad& pathSection = (onPath.*member)[c].*section;
                ASSERT_EQ (pathSection.s1, expectedSection.s1);
                ASSERT_EQ (pathSection.s2, expectedSection.s2);
            }
}

// Each instruction set is tried at two sample rates. Cases for a set this processor lacks are
// skipped, not failed.
INSTANTIATE_TEST_SUITE_P (PathsAndRates, ThreeBandSplitPaths,
                          ::testing::Values (SplitCase{ InstructionSet::sse2, 44100.0 },
                                             SplitCase{ InstructionSet::sse2, 96000.0 },
                                             SplitCase{ InstructionSet::avx, 44100.0 },
                                             SplitCase{ InstructionSet::avx, 48000.0 },
                                             SplitCase{ InstructionSet::avx512, 48000.0 },
                                             SplitCase{ InstructionSet::avx512, 96000.0 }));
