#include "dsp/Chorus.h"

#include "dsp/DspAssert.h"

#include <cmath>

namespace
{
constexpr float kTapRateHz = 0.20225425f;

/** Tap A sweeps base .. base + depth; its buffer covers the whole sweep plus
    the one sample the interpolation reads beyond it (and a sample of rounding),
    so the top of the sweep never wraps round to the newest samples.
*/
int TapAMaxDelaySamples (int base, float depthSamples)
{
    const float longest = static_cast<float> (base) + depthSamples + 2.0f;
    return static_cast<int> (std::ceil (longest * 0.5f));
}
} // namespace

Chorus::Chorus (unsigned numChannels, float sampleRate)
{
    const int rate = static_cast<int> (sampleRate);
    const int baseA = static_cast<int> (sampleRate * 0.00666f);
    const int baseB = static_cast<int> (sampleRate * 0.010776106f);
    const float sweep = 0.001618034f * sampleRate; // depth * rate: 8 ms of sweep

    channels.reserve (numChannels);
    for (unsigned c = 0; c < numChannels; ++c)
    {
        Smoother mix (SmootherCoefficientSingle (0.002f, sampleRate));
        mix.RestAt (0.5f);

        channels.push_back ({ WowDelay (rate, TapAMaxDelaySamples (baseA, sweep / kTapRateHz)),
                              WowDelay (rate, static_cast<int> (0.00666f * sampleRate * 2.0f)), mix });
        Channel& ch = channels.back();

        if (baseA < ch.tapA.GetBufferLength())
            ch.tapA.SetBaseDelaySamples (baseA);
        if (baseB < ch.tapB.GetBufferLength())
            ch.tapB.SetBaseDelaySamples (baseB);

        ch.tapA.SetFrequencyHz (kTapRateHz);
        ch.tapB.SetFrequencyHz (kTapRateHz);

        const float lengthA = static_cast<float> (ch.tapA.GetBufferLength());
        const float q = lengthA > sweep ? sweep : lengthA - 1.0f;
        ch.tapA.SetDepthSamples (q / kTapRateHz);
    }
}

float Chorus::ProcessSingle (float x, int channel) noexcept
{
    LAMENTINE_ASSERT (channel >= 0 && static_cast<size_t> (channel) < channels.size());
    Channel& ch = channels[static_cast<size_t> (channel)];
    const float sum = ch.tapA.ProcessSingle (x) + ch.tapB.ProcessSingle (x);
    float wet = sum * 0.5f;
    if (channel == 1)
        wet = -wet;
    const float m = ch.mix.Tick();
    return (1.0f - m) * x + wet * m;
}

void Chorus::Process (float* const* io, unsigned numSamples) noexcept
{
    for (size_t c = 0; c < channels.size(); ++c)
        for (unsigned i = 0; i < numSamples; ++i)
            io[c][i] = ProcessSingle (io[c][i], static_cast<int> (c));
}
