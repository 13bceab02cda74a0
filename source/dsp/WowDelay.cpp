#include "dsp/WowDelay.h"

#include "dsp/InterpolatedRead.h"

#include <cmath>

WowDelay::WowDelay (int rate, int maxDelaySamples)
    : sampleRate (rate),
      length (maxDelaySamples < 1 ? 1 : 2 * maxDelaySamples),
      buffer (static_cast<size_t> (length), 0.0f)
{
    delay.coefficient = SmootherCoefficientSingle (0.003f, static_cast<float> (rate));
}

float WowDelay::ProcessSingle (float input) noexcept
{
    buffer[static_cast<size_t> (writeIndex)] = input;

    const double p = lfoPhase;
    lfoPhase = p + phaseIncrement;
    if (lfoPhase >= 1.0)
        lfoPhase -= 1.0;

    // 2 pi as the single-precision constant widened to double; the sweep starts at its minimum.
    const float lfo = static_cast<float> ((1.0 - std::cos (6.2831854820251465 * p)) / 2.0);

    // On the first sample SetTarget jumps (snapNext is still set) and Tick has nothing left to do.
    delay.SetTarget (lfo * depthSamples + static_cast<float> (baseDelaySamples));
    const float d = delay.Tick();

    lastOutput = ReadInterpolated (buffer.data(), length, writeIndex, d);
    if (++writeIndex == length)
        writeIndex = 0;
    return lastOutput;
}

void WowDelay::SetFrequencyHz (float hz) noexcept
{
    frequencyHz = hz;
    phaseIncrement = 1.0 / static_cast<double> (static_cast<float> (sampleRate) / hz);
}
