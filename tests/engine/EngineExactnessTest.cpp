/*
 * Checks that the production SidechainEngine and the reference StraightforwardEngine produce
 * bit-identical output and scope data over hundreds of randomised blocks. TwinEngines owns both
 * engines and one seeded mt19937. Each processRandomBlock call draws, in a fixed order, the
 * parameters, curves, transport changes, block size, channel layout, notes and input. It then
 * feeds copies of the same input to both engines and compares every sample before advancing the
 * transport. Because every draw comes from that one generator, a run is reproducible from the test
 * seed. The parameterised cases cover sample rates, block sizes and instruction sets, and a case
 * is skipped when the processor lacks its instruction set.
 */
#include "EngineTestRig.h"
#include "RandomEngineParams.h"
#include "reference/StraightforwardEngine.h"

#include "processor/curves/CurveSanitising.h"

#include <cstring>

#include <gtest/gtest.h>

namespace
{
/** How the notes fall: a few at random in every block, which keeps restarting the curves, or
    one now and then, so that each curve runs to its end and rests before the next.
*/
enum class Notes
{
    everyBlock,
    sparse
};

/** Drives the production engine and the straightforward one with identical input and checks
    that every output sample and every scope value agree bit for bit.
*/
class TwinEngines
{
public:
    // Both engines are prepared with the same rate and maximum block. The transport starts out
    // playing with a valid position, so block 0's toggle in changeTransport stops it.
    TwinEngines (double rate, int maxBlock, InstructionSet set, std::uint32_t seed, Notes notesKind = Notes::everyBlock)
        : sampleRate (rate)
        , maxBlockSize (maxBlock)
        , random (seed)
        , notes (notesKind)
    {
        // Only the production engine takes an instruction set; the reference engine is prepared
        // without one.
        engine->useInstructionSet (set);
        engine->prepare (rate, maxBlock);
        model->prepare (rate, maxBlock);
        transport.isPlaying = true;
        transport.ppqValid = true;
    }

    // Publishes 16 tables (8 curve indices × 2 slots). Each curve is drawn once and given to both
    // engines, because calling randomCurve separately for each engine would consume the generator
    // twice and give different curves.
    void publishRandomCurves()
    {
        for (int curveIndex = 0; curveIndex < 8; ++curveIndex)
            for (int slot = 0; slot < 2; ++slot)
            {
                const auto curve = randomCurve();
                publishCurve (engine->tables[curveTableIndex (curveIndex, slot)], curve);
                publishCurve (model->tables[curveTableIndex (curveIndex, slot)], curve);
            }
    }

    // The schedule is keyed on blockIndex: new parameters on every 5th block, new curves on blocks
    // 9, 26, 43…, and transport changes inside changeTransport. The calls consume the generator in
    // a fixed order, so reordering them changes every later block.
    void processRandomBlock (int blockIndex)
    {
        if (blockIndex % 5 == 0)
            params = notes == Notes::sparse ? paramsForSparseNotes() : randomParams (random, sampleRate);

        if (blockIndex % 17 == 9)
            publishRandomCurves();

        changeTransport (blockIndex);
        const int size = blockSize (blockIndex);
        samplesProcessed += size;
        fillInput (size);

        // Main input is mono on blocks 4, 13, 22…. The sidechain has 0 channels when blockIndex %
        // 7 == 3, otherwise 1 on even and 2 on odd blocks: block 4 gets 1, block 5 gets 2, block 3
        // gets 0.
        const int numChannels = blockIndex % 9 == 4 ? 1 : 2;
        const int numSidechain = blockIndex % 7 == 3 ? 0 : 1 + blockIndex % 2;
        const auto noteOffsets = notes == Notes::sparse ? sparseNotes (size) : randomNotes (size);
        // Notes count as released on every fourth block, starting with block 0.
        const bool held = blockIndex % 4 != 0;

        // Processing is in place, so each engine gets its own copy of the same input.
        auto engineOut = input;
        auto modelOut = input;
        run (*engine, engineOut, numChannels, numSidechain, size, noteOffsets, held);
        run (*model, modelOut, numChannels, numSidechain, size, noteOffsets, held);

        // Only the processed channels are compared; on mono blocks channel 1 still holds untouched
        // input in both copies.
        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < size; ++i)
                ASSERT_TRUE (sameBits (engineOut[(size_t) channel][(size_t) i], modelOut[(size_t) channel][(size_t) i]))
                    << "block " << blockIndex << " channel " << channel << " sample " << i << ": "
                    << engineOut[(size_t) channel][(size_t) i] << " vs " << modelOut[(size_t) channel][(size_t) i];

        expectSameBlockEnd (blockIndex);

        // Position advances in quarter notes: 480 samples at 120 bpm and 48 kHz add 480 × 120 / 60
        // / 48000 = 0.02.
        if (transport.isPlaying)
            transport.ppqPosition += size * transport.bpm / 60.0 / sampleRate;
    }

    void expectSameScope() const
    {
        const auto& a = engine->scope;
        const auto& b = model->scope;

        for (int column = 0; column < ScopeData::numColumns; ++column)
        {
            ASSERT_TRUE (sameBits (a.outputLane[column].load(), b.outputLane[column].load())) << column;
            ASSERT_TRUE (sameBits (a.sidechainLane[column].load(), b.sidechainLane[column].load())) << column;
            ASSERT_TRUE (sameBits (a.gainLane[column].load(), b.gainLane[column].load())) << column;
            ASSERT_TRUE (sameBits (a.ringLane[column].load(), b.ringLane[column].load())) << column;
            ASSERT_EQ (a.hitMarks[column].load(), b.hitMarks[column].load()) << column;
        }

        EXPECT_EQ (a.barStartPpq.load(), b.barStartPpq.load());
        EXPECT_EQ (a.barLengthQuarters.load(), b.barLengthQuarters.load());
        EXPECT_EQ (a.ppqPosition.load(), b.ppqPosition.load());
    }

    int triggers() const { return engine->scope.triggerCount.load(); }

    std::int64_t samplesProcessed = 0;

private:
    using Channels = std::vector<std::vector<float>>;

    // memcmp compares bit patterns, so identical NaNs match and +0 differs from −0, unlike ==.
    static bool sameBits (float a, float b)
    {
        return std::memcmp (&a, &b, sizeof (float)) == 0;
    }

    template <typename Engine>
    void run (Engine& e, Channels& main, int numChannels, int numSidechain, int size,
              const std::vector<int>& notes, bool held)
    {
        // fillInput always builds two main channels, so the second pointer is valid even when the
        // engine is told there is one channel.
        float* channels[2] = { main[0].data(), main[1].data() };
        // Pointers beyond numSidechain are null, so the engine never gets a stale sidechain
        // channel.
        const float* sidechain[2] = { numSidechain > 0 ? sidechainInput[0].data() : nullptr,
                                      numSidechain > 1 ? sidechainInput[1].data() : nullptr };
        e.process (channels, numChannels, sidechain, numSidechain, size, params, transport,
                   notes.data(), (int) notes.size(), held);
    }

    void expectSameBlockEnd (int blockIndex) const
    {
        const auto& a = engine->scope;
        const auto& b = model->scope;
        ASSERT_EQ (a.triggerCount.load(), b.triggerCount.load()) << "block " << blockIndex;
        ASSERT_EQ (a.lastColumn.load(), b.lastColumn.load()) << "block " << blockIndex;
        ASSERT_TRUE (sameBits (a.curvePhase.load(), b.curvePhase.load())) << "block " << blockIndex;
        ASSERT_TRUE (sameBits (a.gainReductionDb.load(), b.gainReductionDb.load())) << "block " << blockIndex;
    }

    // Every third block takes the next entry of special, cycling with blockIndex / 3 % 8 (block 0
    // → 0, block 3 → 1, block 21 → 129) and capped at maxBlockSize. Other blocks are random up to
    // maxBlockSize, or up to 2 × maxBlockSize + 7 on blocks 11, 34, 57…; with a maximum of 64 that
    // is up to 135.
    int blockSize (int blockIndex)
    {
        static constexpr int special[] = { 0, 1, 2, 3, 5, 127, 128, 129 };

        if (blockIndex % 3 == 0)
            return std::min (special[blockIndex / 3 % 8], maxBlockSize);

        // Hosts may exceed the size they announced; the engine must still agree.
        const int largest = blockIndex % 23 == 11 ? 2 * maxBlockSize + 7 : maxBlockSize;
        return std::uniform_int_distribution<int> (0, largest) (random);
    }

    // Playback toggles on blocks 0, 11, 22…; a jump to anywhere from −2 to 40 quarters happens on
    // blocks 6, 19, 32…; tempo, bar length (0.5 to 4.5 quarters) and bar-start validity change on
    // blocks 7, 26, 45….
    void changeTransport (int blockIndex)
    {
        if (blockIndex % 11 == 0)
            transport.isPlaying = !transport.isPlaying;

        if (blockIndex % 13 == 6)
            transport.ppqPosition = std::uniform_real_distribution<double> (-2.0, 40.0) (random); // loop or locate

        if (blockIndex % 19 == 7)
        {
            transport.bpm = std::uniform_real_distribution<double> (40.0, 240.0) (random);
            transport.barLengthQuarters = std::uniform_int_distribution<int> (1, 9) (random) * 0.5;
            transport.barStartValid = !transport.barStartValid;
            transport.barStartPpq = std::floor (transport.ppqPosition);
        }
    }

    // Each sample has a 1 in 2001 chance of a click: 0.9 on main right together with 1.0 on
    // sidechain left. Without a click the sidechain is low-level noise. Noise is drawn only for
    // samples without a click, so a click shifts the later draws; both engines still see the same
    // buffers.
    void fillInput (int size)
    {
        std::normal_distribution<float> noise (0.0f, 0.3f);
        std::uniform_int_distribution<int> clickChance (0, 2000);
        input.assign (2, std::vector<float> ((size_t) size));
        sidechainInput.assign (2, std::vector<float> ((size_t) size));

        for (int i = 0; i < size; ++i)
        {
            const bool click = clickChance (random) == 0;
            input[0][(size_t) i] = noise (random);
            input[1][(size_t) i] = click ? 0.9f : noise (random);
            sidechainInput[0][(size_t) i] = click ? 1.0f : 0.05f * noise (random);
            sidechainInput[1][(size_t) i] = 0.05f * noise (random);
        }
    }

    // Gives 0 to 4 offsets within the block, sorted ascending; offsets may repeat, and a
    // zero-length block gets none.
    std::vector<int> randomNotes (int size)
    {
        std::vector<int> notes;

        for (int n = std::uniform_int_distribution<int> (0, 4) (random); n > 0 && size > 0; --n)
            notes.push_back (std::uniform_int_distribution<int> (0, size - 1) (random));

        std::sort (notes.begin(), notes.end());
        return notes;
    }

    /** Curves short enough to end between notes, triggered by the notes alone. */
    EngineParams paramsForSparseNotes()
    {
        // Notes drive the triggers (MIDI source, transient detection), with curves of 10 to 100 ms
        // so that they can finish before the next note.
        auto p = randomParams (random, sampleRate);
        p.source = EngineParams::sourceMidi;
        p.detMode = EngineParams::detectTransient;
        p.curveLengthMs = std::uniform_real_distribution<double> (10.0, 100.0) (random);
        return p;
    }

    /** A note every 1.2 to 2 curve lengths (plus the delay before a curve starts). */
    std::vector<int> sparseNotes (int size)
    {
        // samplesToNextNote carries over between blocks and counts down once per sample. It starts
        // at 0, so the very first sample gets a note. At 48 kHz with a 50 ms curve (2400 samples)
        // and a factor of 1.5, the next note comes 3600 samples later plus lookahead and pre-duck.
        std::vector<int> offsets;

        for (int i = 0; i < size; ++i)
            if (--samplesToNextNote <= 0)
            {
                offsets.push_back (i);
                const double curveSamples = params.curveLengthMs * 0.001 * sampleRate;
                samplesToNextNote = params.lookaheadSamples + params.preDuckSamples
                                    + (int) (curveSamples * std::uniform_real_distribution<double> (1.2, 2.0) (random));
            }

        return offsets;
    }

    // Draws 2 to 8 points with x and y in [0, 1]; roughly 30 % of them get zero bend and the rest
    // a bend in [−1, 1]. The points pass through sanitiseCurve before they are published.
    Curve randomCurve()
    {
        std::uniform_real_distribution<float> unit (0.0f, 1.0f), bend (-1.0f, 1.0f);
        Curve curve;

        for (int n = std::uniform_int_distribution<int> (2, 8) (random); n > 0; --n)
            curve.push_back ({ unit (random), unit (random), unit (random) < 0.3f ? 0.0f : bend (random) });

        return sanitiseCurve (curve);
    }

    double sampleRate;
    int maxBlockSize;
    // Every random choice in the scenario comes from this one generator, seeded in the
    // constructor.
    std::mt19937 random;
    std::unique_ptr<SidechainEngine> engine = std::make_unique<SidechainEngine>();
    std::unique_ptr<StraightforwardEngine> model = std::make_unique<StraightforwardEngine>();
    Notes notes;
    int samplesToNextNote = 0;
    EngineParams params;
    TransportInfo transport;
    Channels input, sidechainInput;
};

struct ExactnessCase
{
    double sampleRate;
    int maxBlock;
    // Defaults to the widest set this build reports, so the rate-and-block cases run the path the
    // processor would pick.
    InstructionSet instructionSet = widestInstructionSet();
};

class EngineExactness : public ::testing::TestWithParam<ExactnessCase>
{
protected:
    void SetUp() override
    {
        if (!hasInstructionSet (GetParam().instructionSet))
            GTEST_SKIP() << "this processor lacks the instruction set";
    }
};
} // namespace

// Runs 400 blocks. A failed ASSERT inside a helper only returns from that helper, so the loop
// checks for a fatal failure and stops there rather than compare later blocks.
TEST_P (EngineExactness, MatchesTheStraightforwardEngineBitForBit)
{
    const auto [rate, maxBlock, set] = GetParam();
    TwinEngines twins (rate, maxBlock, set, testSeed());
    twins.publishRandomCurves();

    for (int block = 0; block < 400; ++block)
    {
        twins.processRandomBlock (block);

        if (::testing::Test::HasFatalFailure())
            return;
    }

    twins.expectSameScope();
    // Requires at least one trigger so that the comparison covers the curves and not only the
    // delayed audio.
    EXPECT_GT (twins.triggers(), 0) << "the scenario should exercise the curves";
}

// Curves that run to their end between notes, and end inside a run of samples read together.
TEST_P (EngineExactness, MatchesWhenCurvesRunToTheirEnd)
{
    const auto [rate, maxBlock, set] = GetParam();
    TwinEngines twins (rate, maxBlock, set, testSeed(), Notes::sparse);
    twins.publishRandomCurves();
    // One second, so that small blocks see as many curves as large ones.
    for (int block = 0; twins.samplesProcessed < rate; ++block)
    {
        twins.processRandomBlock (block);

        if (::testing::Test::HasFatalFailure())
            return;
    }

    twins.expectSameScope();
    // More than 5 triggers shows that the sparse schedule fired repeatedly within the second.
    EXPECT_GT (twins.triggers(), 5);
}

INSTANTIATE_TEST_SUITE_P (RatesAndBlocks, EngineExactness,
                          ::testing::Values (ExactnessCase{ 44100.0, 512 },
                                             ExactnessCase{ 48000.0, 64 },
                                             ExactnessCase{ 48000.0, 1 },
                                             ExactnessCase{ 96000.0, 1024 },
                                             ExactnessCase{ 8000.0, 300 },
                                             ExactnessCase{ 192000.0, 4096 }));

// Every instruction set the engine has paths for, whichever this processor would pick.
INSTANTIATE_TEST_SUITE_P (InstructionSets, EngineExactness,
                          ::testing::Values (ExactnessCase{ 48000.0, 512, InstructionSet::sse2 },
                                             ExactnessCase{ 44100.0, 100, InstructionSet::sse2 },
                                             ExactnessCase{ 48000.0, 512, InstructionSet::avx },
                                             ExactnessCase{ 44100.0, 100, InstructionSet::avx },
                                             ExactnessCase{ 48000.0, 512, InstructionSet::avx512 },
                                             ExactnessCase{ 44100.0, 100, InstructionSet::avx512 }));
