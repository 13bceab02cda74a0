#pragma once

#include "dsp/TwoPi.h"

#include <cmath>

/** The four wave shapes of a swept delay's LFO: the sine, and how a
    fractional shape number blends two neighbours. The shapes themselves are
    written once for any number of lanes in WaveShapes.inc. Phases are in
    cycles; every shape runs from 0 to 1.
*/
namespace wave_shapes
{
/** Shape 0, the sine, from 0 to 1. One call of the C library's sinf per
    sample, also where the rest runs side by side: its exact values are part
    of the sound.
*/
inline float Sine (float phase) noexcept { return (std::sin (twoPi * phase) + 1.0f) * 0.5f; }

/** Sine (phases[k]) for n phases: the library calls in a loop of their own,
    the scaling to 0 .. 1 in a second one that runs on vectors.
*/
inline void Sines (const float* phases, float* out, int n) noexcept
{
    for (int k = 0; k < n; ++k)
        out[k] = std::sin (twoPi * phases[k]);
    for (int k = 0; k < n; ++k)
        out[k] = (out[k] + 1.0f) * 0.5f;
}

/** A fractional shape number as the two whole shapes it lies between and
    the share of the upper one; 3 and above blend nothing further up.
*/
struct ShapePair
{
    int lower, upper;
    float blend;

    static ShapePair Of (float shape) noexcept
    {
        const int lower = static_cast<int> (shape);
        return { lower, lower < 3 ? lower + 1 : lower, shape - static_cast<float> (lower) };
    }

    bool NeedsSine() const noexcept { return lower == 0 || (blend != 0.0f && upper == 0); }
    bool NeedsTriangle() const noexcept
    {
        return (lower >= 1 && lower <= 3) || (blend != 0.0f && upper >= 1 && upper <= 3);
    }
};

} // namespace wave_shapes
