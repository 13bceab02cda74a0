#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>

/** One-pole exponential glide from the current value to a target, advanced
    once per sample.

    While it is snapping (a fresh object, or one just Snap()ped), SetTarget
    jumps straight to the new value, so a freshly prepared processor starts at
    its first setting instead of gliding up from 0. The first tick ends that.

    current, target and coefficient are plain data that owners may set up and
    read; whether it is snapping belongs to the glide alone.
*/
struct Smoother
{
    float current = 0.0f;
    /** Fraction of the remaining distance covered per tick, in (0, 1]. 1 means no smoothing. */
    float coefficient = 1.0f;
    float target = 0.0f;

    Smoother() = default;
    explicit Smoother (float coefficientPerTick) noexcept
        : coefficient (coefficientPerTick)
    {}

    /** Sets the value to approach; also jumps there at once while snapping. */
    void SetTarget (float v) noexcept
    {
        target = v;
        if (snapNext)
            current = v;
    }

    /** Starts at rest on v: current and target both, still snapping. */
    void RestAt (float v) noexcept
    {
        current = v;
        target = v;
    }

    /** Advances one sample and returns the new value.

        Results below the smallest normal float are flushed to 0 so that a
        glide towards 0 never leaves the audio path running on denormals, and
        a step too small to change the float lands exactly on the target.
    */
    float Tick() noexcept
    {
        snapNext = false;
        if (current == target)
            return current;

        float v = (target - current) * coefficient + current;
        if (v != 0.0f && std::isfinite (v) && std::fabs (v) < 1.1754944e-38f)
            v = 0.0f;
        if (v == current)
            v = target;
        current = v;
        return v;
    }

    /** Jumps to the target and lets the next SetTarget jump as well. */
    void Snap() noexcept
    {
        current = target;
        snapNext = true;
    }

    /** At rest: every tick returns current unchanged (a NaN is never at rest). */
    bool IsSteady() const noexcept { return current == target; }

    /** At rest on a finite value: ticks stay put and so does anything computed from them. */
    bool IsSteadyAndFinite() const noexcept { return IsSteady() && std::isfinite (current); }

    /** At rest exactly on v. */
    bool RestsAt (float v) const noexcept { return current == v && target == v; }

    /** Whether the next SetTarget jumps instead of gliding. */
    bool IsSnapping() const noexcept { return snapNext; }

    /** Hands the next n ticks to perSample (k, value), k = 0 .. n - 1. At
        rest the value is one constant and no per-sample arithmetic is done,
        so the caller's loop body vectorises; gliding, each tick is computed
        in turn.
    */
    template <typename PerSample>
    void ForEachTick (int n, PerSample&& perSample) noexcept
    {
        if (n <= 0)
            return;
        if (IsSteady())
        {
            snapNext = false;
            const float value = current;
            for (int k = 0; k < n; ++k)
                perSample (k, value);
            return;
        }
        for (int k = 0; k < n; ++k)
            perSample (k, Tick());
    }

    /** The next n ticks, as ForEachTick hands them, except that at rest the
        whole run goes to atRest (value) in one call, for a vector loop of the
        caller's that needs no per-sample index.
    */
    template <typename AtRest, typename PerSample>
    void ForRunOrEachTick (int n, AtRest&& atRest, PerSample&& perSample) noexcept
    {
        if (n <= 0)
            return;
        if (IsSteady())
        {
            snapNext = false;
            atRest (current);
            return;
        }
        for (int k = 0; k < n; ++k)
            perSample (k, Tick());
    }

    /** Writes the next n ticks to out. */
    void Fill (float* out, int n) noexcept
    {
        ForEachTick (n, [out] (int k, float value) noexcept { out[k] = value; });
    }

    /** Advances n ticks without keeping their values; at rest only the
        snapping ends, as a tick would end it.
    */
    void Skip (int n) noexcept
    {
        if (n <= 0)
            return;
        if (IsSteady())
        {
            snapNext = false;
            return;
        }
        for (int k = 0; k < n; ++k)
            Tick();
    }

    /** Bit-for-bit equality of the whole state: two equal smoothers stay equal
        when both advance by the same number of ticks.
    */
    bool SameStateAs (const Smoother& other) const noexcept
    {
        return SameBits (current, other.current) && SameBits (target, other.target)
            && SameBits (coefficient, other.coefficient) && snapNext == other.snapNext;
    }

private:
    static bool SameBits (float a, float b) noexcept { return std::memcmp (&a, &b, sizeof a) == 0; }

    bool snapNext = true;
};

/** Smoothing coefficient for a time constant, with n = seconds * sampleRate
    formed in double precision and truncated towards zero.

    Returns 1 - exp(-1/n) (exponential in double, rounded to float), or exactly
    1 when n < 1. The double product matters: 0.01 s at 44.1 kHz gives n = 440
    because 0.01f is slightly below 0.01.
*/
float SmootherCoefficient (float seconds, double sampleRate);

/** As SmootherCoefficient, but with n = seconds * sampleRate formed in single
    precision (0.01 s at 44.1 kHz gives n = 441).
*/
float SmootherCoefficientSingle (float seconds, float sampleRate);
