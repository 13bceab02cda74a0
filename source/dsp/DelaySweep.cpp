/*
 * Turns four smoothed settings and an LFO phase into one read delay per sample. Next does this one
 * sample at a time; Render does a whole block, and when the settings have settled it hands the
 * work to a vector loop. Skip advances the same state without computing any delays. SameStateAs
 * compares two sweeps bit for bit, so callers can share one computation between them.
 */
#include "dsp/DelaySweep.h"

#include "dsp/ScalarOps.h"
#include "dsp/WaveShapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
#define LAMENTINE_KERNEL_TARGET
#include "dsp/WaveShapes.inc"
#undef LAMENTINE_KERNEL_TARGET

// Compares bit patterns, not values: +0 and -0 differ, and a NaN matches only identical NaN bits,
// so two sweeps that match stay in step.
bool SameBits (double a, double b) noexcept { return std::memcmp (&a, &b, sizeof a) == 0; }
} // namespace

float DelaySweep::LfoValue (float s, float p) noexcept
{
    // Only the wave shapes the blend needs are computed; the unneeded one is passed as 0.
    const auto pair = wave_shapes::ShapePair::Of (s);
    const float sine = pair.NeedsSine() ? wave_shapes::Sine (p) : 0.0f;
    const float triangle = pair.NeedsTriangle() ? shape_lanes::Triangle<ScalarOps> (p) : 0.0f;
    return shape_lanes::Blend<ScalarOps> (pair, sine, triangle);
}

float DelaySweep::Next() noexcept
{
    // The LFO is read at its current phase and only advanced afterwards, so the first call uses
    // the starting phase.
    const float offset = phaseOffset.Tick();
    const float s = shape.Tick();
    const float value = LfoValue (s, lfo.WithOffset (offset));
    lfo.Advance();

    const float base = delaySamples.Tick();
    const float dep = depth.Tick();
    return shape_lanes::SweptDelay<ScalarOps> (value, dep, base, sweepFromZero);
}

bool DelaySweep::IsSteady() const noexcept
{
    return depth.IsSteadyAndFinite() && delaySamples.IsSteadyAndFinite() && shape.IsSteadyAndFinite()
        && phaseOffset.IsSteadyAndFinite() && std::isfinite (lfo.phase) && std::isfinite (lfo.increment);
}

void DelaySweep::Skip (int n) noexcept
{
    if (n <= 0)
        return;
    for (Smoother* s : { &depth, &delaySamples, &shape, &phaseOffset })
        s->Skip (n);
    lfo.Advance (n);
}

void DelaySweep::Render (float* delays, int n, kernels::SweepDelays vectorLoop,
                         kernels::ShiftedPhases phasesLoop) noexcept
{
    if (n <= 0)
        return;
    // Any setting still gliding, or any non-finite value, takes the per-sample path, so the result
    // stays that of n calls of Next.
    if (! IsSteady())
    {
        for (int k = 0; k < n; ++k)
            delays[k] = Next();
        return;
    }

    // Settings at their targets: only the phase moves, so the shape pair, the
    // blend and the scaling are the same for the whole block.
    for (Smoother* s : { &depth, &delaySamples, &shape, &phaseOffset })
        s->Skip (n);
    // The smoothers were skipped first, so these current values are the ones every sample of the
    // block would see.
    const float offset = phaseOffset.current;
    kernels::SweepShape parts { wave_shapes::ShapePair::Of (shape.current), depth.current, delaySamples.current,
                                sweepFromZero };
    const bool needsSine = parts.pair.NeedsSine();

    constexpr int piece = 64;
    alignas (32) float p[piece], sine[piece], out[piece];
    for (int start = 0; start < n; start += piece)
    {
        const int count = std::min (piece, n - start);
        // Rounds count up to a multiple of 8, e.g. 13 becomes 16. The zeroed tail gives the vector
        // loop defined inputs, and a short piece is rendered into out and only count samples are
        // copied.
        const int padded = (count + 7) & ~7;
        lfo.Render (offset, p, count, phasesLoop);
        std::fill (p + count, p + padded, 0.0f);

        if (needsSine)
        {
            wave_shapes::Sines (p, sine, count);
            std::fill (sine + count, sine + padded, 0.0f);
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
    return depth.SameStateAs (o.depth) && delaySamples.SameStateAs (o.delaySamples) && shape.SameStateAs (o.shape)
        && phaseOffset.SameStateAs (o.phaseOffset) && SameBits (lfo.phase, o.lfo.phase)
        && SameBits (lfo.increment, o.lfo.increment) && sweepFromZero == o.sweepFromZero;
}
