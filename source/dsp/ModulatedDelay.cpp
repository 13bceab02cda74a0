/*
 * Builds one delay line from a DelayRing and a DelaySweep whose Smoothers glide each setting.
 * ProcessSingle writes the input before taking the sweep's next delay and reading at it, then
 * advances the ring; Peek repeats that read without changing any state.
 */
#include "dsp/ModulatedDelay.h"

#include "dsp/DspAssert.h"

namespace
{
// The coefficient is computed in single precision from the glide time in seconds and the rate as a
// float.
Smoother MakeSmoother (float seconds, int sampleRate)
{
    return Smoother (SmootherCoefficientSingle (seconds, static_cast<float> (sampleRate)));
}
} // namespace

// Each setting gets its own glide: depth 0.05 s, base delay 0.035 s, shape 0.25 s and phase offset
// 0.03 s.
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
      ring (DelayRing::LengthFor (maxDelaySamples)),
      sweep (MakeSweep (rate))
{}

// The input is written before the read and the ring advances only after it, so the read sees this
// sample's write.
float ModulatedDelay::ProcessSingle (float input) noexcept
{
    ring.Write (input);
    currentDelay = sweep.Next();
    lastOutput = ring.Read (currentDelay);
    ring.Advance();
    return lastOutput;
}

float ModulatedDelay::Peek() const noexcept { return ring.Read (currentDelay); }

void ModulatedDelay::SetDelaySamples (float samples) noexcept
{
    LAMENTINE_ASSERT (samples >= 0.0f && samples <= static_cast<float> (ring.Length()));
    sweep.delaySamples.SetTarget (samples);
}

// frequencyHz is kept for GetFrequencyHz; the LFO's increment is derived from the rate converted
// to float.
void ModulatedDelay::SetFrequencyHz (float hz) noexcept
{
    frequencyHz = hz;
    sweep.lfo.SetFrequencyHz (hz, static_cast<float> (sampleRate));
}
