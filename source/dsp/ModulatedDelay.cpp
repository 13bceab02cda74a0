#include "dsp/ModulatedDelay.h"

#include "dsp/InterpolatedRead.h"

namespace
{
Smoother MakeSmoother (float seconds, int sampleRate)
{
    Smoother s;
    s.coefficient = SmootherCoefficientSingle (seconds, static_cast<float> (sampleRate));
    return s;
}
} // namespace

DelaySweep ModulatedDelay::MakeSweep (int rate)
{
    DelaySweep sweep;
    sweep.depth = MakeSmoother (0.05f, rate);
    sweep.delaySamples = MakeSmoother (0.035f, rate);
    sweep.shape = MakeSmoother (0.25f, rate);
    sweep.phaseOffset = MakeSmoother (0.03f, rate);
    return sweep;
}

ModulatedDelay::ModulatedDelay (int rate, int maxDelaySamples)
    : sampleRate (rate),
      length (maxDelaySamples < 1 ? 1 : 2 * maxDelaySamples),
      buffer (static_cast<size_t> (length), 0.0f),
      sweep (MakeSweep (rate))
{
}

float ModulatedDelay::ProcessSingle (float input) noexcept
{
    buffer[static_cast<size_t> (writeIndex)] = input;

    const float m = sweep.Next();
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
    sweep.SetFrequencyHz (hz, sampleRate);
}
