#include "dsp/DelaySweep.h"


#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr float kTwoPi = 6.2831855f;

/** Shapes 1 to 3 are curves of a triangle t that is 0.5 at p = 0, 1 at 0.25,
    0.5 at 0.5 and 0 at 0.75; shape 0 is the sine it approximates.
*/
float WaveValue (int shape, float p) noexcept
{
    const float t = 2.0f * std::fabs (std::fabs ((p - std::floor (p)) - 0.25f) - 0.5f);
    switch (shape)
    {
        case 0:  return (std::sin (kTwoPi * p) + 1.0f) * 0.5f;
        case 1:  return t * t;
        case 2:  return t;
        case 3:  return 1.0f - t * t;
        default: return 0.0f;
    }
}

bool SameBits (float a, float b) noexcept { return std::memcmp (&a, &b, sizeof a) == 0; }
bool SameBits (double a, double b) noexcept { return std::memcmp (&a, &b, sizeof a) == 0; }

bool SameSmoother (const Smoother& a, const Smoother& b) noexcept
{
    return SameBits (a.current, b.current) && SameBits (a.target, b.target)
        && SameBits (a.coefficient, b.coefficient) && a.snapNext == b.snapNext;
}

bool Steady (const Smoother& s) noexcept { return s.current == s.target && std::isfinite (s.current); }

/** What a tick of a smoother at its target changes. */
void TickSteady (Smoother& s) noexcept { s.snapNext = false; }
} // namespace

void DelaySweep::SetFrequencyHz (float hz, int sampleRate) noexcept
{
    phaseIncrement = 1.0 / static_cast<double> (static_cast<float> (sampleRate) / hz);
}

float DelaySweep::LfoValue (float s, float p) noexcept
{
    const int a = static_cast<int> (s);
    const int b = a < 3 ? a + 1 : a;
    const float blend = s - static_cast<float> (a);
    return (1.0f - blend) * WaveValue (a, p) + blend * WaveValue (b, p);
}

float DelaySweep::Next() noexcept
{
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
    return m;
}

bool DelaySweep::IsSteady() const noexcept
{
    return Steady (depth) && Steady (delaySamples) && Steady (shape) && Steady (phaseOffset)
        && std::isfinite (lfoPhase) && std::isfinite (phaseIncrement);
}

void DelaySweep::Skip (int n) noexcept
{
    if (n <= 0)
        return;
    for (Smoother* s : { &depth, &delaySamples, &shape, &phaseOffset })
        TickSteady (*s);
    for (int k = 0; k < n; ++k)
    {
        lfoPhase += phaseIncrement;
        if (lfoPhase >= 1.0)
            lfoPhase -= 1.0;
    }
}

void DelaySweep::Render (float* delays, int n, kernels::SweepDelays vectorLoop) noexcept
{
    if (n <= 0)
        return;
    if (! IsSteady())
    {
        for (int k = 0; k < n; ++k)
            delays[k] = Next();
        return;
    }

    // Settings at their targets: only the phase moves, so the shape pair, the
    // blend and the scaling are the same for the whole block.
    for (Smoother* s : { &depth, &delaySamples, &shape, &phaseOffset })
        TickSteady (*s);
    const double offset = static_cast<double> (phaseOffset.current);
    kernels::SweepShape parts;
    parts.a = static_cast<int> (shape.current);
    parts.b = parts.a < 3 ? parts.a + 1 : parts.a;
    parts.blend = shape.current - static_cast<float> (parts.a);
    parts.depth = depth.current;
    parts.base = delaySamples.current;
    parts.sweepFromZero = sweepFromZero;
    const bool needsSine = parts.a == 0 || (parts.blend != 0.0f && parts.b == 0);

    constexpr int piece = 64;
    alignas (32) float p[piece], sine[piece], out[piece];
    for (int start = 0; start < n; start += piece)
    {
        const int count = std::min (piece, n - start);
        const int padded = (count + 7) & ~7;
        // A chain of double additions, sample after sample: unrolled, the
        // loop's own bookkeeping costs less than the phase arithmetic.
        #pragma GCC unroll 4
        for (int k = 0; k < count; ++k)
        {
            float phase = static_cast<float> (offset + lfoPhase);
            if (phase >= 1.0f)
                phase -= 1.0f;
            p[k] = phase;
            lfoPhase += phaseIncrement;
            if (lfoPhase >= 1.0)
                lfoPhase -= 1.0;
        }
        for (int k = count; k < padded; ++k)
            p[k] = 0.0f;

        // The sine stays a call of the C library's sinf per sample: its exact
        // values are part of the sound.
        if (needsSine)
        {
            for (int k = 0; k < count; ++k)
                sine[k] = (std::sin (kTwoPi * p[k]) + 1.0f) * 0.5f;
            for (int k = count; k < padded; ++k)
                sine[k] = 0.0f;
        }

        if (count == padded)
            vectorLoop (parts, p, sine, delays + start, count);
        else
        {
            vectorLoop (parts, p, sine, out, padded);
            std::copy (out, out + count, delays + start);
        }
    }
}

bool DelaySweep::SameStateAs (const DelaySweep& o) const noexcept
{
    return SameSmoother (depth, o.depth) && SameSmoother (delaySamples, o.delaySamples)
        && SameSmoother (shape, o.shape) && SameSmoother (phaseOffset, o.phaseOffset)
        && SameBits (lfoPhase, o.lfoPhase) && SameBits (phaseIncrement, o.phaseIncrement)
        && sweepFromZero == o.sweepFromZero;
}
