// The audio callback allocates nothing and takes no lock, across parameter changes, triggers,
// multiband on and off and curves republished from another thread while it runs.
#include "AudioThreadCounters.h"

#include "processor/QuorpSidechainProcessor.h"
#include "tests/support/ProcessorTestHelpers.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <random>
#include <thread>

namespace
{
// A play head whose position the fixture sets before each block; getPosition returns a copy of it.
struct PlayingHead : juce::AudioPlayHead
{
    juce::AudioPlayHead::PositionInfo info;

    juce::Optional<PositionInfo> getPosition() const override { return info; }
};

/** The settings a block runs with, changed between blocks as a host's automation would. */
void changeSettings (QuorpSidechainProcessor& processor, int block, std::mt19937& random)
{
    // A uniform pick among count values, returned as a float: pick (4) gives 0, 1, 2 or 3.
    const auto pick = [&] (int count)
    { return (float) std::uniform_int_distribution<int> (0, count - 1) (random); };
    // Multiband alternates every seven blocks: off for blocks 0 to 6, on for 7 to 13.
    setPlainValue (processor, "multiband", (float) (block / 7 % 2));
    setPlainValue (processor, "source", pick (4));
    setPlainValue (processor, "detMode", pick (2));
    setPlainValue (processor, "ringOn", pick (2));
    setPlainValue (processor, "ringTone", pick (2) > 0 ? 20000.0f : 3000.0f);
    setPlainValue (processor, "stereo", pick (3));
    setPlainValue (processor, "solo", pick (4));
    setPlainValue (processor, "morph0", 50.0f * pick (3));
    setPlainValue (processor, "lenMode", pick (5));
    setPlainValue (processor, "rate", pick (18));
    setPlainValue (processor, "smooth", 5.0f * pick (3));
    // 60 to 960 in steps of 100.
    setPlainValue (processor, "xLow", 60.0f + 100.0f * pick (10));
    // Bypass is on every 23rd block and listen every 31st, both starting at block 0.
    setPlainValue (processor, "bypass", block % 23 == 0 ? 1.0f : 0.0f);
    setPlainValue (processor, "listen", block % 31 == 0 ? 1.0f : 0.0f);
}

/** Publishes curves in a loop from its own thread, as the editor does on the message thread. */
class CurvePublisher
{
public:
    // The thread starts in the initializer list. processor, stop and count are declared before
    // thread, so they are ready when run begins; thread must stay the last member.
    explicit CurvePublisher (QuorpSidechainProcessor& p)
        : processor (p)
        , thread ([this]
                  { run(); })
    {
    }

    ~CurvePublisher()
    {
        // Stopping and joining here keeps curves republished for the whole scope that owns the
        // publisher.
        stop = true;
        thread.join();
    }

    int published() const { return count.load(); }

private:
    void run()
    {
        const Curve shapes[] = { { { 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } },
                                 { { 0.0f, 0.2f, 0.0f }, { 0.3f, 1.0f, 0.7f }, { 1.0f, 0.5f, -0.4f } } };

        for (int i = 0; !stop; ++i)
        {
            // Cycles indices 0 to 7. For the first four, the second argument flips between 0 and 1
            // every eight passes; for example, i = 8 gives index 0 with 1.
            const int curveIndex = i % 8;
            processor.setCurve (curveIndex, curveIndex < 4 ? i / 8 % 2 : 0, shapes[i % 2]);
            count.fetch_add (1);
            std::this_thread::yield();
        }
    }

    QuorpSidechainProcessor& processor;
    std::atomic<bool> stop{ false };
    std::atomic<int> count{ 0 };
    std::thread thread;
};

// Rejects NaN, infinities and subnormal values.
bool isNormalOrZero (float x)
{
    const auto kind = std::fpclassify (x);
    return kind == FP_NORMAL || kind == FP_ZERO;
}

class RealtimeSafety : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<QuorpSidechainProcessor>();
        playHead.info.setIsPlaying (true);
        playHead.info.setBpm (128.0);
        playHead.info.setTimeSignature (juce::AudioPlayHead::TimeSignature{ 3, 4 });
        processor->setPlayHead (&playHead);
        // 48 kHz with at most maxBlock samples per block; every size processScenario uses fits.
        processor->prepareToPlay (48000.0, maxBlock);
    }

    // Detaches the play head so the processor keeps no pointer to the fixture's member.
    void TearDown() override { processor->setPlayHead (nullptr); }

    /** Runs many blocks of changing sizes with a random scenario; returns the counts made on
        this thread inside processBlock and checks every output sample.
    */
    struct Counts
    {
        int allocations = 0, locks = 0, latencyReports = 0;
    };

    Counts processScenario (int numBlocks, bool changeLatency)
    {
        std::mt19937 random (1234);
        std::normal_distribution<float> noise (0.0f, 0.3f);
        const int channels = std::max (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (channels, maxBlock);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        // Sizes cycle every eight blocks and include 1 and 0, so single-sample and empty blocks
        // are run too.
        const int sizes[] = { maxBlock, 1, 7, 64, 333, 0, maxBlock, 129 };
        Counts counts;
        double ppq = 0.0;

        for (int block = 0; block < numBlocks; ++block)
        {
            changeSettings (*processor, block, random);

            if (changeLatency)
                setPlainValue (*processor, "lookahead", block % 300 < 150 ? 2.8f : 5.0f);

            const int numSamples = sizes[block % 8];
            fillBlock (buffer, midi, numSamples, random, noise);
            playHead.info.setPpqPosition (ppq);
            // At 128 bpm a sample is 128 / 60 / 48000 quarters, so a 512-sample block moves ppq by
            // about 0.0228.
            ppq += numSamples * 128.0 / 60.0 / 48000.0;

            // Refers to the first numSamples samples of each channel in place. It is built before
            // the counters exist, so its setup is not counted.
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), channels, numSamples);
            const int latencyBefore = processor->getLatencySamples();
            {
                // The counters live only around processBlock, so the test's own buffers, MIDI and
                // checks on this thread are left out.
                AudioThreadCounters counters;
                processor->processBlock (view, midi);
                counts.allocations += counters.allocations();
                counts.locks += counters.locks();
            }
            // A change in reported latency across a block counts as one report.
            counts.latencyReports += processor->getLatencySamples() != latencyBefore ? 1 : 0;

            for (int channel = 0; channel < processor->getMainBusNumOutputChannels(); ++channel)
                for (int i = 0; i < numSamples; ++i)
                    if (!isNormalOrZero (view.getSample (channel, i)))
                    {
                        ADD_FAILURE() << "block " << block << " channel " << channel << " sample " << i << ": "
                                      << view.getSample (channel, i);
                        // Stops at the first bad sample with the counts gathered so far, giving
                        // one failure instead of thousands.
                        return counts;
                    }
        }

        return counts;
    }

    static void fillBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples, std::mt19937& random,
                           std::normal_distribution<float>& noise)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (channel, i, noise (random));

        // Channel 2 is the sidechain here, so the buffer must have at least three channels. Blocks
        // of 10 samples or fewer get no click.
        if (numSamples > 10)
            buffer.setSample (2, numSamples / 2, 1.0f); // a click on the sidechain

        midi.clear();

        for (int i = 0; i < numSamples; i += 97)
        {
            midi.addEvent (juce::MidiMessage::noteOn (1 + i % 13, 60, (juce::uint8) 100), i);
            // Each note-off falls 50 samples after its note-on, or on the block's last sample. In
            // a 129-sample block, the ons fall at 0 and 97 and the offs at 50 and 128. MIDI
            // channels cycle through 1 to 13.
            midi.addEvent (juce::MidiMessage::noteOff (1 + i % 13, 60), std::min (i + 50, numSamples - 1));
        }
    }

    static constexpr int maxBlock = 512;
    PlayingHead playHead;
    std::unique_ptr<QuorpSidechainProcessor> processor;
};
} // namespace

TEST_F (RealtimeSafety, ProcessBlockNeitherAllocatesNorLocks)
{
    // Created before the blocks run, so curves are published throughout; it is stopped and joined
    // when the test ends.
    CurvePublisher publisher (*processor);
    const auto counts = processScenario (2000, false);

    EXPECT_EQ (counts.allocations, 0);
    EXPECT_GT (publisher.published(), 0) << "curves were republished while blocks ran";

    // Locks are checked only where the lock function is replaced.
    if (AudioThreadCounters::countsLocksAndMalloc())
        EXPECT_EQ (counts.locks, 0);
}

// A settled latency change is reported through the framework, whose listener lock is the one
// lock the audio path may take; it still allocates nothing.
TEST_F (RealtimeSafety, LatencyReportsAllocateNothing)
{
    // Lookahead switches between 2.8 and 5.0 every 150 blocks: at blocks 150, 300 and 450. At
    // least two reported changes are therefore expected. Locks are not checked here.
    const auto counts = processScenario (600, true);
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_GE (counts.latencyReports, 2);
}

TEST (AudioThreadCountersSelfTest, SeesAnAllocationAndALock)
{
    AudioThreadCounters counters;
    // push_back goes through operator new and HeapBlock through the C allocation functions, so
    // with malloc counted, both kinds are seen.
    std::vector<int> grown;
    grown.push_back (3);
    juce::HeapBlock<char> block (64);
    std::mutex mutex;
    mutex.lock();
    mutex.unlock();
    // Reads both results so the allocations are in use before the counts are checked.
    EXPECT_EQ (grown.front() + (block.get() != nullptr ? 1 : 0), 4);
    EXPECT_GT (counters.allocations(), 0);

    if (AudioThreadCounters::countsLocksAndMalloc())
    {
        EXPECT_GE (counters.allocations(), 2) << "operator new and malloc both counted";
        EXPECT_GT (counters.locks(), 0);
    }
}
