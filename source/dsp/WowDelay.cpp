#include "dsp/WowDelay.h"

#include "dsp/DspAssert.h"
#include "dsp/TwoPi.h"

#include <cmath>

WowDelay::WowDelay (int rate, int maxDelaySamples)
    : sampleRate (rate),
      ring (DelayRing::LengthFor (maxDelaySamples)),
      delay (SmootherCoefficientSingle (0.003f, static_cast<float> (rate)))
{}

float WowDelay::ProcessSingle (float input) noexcept
{
    ring.Write (input);

    // A raised cosine in double precision, from the single-precision 2 pi
    // widened; the sweep starts at its minimum.
    const double p = lfo.Advance();
    const float value = static_cast<float> ((1.0 - std::cos (static_cast<double> (twoPi) * p)) / 2.0);

    // On the first sample SetTarget jumps (the smoother is still snapping) and Tick has nothing left to do.
    delay.SetTarget (value * depthSamples + static_cast<float> (baseDelaySamples));
    lastOutput = ring.Read (delay.Tick());
    ring.Advance();
    return lastOutput;
}

void WowDelay::SetBaseDelaySamples (int samples) noexcept
{
    LAMENTINE_ASSERT (samples >= 0 && samples < ring.Length());
    baseDelaySamples = samples;
}

void WowDelay::SetFrequencyHz (float hz) noexcept
{
    frequencyHz = hz;
    lfo.SetFrequencyHz (hz, static_cast<float> (sampleRate));
}
