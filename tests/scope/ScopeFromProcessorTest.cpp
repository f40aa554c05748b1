// Audio with hits run through the processor, then the scope painted: the hits show where the
// engine marked them, and the bar follows the host's transport.
#include "ScopeProbes.h"
#include "ScopeTestSupport.h"

#include "tests/support/ProcessorTestHelpers.h"

#include <cmath>

using namespace scopetest;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct HostTransport : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return info; }

    PositionInfo info;
};

/** A prepared processor fed by a host that plays (or stands still) at a tempo and metre, with
    a click on the sidechain a fixed time after every beat and a quiet tone on the main input,
    so that the output lane stays thin around its centre line. */
class FedProcessor
{
public:
    FedProcessor (bool playing, double bpm, int numerator, int denominator)
        : bpm (bpm)
        , numerator (numerator)
        , denominator (denominator)
    {
        rig.processor->setPlayHead (&host);
        rig.processor->prepareToPlay (sampleRate, blockSize);
        host.info.setIsPlaying (playing);
        host.info.setBpm (bpm);
        host.info.setTimeSignature (juce::AudioPlayHead::TimeSignature{ numerator, denominator });
    }

    ~FedProcessor() { rig.processor->setPlayHead (nullptr); }

    double samplesPerBeat() const { return sampleRate * 60.0 / bpm * 4.0 / denominator; }
    double samplesPerBar() const { return samplesPerBeat() * numerator; }

    /** Sample positions (from the start) of the clicks: clickOffset after each beat. */
    bool isClick (juce::int64 sample) const
    {
        const auto beat = (juce::int64) samplesPerBeat();
        return sample % beat >= clickOffset && sample % beat < clickOffset + 48;
    }

    void run (juce::int64 numSamples)
    {
        auto buffer = silentBufferFor (*rig.processor, blockSize);

        for (juce::int64 start = 0; start < numSamples; start += blockSize)
        {
            const double ppq = (double) (processed) / sampleRate * bpm / 60.0;
            const double barLength = 4.0 * numerator / denominator;
            host.info.setPpqPosition (ppq);
            host.info.setPpqPositionOfLastBarStart (std::floor (ppq / barLength) * barLength);
            host.info.setTimeInSamples (processed);

            for (int i = 0; i < blockSize; ++i)
            {
                const float main = 0.05f * std::sin ((float) (processed + i) * 0.05f);
                const float click = isClick (processed + i) ? 0.9f : 0.0f;

                for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                    buffer.setSample (channel, i, channel < 2 ? main : click);
            }

            juce::MidiBuffer midi;
            rig.processor->processBlock (buffer, midi);
            processed += blockSize;
        }
    }

    ScopeRig rig;
    HostTransport host;
    const double bpm;
    const int numerator, denominator;
    const juce::int64 clickOffset = 3000;
    juce::int64 processed = 0;
};

std::vector<int> markedColumns (const ScopeData& scope)
{
    std::vector<int> columns;

    for (int c = 0; c < ScopeData::numColumns; ++c)
        if (scope.hitMarks[c].load())
            columns.push_back (c);

    return columns;
}
} // namespace

TEST (ScopeFromProcessor, ShowsEachHitWhereTheEngineMarkedIt)
{
    FedProcessor fed (true, 120.0, 4, 4);
    fed.run ((juce::int64) (fed.samplesPerBar() * 1.2));

    // Heard a lookahead (2.8 ms, 134 samples) after each click, one hit per beat of the bar.
    const auto marked = markedColumns (fed.rig.scope());
    ASSERT_EQ (marked.size(), 4u);

    for (size_t beat = 0; beat < marked.size(); ++beat)
    {
        const double heardAt = (double) beat * fed.samplesPerBeat() + (double) fed.clickOffset + 134.0;
        EXPECT_NEAR (marked[beat], heardAt / fed.samplesPerBar() * 4096.0, 2.0) << "beat " << beat;
    }

    const ScopeGeometry geometry{ designWidth, designHeight };

    for (const float scale : { 1.0f, 1.75f })
    {
        const auto frame = render (*fed.rig.screen, scale);
        writePng (frame, "scope_processor" + juce::String (scale, 2).replace (".", "_"));

        const float top = geometry.yOfFraction (0.14f) + 5.0f, bottom = geometry.yOfFraction (0.92f) - 3.0f;

        for (auto column : marked)
        {
            const float expected = geometry.xOfColumn (column);
            const auto [x, count] = busiestColumn (frame, scale, expected - 6.0f, expected + 6.0f, top, bottom,
                                                   isHitMarkPixel);
            EXPECT_NEAR (x, expected, 1.5f) << "column " << column << " at scale " << scale;
            EXPECT_GT (count, (bottom - top) * scale * 0.25f) << "column " << column << " at scale " << scale;
        }
    }
}

// Playing, the bar follows the host's bar; stopped, it runs free over one bar at the tempo.
TEST (ScopeFromProcessor, BarTimingAndPlayPositionFollowTheTransport)
{
    struct Case
    {
        bool playing;
        double bpm;
        int numerator, denominator;
    };

    for (const auto c : { Case{ true, 90.0, 3, 4 }, Case{ false, 150.0, 3, 4 }, Case{ true, 140.0, 7, 8 } })
    {
        FedProcessor fed (c.playing, c.bpm, c.numerator, c.denominator);
        const double quarters = 4.0 * c.numerator / c.denominator;
        const double barSamples = quarters * 60.0 / c.bpm * sampleRate;
        fed.run ((juce::int64) (barSamples * 1.5));

        EXPECT_NEAR (fed.rig.screen->msPerColumn(), quarters * 60000.0 / c.bpm / 4096.0, 1.0e-9);

        const double position = std::fmod ((double) fed.processed, barSamples) / barSamples * 4096.0;
        EXPECT_NEAR (fed.rig.scope().lastColumn.load(), position, 2.0) << c.bpm << " bpm";
    }
}
