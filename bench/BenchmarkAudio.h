#pragma once

#include <vector>

/** Two seconds of stereo programme and a stereo sidechain with a kick every 500 ms, the
    same for every benchmark of a run.
*/
struct BenchmarkAudio
{
    static constexpr double sampleRate = 48000.0;
    static constexpr int length = 96000;

    std::vector<float> left, right, sidechainLeft, sidechainRight;

    static const BenchmarkAudio& get();
};
