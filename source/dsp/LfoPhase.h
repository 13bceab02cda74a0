#pragma once

#include "dsp/PowerOfTwo.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/** The phase of a low-frequency oscillator, in cycles (0 <= phase < 1),
    carried in double precision so that a slow LFO does not drift over hours.
*/
struct LfoPhase
{
    double phase = 0.0;
    double increment = 0.0; // cycles per sample

    /** increment = 1 / (rate / hz), the division in single precision: the
        rounding of that quotient is part of the sound. 0 Hz stands still.
    */
    void SetFrequencyHz (float hz, float sampleRate) noexcept
    {
        increment = 1.0 / static_cast<double> (sampleRate / hz);
    }

    /** Moves on one sample, wrapping at one cycle; returns the phase before the step. */
    double Advance() noexcept
    {
        const double before = phase;
        phase = before + increment;
        if (phase >= 1.0)
            phase -= 1.0;
        return before;
    }

    /** Moves on n samples (n >= 0), exactly as n calls of Advance() would. */
    void Advance (int n) noexcept
    {
        while (n > 0)
        {
            double step = 0.0;
            const int run = StepsOnOneGrid (n, step);
            if (run > 0)
            {
                phase = phase + static_cast<double> (run) * step;
                n -= run;
            }
            else
            {
                Advance();
                --n;
            }
        }
    }

    /** The phases of the next n samples shifted by offset cycles, as n calls
        of WithOffset (offset) each followed by Advance() give them, and the
        LFO moved on n samples.

        The phases come from StepsOnOneGrid's closed form where it holds (no
        chain of additions, each waiting for the one before), shifted,
        converted and wrapped in the same pass, several side by side.
    */
    using StepsLoop = void (*) (double shift, double first, double step, float* out, int count);

    void Render (float offset, float* phases, int n, StepsLoop steps = ShiftedSteps) noexcept
    {
        const double shift = static_cast<double> (offset);
        int k = 0;
        while (k < n)
        {
            double step = 0.0;
            const int run = StepsOnOneGrid (n - k, step);
            if (run == 0)
            {
                phases[k++] = Shifted (shift, Advance());
                continue;
            }
            const double first = phase;
            steps (shift, first, step, phases + k, run);
            phase = first + static_cast<double> (run) * step;
            k += run;
        }
    }

    /** The phase shifted by offset cycles (0 .. 1), as a float wrapped once into 0 .. 1. */
    float WithOffset (float offset) const noexcept
    {
        float p = static_cast<float> (static_cast<double> (offset) + phase);
        if (p >= 1.0f)
            p -= 1.0f;
        return p;
    }

    /** The float of shift + before, wrapped once into 0 .. 1, as WithOffset does it. */
    static float Shifted (double shift, double before) noexcept
    {
        const float shifted = static_cast<float> (shift + before);
        return shifted >= 1.0f ? shifted - 1.0f : shifted;
    }

    /** out[i] = Shifted (shift, first + i x step) for i < count: a run of
        StepsOnOneGrid, shifted (kernels::ShiftedPhases has a variant per
        instruction set). */
    static void ShiftedSteps (double shift, double first, double step, float* out, int count) noexcept
    {
        int i = 0;
#if defined(__SSE2__)
        // Four at a time: the conversion rounds as the scalar one does, and
        // subtracting +0 where there is no wrap changes no bits (not even of
        // -0). Each phase is the one four steps before plus 4 x step, exact
        // like first + i x step (both are whole units of the run's range).
        const __m128d offset = _mm_set1_pd (shift), stride = _mm_set1_pd (4.0 * step);
        const __m128 one = _mm_set1_ps (1.0f);
        __m128d low = _mm_set_pd (first + step, first), high = _mm_set_pd (first + 3.0 * step, first + 2.0 * step);
        for (; i + 4 <= count; i += 4)
        {
            const __m128 shifted =
                _mm_movelh_ps (_mm_cvtpd_ps (_mm_add_pd (offset, low)), _mm_cvtpd_ps (_mm_add_pd (offset, high)));
            _mm_storeu_ps (out + i, _mm_sub_ps (shifted, _mm_and_ps (_mm_cmpge_ps (shifted, one), one)));
            low = _mm_add_pd (low, stride);
            high = _mm_add_pd (high, stride);
        }
#endif
        for (; i < count; ++i)
            out[i] = Shifted (shift, first + static_cast<double> (i) * step);
    }

private:
    /** How many of the next n steps (at most n) can be taken at once, and
        the step they add.

        Every double in [b, 2b), b a power of two, is a whole multiple of the
        unit u = b x 2^-52. While the phase stays in [b, 2b), each rounded
        addition of the increment therefore adds the same multiple of u: the
        increment rounded to u, unless the increment lies exactly halfway
        between two multiples (then the rounding follows the parity of the
        phase). The phase k steps on is then phase + k x step, and both
        operations are exact: k x step is a whole number of units below 2^53
        and the sum a double of [b, 2b). Nothing here rounds differently from
        the chain of additions; it only need not wait for each one.

        0 where that does not hold (a tie, a phase too small for its range
        [b, 2b) to hold a few steps, a stopped or broken LFO): those steps
        go one by one.
    */
    int StepsOnOneGrid (int n, double& step) const noexcept
    {
        if (! (increment > 1.0e-12 && increment < 0.25 && phase >= 4.0 * increment && phase < 1.0))
            return 0;
        const double binadeStart = PowerOfTwoAtOrBelow (phase);
        const double unit = binadeStart * 0x1p-52;
        // Exact (the two differ by less than half of either): the increment as one rounded step adds it.
        step = (phase + increment) - phase;
        if (std::fabs (increment - step) == 0.5 * unit)
            return 0;
        // Steps whose phases all stay below 2b, with a margin for the division's rounding.
        const double room = (2.0 * binadeStart - phase) / step - 2.0;
        return room <= 0.0 ? 0 : (room >= static_cast<double> (n) ? n : static_cast<int> (room));
    }
};
