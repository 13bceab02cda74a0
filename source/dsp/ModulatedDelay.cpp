#include "dsp/ModulatedDelay.h"

#include "dsp/InterpolatedRead.h"

#include <cmath>

namespace
{
Smoother MakeSmoother (float seconds, int sampleRate)
{
    Smoother s;
    s.coefficient = SmootherCoefficientSingle (seconds, static_cast<float> (sampleRate));
    return s;
}

/** Shapes 1 to 3 are curves of a triangle t that is 0.5 at p = 0, 1 at 0.25,
    0.5 at 0.5 and 0 at 0.75; shape 0 is the sine it approximates.
*/
float WaveValue (int shape, float p) noexcept
{
    const float t = 2.0f * std::fabs (std::fabs ((p - std::floor (p)) - 0.25f) - 0.5f);
    switch (shape)
    {
        case 0:  return (std::sin (6.2831855f * p) + 1.0f) * 0.5f;
        case 1:  return t * t;
        case 2:  return t;
        case 3:  return 1.0f - t * t;
        default: return 0.0f;
    }
}
} // namespace

ModulatedDelay::ModulatedDelay (int rate, int maxDelaySamples)
    : sampleRate (rate),
      depth (MakeSmoother (0.05f, rate)),
      delaySamples (MakeSmoother (0.035f, rate)),
      length (maxDelaySamples < 1 ? 1 : 2 * maxDelaySamples),
      buffer (static_cast<size_t> (length), 0.0f),
      shape (MakeSmoother (0.25f, rate)),
      phaseOffset (MakeSmoother (0.03f, rate))
{
}

float ModulatedDelay::LfoValue (float s, float p) noexcept
{
    const int a = static_cast<int> (s);
    const int b = a < 3 ? a + 1 : a;
    const float blend = s - static_cast<float> (a);
    return (1.0f - blend) * WaveValue (a, p) + blend * WaveValue (b, p);
}

float ModulatedDelay::ProcessSingle (float input) noexcept
{
    buffer[static_cast<size_t> (writeIndex)] = input;

    const float offset = phaseOffset.Tick();
    const float s = shape.Tick();
    float p = static_cast<float> (static_cast<double> (offset) + lfoPhase);
    if (p >= 1.0f)
        p -= 1.0f;
    const float lfo = LfoValue (s, p);

    lfoPhase += phaseIncrement;
    if (lfoPhase >= 1.0)
        lfoPhase -= 1.0;

    const float base = delaySamples.Tick();
    const float dep = depth.Tick();
    float m = lfo * dep * base;
    if (! sweepFromZero)
        m = base - m;
    currentDelay = m;

    lastOutput = ReadInterpolated (buffer.data(), length, writeIndex, m);
    if (++writeIndex == length)
        writeIndex = 0;
    return lastOutput;
}

float ModulatedDelay::Peek() const noexcept
{
    return ReadInterpolated (buffer.data(), length, writeIndex, currentDelay);
}

void ModulatedDelay::SetFrequencyHz (float hz) noexcept
{
    frequencyHz = hz;
    phaseIncrement = 1.0 / static_cast<double> (static_cast<float> (sampleRate) / hz);
}
