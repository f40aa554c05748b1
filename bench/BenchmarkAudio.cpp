/*
 * Synthesises the shared benchmark signal once, on the first call to get: a two-tone chord plus
 * Gaussian noise on the main pair, and a half-second kick train on the sidechain pair. The fixed
 * seed keeps the audio the same from run to run.
 */
#include "BenchmarkAudio.h"

#include <cmath>
#include <numbers>
#include <random>

namespace
{
BenchmarkAudio makeAudio()
{
    BenchmarkAudio audio;
    audio.left.resize (BenchmarkAudio::length);
    audio.right.resize (BenchmarkAudio::length);
    audio.sidechainLeft.resize (BenchmarkAudio::length);
    audio.sidechainRight.resize (BenchmarkAudio::length);

    std::mt19937 random (1234);
    std::normal_distribution<float> noise (0.0f, 0.2f);
    // 24000 samples at 48 kHz; taking i % kickPeriod below restarts each kick's envelope and phase
    // at zero.
    const int kickPeriod = (int) (0.5 * BenchmarkAudio::sampleRate);

    for (int i = 0; i < BenchmarkAudio::length; ++i)
    {
        const double t = i / BenchmarkAudio::sampleRate;
        const auto chord = (float) (0.2 * std::sin (2.0 * std::numbers::pi * 220.0 * t)
                                    + 0.1 * std::sin (2.0 * std::numbers::pi * 277.0 * t));
        audio.left[(size_t) i] = chord + noise (random);
        audio.right[(size_t) i] = chord + noise (random);

        // A decaying 60 Hz thump with a click on top, every half second.
        const int sinceKick = i % kickPeriod;
        const double k = sinceKick / BenchmarkAudio::sampleRate;
        const auto kick = (float) (0.9 * std::exp (-k * 25.0) * std::sin (2.0 * std::numbers::pi * 60.0 * k)
                                   + (sinceKick < 48 ? 0.5 : 0.0));
        audio.sidechainLeft[(size_t) i] = kick + 0.01f * noise (random);
        audio.sidechainRight[(size_t) i] = kick + 0.01f * noise (random);
    }

    return audio;
}
} // namespace

const BenchmarkAudio& BenchmarkAudio::get()
{
    // Built on first use; every later call returns this same object.
    static const BenchmarkAudio audio = makeAudio();
    return audio;
}
