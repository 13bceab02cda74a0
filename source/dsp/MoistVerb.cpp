#include "dsp/MoistVerb.h"

#include "dsp/Hadamard.h"

#include <cmath>

namespace
{
/** Index of each line's length, in milliseconds, in the sequence of primes
    2, 3, 5, 7, ... (index 0 is 2): 29, 31, 37, 59, 79, 83, 107, 113, 139,
    223, 251, 257, 269, then the three short lines 3, 5 and 11.
*/
constexpr int kPrimeIndices[MoistVerb::numLines] { 9, 10, 11, 16, 21, 22, 27, 29, 33, 47, 53, 54, 56, 1, 2, 4 };

constexpr int NthPrime (int index)
{
    int found = -1;
    int candidate = 1;
    while (found < index)
    {
        ++candidate;
        bool isPrime = true;
        for (int d = 2; d * d <= candidate; ++d)
            if (candidate % d == 0)
                isPrime = false;
        if (isPrime)
            ++found;
    }
    return candidate;
}

static_assert (NthPrime (0) == 2 && NthPrime (9) == 29 && NthPrime (56) == 269, "prime table");

/** Output taps of the sixteen lines after their feedback gain, added left to
    right. The first term is the one the sides do not share: line 0 on the
    left, line 1 on the right.
*/
inline float TapSum (float sideTap, const float* a) noexcept
{
    return sideTap + 0.35f * a[2] + 0.35f * a[3] + 0.25f * a[4] + 0.15f * a[5]
         + 0.0625f * a[6] + 0.0625f * a[7] + 0.25f * a[8] + 0.25f * a[9]
         + 0.35f * a[10] + 0.35f * a[11] + 0.25f * a[12] + 0.15f * a[13]
         + 0.0625f * a[14] + 0.0625f * a[15];
}

Smoother MakeGainSmoother (unsigned sampleRate)
{
    Smoother s;
    s.coefficient = SmootherCoefficient (0.25f, static_cast<double> (sampleRate));
    return s;
}
} // namespace

MoistVerb::MoistVerb (unsigned rate, int channelCount)
    : dryGain (MakeGainSmoother (rate)),
      wetGain (MakeGainSmoother (rate)),
      sampleRate (rate),
      numChannels (channelCount)
{
    lines.reserve (numLines);
    for (int j = 0; j < numLines; ++j)
    {
        const float primeMs = static_cast<float> (NthPrime (kPrimeIndices[j]));
        delayLengths[static_cast<size_t> (j)] = primeMs * static_cast<float> (sampleRate) / 1000.0f;
        const int base = static_cast<int> (delayLengths[static_cast<size_t> (j)]);

        // The modulation only shortens a line (it dips from base towards 0.998 x base),
        // so a buffer of base + 2 samples holds every read, the interpolation's second
        // sample included. The line allocates twice the value passed.
        lines.emplace_back (static_cast<int> (sampleRate), (base + 3) / 2);
        ModulatedDelay& line = lines.back();
        line.SetDelaySamples (static_cast<float> (base));
        line.SetFrequencyHz (1.1f);
        line.SetDepth (0.002f);
        line.SetSweepFromZero (false);
    }
}

void MoistVerb::SetDecayMs (float ms) noexcept
{
    // Whole samples, as the unsigned count it stands for; a negative or NaN decay counts as 0,
    // which makes every gain 0 (the exponent becomes minus infinity).
    const float product = static_cast<float> (sampleRate) * (ms / 1000.0f);
    const float decaySamples = product > 0.0f ? std::trunc (product) : 0.0f;

    for (size_t j = 0; j < numLines; ++j)
        feedbackGains[j] = std::pow (10.0f, -3.0f * delayLengths[j] / decaySamples);
}

void MoistVerb::Process (unsigned numSamples, float* const* channels) noexcept
{
    float* left = channels[0];
    float* right = numChannels >= 2 ? channels[1] : channels[0];
    const bool stereo = numChannels >= 2;

    for (unsigned i = 0; i < numSamples; ++i)
    {
        float a[numLines];
        for (size_t j = 0; j < numLines; ++j)
            a[j] = lines[j].Peek() * feedbackGains[j];

        float h[numLines];
        Hadamard16 (a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7],
                    a[8], a[9], a[10], a[11], a[12], a[13], a[14], a[15],
                    h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7],
                    h[8], h[9], h[10], h[11], h[12], h[13], h[14], h[15]);

        const float l = left[i];
        const float r = right[i];
        const float mid = (l + r) * 0.5f;
        lines[0].ProcessSingle (l + h[0]);
        lines[1].ProcessSingle (r + h[1]);
        for (size_t k = 2; k < numLines; ++k)
            lines[k].ProcessSingle (h[k] + mid);

        const float d = dryGain.Tick();
        const float w = wetGain.Tick();

        left[i] = l * d + TapSum (0.35f * a[0], a) * w;
        if (stereo)
            right[i] = r * d + TapSum (0.35f * a[1], a) * w;
    }
}

size_t MoistVerb::MemoryBytes() const noexcept
{
    size_t bytes = 0;
    for (const ModulatedDelay& line : lines)
        bytes += static_cast<size_t> (line.GetBufferLength()) * sizeof (float);
    return bytes;
}
