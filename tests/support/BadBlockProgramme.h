#pragma once

#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

/** One second at 48 kHz in blocks of 512 for the tests of bad input: both main channels with
    content in all three bands, different on each side; clicks on the sidechain that trigger
    the curve; and block 20 filled with one bad value on the main pair or on the sidechain.
    After the last bad sample, the output must be finite again within one latency and one
    block (the deadline), and some time later (the settling, for the filters to forget where
    they started) match the output of the same programme with silence in the bad block; a
    click after that shows the ducking.
*/
struct BadBlockProgramme
{
    static constexpr double sampleRate = 48000.0;
    static constexpr int length = 48000;
    static constexpr int blockSize = 512;
    static constexpr int firstBad = 20 * blockSize;
    static constexpr int lastBad = firstBad + blockSize - 1;
    static constexpr int settleSamples = 2400; // 50 ms
    static constexpr int hitAt = 14400;        // a click after the deadline and the settling

    static constexpr int deadline (int latency) { return lastBad + latency + blockSize; }

    std::vector<float> left, right, sidechain;

    BadBlockProgramme()
    {
        const auto tone = [] (int i, double f1, double f2, double f3)
        {
            const double t = i / sampleRate, w = 2.0 * std::numbers::pi;
            return (float) (0.2 * std::sin (w * f1 * t) + 0.2 * std::sin (w * f2 * t) + 0.1 * std::sin (w * f3 * t));
        };

        for (int i = 0; i < length; ++i)
        {
            left.push_back (tone (i, 60.0, 1000.0, 6000.0));
            right.push_back (tone (i, 80.0, 1300.0, 7000.0));
        }

        sidechain.assign ((size_t) length, 0.0f);

        for (const int click : { 4800, hitAt, 24000, 33600, 43200 })
            sidechain[(size_t) click] = 1.0f;
    }

    void fillBadBlock (bool onSidechain, float value)
    {
        for (int i = firstBad; i <= lastBad; ++i)
        {
            if (onSidechain)
                sidechain[(size_t) i] = value;
            else
                left[(size_t) i] = right[(size_t) i] = value;
        }
    }

    static std::string nameOf (float badValue)
    {
        if (std::isnan (badValue))
            return "NaN";

        if (std::isinf (badValue))
            return badValue > 0.0f ? "PlusInf" : "MinusInf";

        return "Max";
    }

    /** The output's level just after the click at hitAt is heard, relative to its level
        before: well below 1 where the output ducks.
    */
    static double levelAtHitRelativeToBefore (const std::vector<float>& output, int latency)
    {
        const int heard = hitAt + latency;
        return rms (output, heard + 50, heard + 500) / rms (output, heard - 1500, heard - 50);
    }

    static double rms (const std::vector<float>& signal, int from, int to)
    {
        double sum = 0.0;

        for (int i = from; i < to; ++i)
            sum += (double) signal[(size_t) i] * signal[(size_t) i];

        return std::sqrt (sum / (to - from));
    }
};

/** A host test's case: one of its settings, and the bad value on the main pair or the
    sidechain.
*/
template <typename Setting>
struct BadBlockCase
{
    const Setting* setting;
    bool onSidechain;
    float value;

    std::string name() const
    {
        return std::string (setting->name) + (onSidechain ? "Sidechain" : "Main") + BadBlockProgramme::nameOf (value);
    }
};

template <typename Setting>
void PrintTo (const BadBlockCase<Setting>& c, std::ostream* out)
{
    *out << c.name();
}

/** Every setting with NaN and both infinities, on the main pair and on the sidechain. */
template <typename Setting, size_t numSettings>
std::vector<BadBlockCase<Setting>> badBlockCases (const Setting (&settings)[numSettings])
{
    std::vector<BadBlockCase<Setting>> cases;

    for (const auto& setting : settings)
        for (const bool onSidechain : { false, true })
            for (const float value : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity() })
                cases.push_back ({ &setting, onSidechain, value });

    return cases;
}
