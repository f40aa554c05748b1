#pragma once

#include "processor/engine/Biquad.h"

/** The yardstick for the engine's speed: twelve double-precision biquads in transposed
    direct form II per channel, in series, run sample by sample over left and right. It is
    about the least work a three-band stereo engine with Linkwitz-Riley crossovers must do.
*/
class ReferenceFilterBank
{
public:
    static constexpr int numSections = 12;

    explicit ReferenceFilterBank (double sampleRate)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int s = 0; s < numSections; ++s)
            {
                const double cutoff = 100.0 * (s + 1);

                if (s % 2 == 0)
                    sections[channel][s].setButterworthLowPass (cutoff * 10.0, sampleRate);
                else
                    sections[channel][s].setButterworthHighPass (cutoff, sampleRate);
            }
    }

    void process (float* left, float* right, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            double l = left[i], r = right[i];

            for (int s = 0; s < numSections; ++s)
            {
                l = sections[0][s].process (l);
                r = sections[1][s].process (r);
            }

            left[i] = (float) l;
            right[i] = (float) r;
        }
    }

private:
    Biquad sections[2][numSections];
};
