/*
 * Drives audio through the engine and checks what comes out: the bypass crossfade and its fixed
 * latency, listen mode, stereo modes on one or two channels, the duck switch, mix and output gain,
 * the three-band split summing back to an all-pass, band solo, and the ring modulator's carriers,
 * amount and tone filter. Many cases start from duckedToHalf, where a note at sample 0 applies a
 * flat 0.5 gain with no delay or smoothing, so each expected sample can be worked out by hand. The
 * rest compare measured levels, such as RMS ratios or a single-frequency DFT magnitude, against
 * tolerances.
 */
#include "EngineTestRig.h"

#include <complex>

#include <gtest/gtest.h>

namespace
{
// Used by magnitudeAt to turn frequency into phase per sample.
constexpr double pi = 3.14159265358979323846;

/** The engine ducked to a flat 0.5 by a note at sample 0 (no delay, no smoothing). */
EngineTestRig duckedToHalf()
{
    EngineTestRig rig;
    rig.showGainDirectly();
    // The curve only acts once a note arrives, and every caller passes a note at sample 0 to
    // processBlock.
    rig.setCurve (0, 0, flatCurve (0.5f));
    return rig;
}
} // namespace

TEST (Bypass, ProcessedShareDecaysWithTenMsAndTheLatencyStays)
{
    EngineTestRig rig;
    rig.params.lookaheadSamples = 134;
    // 20 log10 (2) is about 6.02 dB, a linear gain of exactly 2.
    rig.params.outGain = 20.0f * std::log10 (2.0f); // processed = twice the delayed input
    auto left = rampSignal (4096), right = left;
    rig.run (left, right, 512);
    // The ramp's value at sample n is n, so the processed output is 2 x (n - 134): delayed by the
    // lookahead, then doubled.
    ASSERT_NEAR (left[4095], 2.0f * (4095 - 134), 0.05f);

    rig.params.bypass = true;
    auto bypassed = rampSignal (24000), bypassedRight = bypassed;
    rig.run (bypassed, bypassedRight, 512);

    // The dry path gives n - 134 and the processed path twice that, so the output over the delayed
    // input, minus 1, is the share still processed.
    const auto processedShare = [&] (int n)
    { return bypassed[(size_t) n] / (float) (n - 134) - 1.0f; };
    // Sample 480 is the 481st sample since bypass was switched on, and at 48 kHz 10 ms is 480
    // samples, hence exp (-481 / 480); by sample 2400, five time constants in, the share is below
    // 0.01.
    EXPECT_NEAR (processedShare (480), std::exp (-481.0f / 480.0f), 1.0e-3f);
    EXPECT_LT (processedShare (2400), 0.01f);
    EXPECT_EQ (bypassed[23999], 23999.0f - 134.0f) << "fully bypassed, still delayed by the same latency";
}

TEST (Bypass, FirstBlockAfterPrepareStartsWithoutACrossfade)
{
    EngineTestRig rig;
    rig.params.bypass = true;
    rig.params.outGain = 6.0f;
    auto left = rampSignal (256), right = left;
    rig.run (left, right, 256);
    // A rig that starts out bypassed passes the ramp through sample for sample, so neither the 6
    // dB gain nor a fade shows.
    EXPECT_EQ (left, rampSignal (256));
}

namespace
{
struct FadeBackCase
{
    double sampleRate;
    int blockSize;
};

class BypassFadeBack : public ::testing::TestWithParam<FadeBackCase>
{
};
} // namespace

// A float step toward 1 can stop one rounding short of it (at 0.99999994) and stay there; the
// fade must end exactly on the processed signal instead.
TEST_P (BypassFadeBack, ProcessedShareReachesExactlyOneAfterBypassOffOnOff)
{
    const auto [rate, blockSize] = GetParam();
    EngineTestRig rig (rate, blockSize);

    // With listen on, a silent main input and a sidechain of 1, each output sample is the
    // processed share itself: 0 + (1 - 0) x share.
    rig.params.listen = true;
    const auto shareOver = [&] (double ms, bool bypass)
    {
        const int length = rig.samplesFromMs (ms);
        rig.params.bypass = bypass;
        auto left = constantSignal (length, 0.0f), right = left;
        rig.run (left, right, blockSize, constantSignal (length, 1.0f));
        return left;
    };

    // 20 ms unbypassed sets the share to 1, and the 100 ms bypassed after it, ten time constants,
    // bring it below 0.01.
    EXPECT_EQ (shareOver (20.0, false).back(), 1.0f);
    EXPECT_LT (shareOver (100.0, true).back(), 0.01f);
    const auto fadingBack = shareOver (300.0, false);
    // The first sample whose share is exactly 1; a fade that stalls one float step short never
    // produces one.
    const auto firstOne = std::find (fadingBack.begin(), fadingBack.end(), 1.0f);
    ASSERT_NE (firstOne, fadingBack.end()) << "the share never reached 1; last " << fadingBack.back();
    EXPECT_TRUE (std::all_of (firstOne, fadingBack.end(), [] (float share)
                              { return share == 1.0f; }))
        << "once on 1 the share stays there";
    // A smooth 10 ms decay only comes within one float step of 1 after about 17 time constants,
    // since e^-17 is about 4e-8, well past 100 ms, so an earlier exact 1 means the fade jumped.
    EXPECT_GT (firstOne - fadingBack.begin(), rig.samplesFromMs (100.0)) << "still a 10 ms fade, not a jump";
}

// Varies both rate and block size, including a block of 1000 samples, so the end of the fade is
// checked at several block boundaries.
INSTANTIATE_TEST_SUITE_P (RatesAndBlocks, BypassFadeBack,
                          ::testing::Values (FadeBackCase{ 48000.0, 512 }, FadeBackCase{ 44100.0, 64 },
                                             FadeBackCase{ 96000.0, 1000 }));

TEST (Listen, BothChannelsCarryTheDelayedSidechainUntouchedByMixAndGain)
{
    EngineTestRig rig;
    rig.params.listen = true;
    rig.params.mix = 0.3f;
    rig.params.outGain = 12.0f;
    rig.params.lookaheadSamples = 50;
    const auto sidechain = sineSignal (2000, 440.0, 48000.0);
    auto left = sineSignal (2000, 100.0, 48000.0), right = constantSignal (2000, 0.25f);
    rig.run (left, right, 512, sidechain);

    // Sample n must equal sidechain sample n - 50: the 50-sample lookahead delays it, and the mix
    // of 0.3 and the 12 dB gain leave it alone.
    for (int n = 50; n < 2000; ++n)
    {
        ASSERT_NEAR (left[(size_t) n], sidechain[(size_t) (n - 50)], 1.0e-7f) << n;
        ASSERT_NEAR (right[(size_t) n], sidechain[(size_t) (n - 50)], 1.0e-7f) << n;
    }
}

//==============================================================================
namespace
{
struct StereoCase
{
    // One of the EngineParams stereo constants, with 1 or 2 channels, and the constant input and
    // output levels on each side.
    int stereoMode;
    int numChannels;
    float leftIn, rightIn;
    float expectedLeft, expectedRight;
};

class StereoModes : public ::testing::TestWithParam<StereoCase>
{
};
} // namespace

TEST_P (StereoModes, DuckTheSignalTheModeSelects)
{
    const auto& c = GetParam();
    auto rig = duckedToHalf();
    rig.params.stereo = c.stereoMode;
    auto left = constantSignal (256, c.leftIn), right = constantSignal (256, c.rightIn);
    // A null right pointer makes the engine process a single channel.
    rig.processBlock (left.data(), c.numChannels == 2 ? right.data() : nullptr, 256, nullptr, nullptr, { 0 });

    EXPECT_FLOAT_EQ (left[100], c.expectedLeft);

    if (c.numChannels == 2)
        EXPECT_FLOAT_EQ (right[100], c.expectedRight);
    else
        EXPECT_EQ (right[100], c.rightIn) << "a mono engine leaves the second buffer alone";
}

// Left and right are rebuilt as mid plus side and mid minus side, so in the mid case the halved
// mid 0.375 gives 0.375 + 0.25 = 0.625 and 0.375 - 0.25 = 0.125; the pairs 1, -1 and 1, 1 have no
// mid and no side respectively, so those modes leave them whole.
INSTANTIATE_TEST_SUITE_P (Modes, StereoModes,
                          ::testing::Values (StereoCase{ EngineParams::stereoBoth, 2, 1.0f, 0.5f, 0.5f, 0.25f },
                                             // mid 0.75, side 0.25: only the mid is halved
                                             StereoCase{ EngineParams::stereoMid, 2, 1.0f, 0.5f, 0.625f, 0.125f },
                                             // only the side is halved
                                             StereoCase{ EngineParams::stereoSide, 2, 1.0f, 0.5f, 0.875f, 0.625f },
                                             StereoCase{ EngineParams::stereoMid, 2, 1.0f, -1.0f, 1.0f, -1.0f },
                                             StereoCase{ EngineParams::stereoSide, 2, 1.0f, 1.0f, 1.0f, 1.0f },
                                             // one channel: the side is 0
                                             StereoCase{ EngineParams::stereoBoth, 1, 1.0f, 7.0f, 0.5f, 0.0f },
                                             StereoCase{ EngineParams::stereoMid, 1, 1.0f, 7.0f, 0.5f, 0.0f },
                                             StereoCase{ EngineParams::stereoSide, 1, 1.0f, 7.0f, 1.0f, 0.0f }));

TEST (DuckSwitch, DuckOffLeavesTheSignalUnducked)
{
    auto rig = duckedToHalf();
    rig.params.duckOn = false;
    auto left = constantSignal (256, 1.0f), right = left;
    rig.processBlock (left.data(), right.data(), 256, nullptr, nullptr, { 0 });
    // With the duck off, the 0.5 curve leaves the signal at 1.
    EXPECT_EQ (left[100], 1.0f);
}

TEST (MixAndGain, MixBlendsAgainstTheDryAndGainScalesTheResult)
{
    auto rig = duckedToHalf();
    rig.params.mix = 0.25f;
    rig.params.outGain = -6.0f;
    auto left = constantSignal (256, 1.0f), right = left;
    rig.processBlock (left.data(), right.data(), 256, nullptr, nullptr, { 0 });
    // The wet 0.5 is blended a quarter of the way in from the dry 1, giving 0.875, and -6 dB then
    // scales it by about 0.501.
    EXPECT_FLOAT_EQ (left[100], (1.0f + (0.5f - 1.0f) * 0.25f) * std::pow (10.0f, -6.0f / 20.0f));
}

//==============================================================================
namespace
{
struct CrossoverSettings
{
    double sampleRate;
    float xLow, xHigh;
};

class ThreeBandSum : public ::testing::TestWithParam<CrossoverSettings>
{
};

// Evaluates the DFT of the response at one frequency, the sum of h[n] e^(-j 2 pi f n / rate); an
// all-pass has magnitude 1 at every frequency.
double magnitudeAt (const std::vector<float>& impulseResponse, double frequency, double sampleRate)
{
    std::complex<double> sum;

    for (size_t n = 0; n < impulseResponse.size(); ++n)
        sum += (double) impulseResponse[n] * std::polar (1.0, -2.0 * pi * frequency * (double) n / sampleRate);

    return std::abs (sum);
}
} // namespace

TEST_P (ThreeBandSum, IsAnAllPass)
{
    const auto [rate, xLow, xHigh] = GetParam();
    EngineTestRig rig (rate, 512);
    rig.params.multiband = true;
    rig.params.xLow = xLow;
    rig.params.xHigh = xHigh;
    // An impulse followed by 32768 samples, so the split's decaying response is all captured in
    // the sum.
    auto left = constantSignal (32768, 0.0f), right = left;
    left[0] = 1.0f;
    rig.run (left, right, 512);

    // Steps up by a factor of 1.25 from 20 Hz to just below 0.45 times the rate, for example below
    // 21600 Hz at 48 kHz.
    for (double f = 20.0; f < 0.45 * rate; f *= 1.25)
        EXPECT_NEAR (magnitudeAt (left, f, rate), 1.0, 1.0e-3) << f << " Hz";
}

// The second case puts the low crossover above the high one, and the last puts 16000 Hz above the
// 11025 Hz half-rate of 22050 Hz; the sum must still be an all-pass in both.
INSTANTIATE_TEST_SUITE_P (Crossovers, ThreeBandSum,
                          ::testing::Values (CrossoverSettings{ 48000.0, 120.0f, 3000.0f },
                                             CrossoverSettings{ 48000.0, 3000.0f, 1000.0f },
                                             CrossoverSettings{ 44100.0, 30.0f, 16000.0f },
                                             CrossoverSettings{ 22050.0, 500.0f, 16000.0f }));

namespace
{
struct SoloCase
{
    int solo;
    double frequency;
    bool heard;
};

class BandSolo : public ::testing::TestWithParam<SoloCase>
{
};

// Returns output RMS over input RMS across samples 12000 to 24000, leaving the first 250 ms at 48
// kHz for the filters to settle.
double soloedLevel (int solo, double frequency, bool multiband, float mix = 1.0f)
{
    EngineTestRig rig;
    rig.params.multiband = multiband;
    rig.params.solo = solo;
    rig.params.mix = mix;
    auto left = sineSignal (24000, frequency, 48000.0), right = left;
    const auto input = left;
    rig.run (left, right, 512);
    return rms (left, 12000, 24000) / rms (input, 12000, 24000);
}
} // namespace

TEST_P (BandSolo, OnlyTheSoloedBandIsHeard)
{
    const auto [solo, frequency, heard] = GetParam();
    const double level = soloedLevel (solo, frequency, true);

    // 20 log10 (0.89) is about -1 dB and 0.1 is -20 dB.
    if (heard)
        EXPECT_GT (level, 0.89) << "within 1 dB";
    else
        EXPECT_LT (level, 0.1) << "at least 20 dB down";
}

INSTANTIATE_TEST_SUITE_P (Bands, BandSolo,
                          ::testing::Values (SoloCase{ EngineParams::soloLow, 40.0, true },
                                             SoloCase{ EngineParams::soloLow, 1000.0, false },
                                             SoloCase{ EngineParams::soloLow, 12000.0, false },
                                             SoloCase{ EngineParams::soloMid, 40.0, false },
                                             SoloCase{ EngineParams::soloMid, 900.0, true },
                                             SoloCase{ EngineParams::soloMid, 12000.0, false },
                                             SoloCase{ EngineParams::soloHigh, 40.0, false },
                                             SoloCase{ EngineParams::soloHigh, 1000.0, false },
                                             SoloCase{ EngineParams::soloHigh, 12000.0, true }));

TEST (BandSoloMix, MixZeroHearsTheWholeRecombinedSum)
{
    // With mix 0 the solo is not heard, and the three bands together pass frequencies outside the
    // mid band at full level.
    EXPECT_NEAR (soloedLevel (EngineParams::soloMid, 40.0, true, 0.0f), 1.0, 1.0e-3);
    EXPECT_NEAR (soloedLevel (EngineParams::soloMid, 12000.0, true, 0.0f), 1.0, 1.0e-3);
}

TEST (BandSoloMix, SoloWithoutMultibandHasNoEffect)
{
    // The tighter 1e-6 tolerance shows that with the split off the solo leaves the signal as it
    // was.
    EXPECT_NEAR (soloedLevel (EngineParams::soloHigh, 40.0, false), 1.0, 1.0e-6);
}

//==============================================================================
namespace
{
struct RingCase
{
    int carrier;
    float bias;
    float ringEnv;
    float expectedGain;
};

class RingWithSilentSidechain : public ::testing::TestWithParam<RingCase>
{
};
} // namespace

TEST_P (RingWithSilentSidechain, ScalesTheBandByTheIdleCarrier)
{
    // Each case plays a constant 1 against a silent sidechain and reads the last of 4800 samples,
    // after the ring settings have settled.
    const auto [carrier, bias, ringEnv, expected] = GetParam();
    EngineTestRig rig;
    rig.params.ringOn = true;
    rig.params.ringCarrier = carrier;
    rig.params.ringBias = bias;
    rig.params.ringEnv = ringEnv;
    auto left = constantSignal (4800, 1.0f), right = left;
    rig.run (left, right, 512, constantSignal (4800, 0.0f));

    EXPECT_NEAR (left[4799], expected, 1.0e-5f);
}

INSTANTIATE_TEST_SUITE_P (Carriers, RingWithSilentSidechain,
                          ::testing::Values (RingCase{ EngineParams::carrierSidechain, 1.0f, 0.0f, 0.5f }, // AM: c' = 0.5
                                             RingCase{ EngineParams::carrierSidechain, 0.0f, 0.0f, 0.0f }, // RM: c' = 0
                                             RingCase{ EngineParams::carrierRectified, 0.0f, 0.0f, 1.0f }, // 1 - |0| = 1
                                             // Env follow 1 and no curve running: the amount is 0.
                                             RingCase{ EngineParams::carrierSidechain, 0.0f, 1.0f, 1.0f }));

TEST (Ring, EnvFollowZeroHoldsTheAmountAtRingDepthWhileACurveRuns)
{
    EngineTestRig rig;
    rig.showGainDirectly();
    rig.params.duckOn = false;
    rig.params.ringOn = true;
    rig.params.ringCarrier = EngineParams::carrierSidechain;
    rig.params.ringBias = 1.0f;
    rig.params.ringEnv = 0.0f;
    rig.params.ringDepth[0] = 0.6f;
    auto left = constantSignal (9600, 1.0f), right = left;
    // The note at 4800 starts a curve, so sample 4799 is read before it and sample 4900 during it.
    rig.run (left, right, 512, constantSignal (9600, 0.0f), { 4800 });

    // amount 0.6 with c' = 0.5: y + 0.6 (0.5 y - y) = 0.7 y, before and during the curve.
    EXPECT_NEAR (left[4799], 0.7f, 1.0e-5f);
    EXPECT_NEAR (left[4800 + 100], 0.7f, 1.0e-5f);
}

TEST (Ring, RingAmountFollowsTheRingCurveOnceTheCountdownEnds)
{
    EngineTestRig rig;
    rig.showGainDirectly();
    rig.params.duckOn = false;
    rig.params.ringOn = true;
    rig.params.ringCarrier = EngineParams::carrierSidechain;
    rig.params.ringBias = 0.0f;
    rig.params.smooth = 0.0f; // the ring amount still smooths over 0.5 ms
    // Only the curve set in slot 4 is flat at 1; the duck is off, so the gain curve plays no part.
    rig.setCurve (4, 0, flatCurve (1.0f));
    auto left = constantSignal (9600, 1.0f), right = left;
    rig.run (left, right, 512, constantSignal (9600, 0.0f), { 1000 });

    EXPECT_EQ (left[999], 1.0f);
    // 240 samples is ten times the 24 samples that 0.5 ms spans at 48 kHz, enough for the smoothed
    // amount to reach 1.
    EXPECT_NEAR (left[1000 + 240], 0.0f, 1.0e-4f) << "full ring modulation by a silent carrier";
}

TEST (Ring, ToneFilterBelow19999HzSmoothsTheModulatedSignal)
{
    EngineTestRig rig;
    rig.params.ringOn = true;
    rig.params.ringCarrier = EngineParams::carrierSidechain;
    rig.params.ringEnv = 0.0f;
    rig.params.ringBias = 0.0f;
    rig.params.ringTone = 200.0f;
    const auto sidechain = sineSignal (9600, 5000.0, 48000.0, 1.0f);
    auto left = constantSignal (9600, 1.0f), right = left;
    rig.run (left, right, 512, sidechain);

    // Fully ring-modulated DC is the carrier itself: 5 kHz, which a 200 Hz low-pass removes.
    EXPECT_LT (rms (left, 4800, 9600), 0.05);

    EngineTestRig open;
    // Copies every setting, so the tone is the only difference between the two runs.
    open.params = rig.params;
    open.params.ringTone = 19999.0f;
    auto openLeft = constantSignal (9600, 1.0f), openRight = openLeft;
    open.run (openLeft, openRight, 512, sidechain);
    // A unit sine has an RMS of about 0.707, so above 0.6 most of the 5 kHz carrier passes with
    // the tone at 19999 Hz.
    EXPECT_GT (rms (openLeft, 4800, 9600), 0.6);
}
