#pragma once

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

    /** Moves on n samples (n >= 0), exactly as n calls of Advance() would.

        Between wraps a step is a plain addition, so the steps that surely
        stay below one cycle run as a bare chain of additions; the rounding
        of every addition is the same as one by one. Only the steps near a
        wrap take the checked path.
    */
    void Advance (int n) noexcept
    {
        while (n > 0)
        {
            const int plain = StepsSurelyBelowOneCycle (n);
            double p = phase;
            const double step = increment;
#pragma GCC unroll 8
            for (int k = 0; k < plain; ++k)
                p = p + step;
            phase = p;
            n -= plain;
            if (n > 0)
            {
                Advance();
                --n;
            }
        }
    }

    /** The phases of the next n samples shifted by offset cycles, as n calls
        of WithOffset (offset) each followed by Advance() give them, and the
        LFO moved on n samples.

        The chain of double additions goes first, as bare additions between
        wraps (as in Advance (n)); the shift, the conversion and the wrap of
        each phase then run as a separate loop the compiler lays across
        vector lanes, with the same operations on every phase.
    */
    void Render (float offset, float* phases, int n) noexcept
    {
        constexpr int piece = 64;
        double before[piece];
        const double shift = static_cast<double> (offset);
        for (int start = 0; start < n; start += piece)
        {
            const int count = n - start < piece ? n - start : piece;
            int k = 0;
            while (k < count)
            {
                const int plain = StepsSurelyBelowOneCycle (count - k);
                double p = phase;
                const double step = increment;
#pragma GCC unroll 8
                for (int i = 0; i < plain; ++i)
                {
                    before[k + i] = p;
                    p = p + step;
                }
                phase = p;
                k += plain;
                if (k < count)
                    before[k++] = Advance();
            }
            Shift (shift, before, phases + start, count);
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

private:
    /** out[i] = the float of shift + before[i], wrapped once into 0 .. 1, as WithOffset does it. */
    static void Shift (double shift, const double* before, float* out, int count) noexcept
    {
        int i = 0;
#if defined(__SSE2__)
        // Four at a time: the conversion rounds as the scalar one does, and
        // subtracting +0 where there is no wrap changes no bits (not even of -0).
        const __m128d offset = _mm_set1_pd (shift);
        const __m128 one = _mm_set1_ps (1.0f);
        for (; i + 4 <= count; i += 4)
        {
            const __m128 low = _mm_cvtpd_ps (_mm_add_pd (offset, _mm_loadu_pd (before + i)));
            const __m128 high = _mm_cvtpd_ps (_mm_add_pd (offset, _mm_loadu_pd (before + i + 2)));
            const __m128 shifted = _mm_movelh_ps (low, high);
            _mm_storeu_ps (out + i, _mm_sub_ps (shifted, _mm_and_ps (_mm_cmpge_ps (shifted, one), one)));
        }
#endif
        for (; i < count; ++i)
        {
            const float shifted = static_cast<float> (shift + before[i]);
            out[i] = shifted >= 1.0f ? shifted - 1.0f : shifted;
        }
    }

    /** How many of the next n steps (at most n) certainly end below 1. The
        margin is two steps plus what n additions can round away (each at
        most half a unit in the last place of a number below 1, 2^-53). 0
        where the increment is not a small positive number: a stopped or
        broken LFO steps one by one.
    */
    int StepsSurelyBelowOneCycle (int n) const noexcept
    {
        if (! (increment > 1.0e-12 && increment < 0.25 && phase >= 0.0 && phase < 1.0))
            return 0;
        const double roundingMargin = static_cast<double> (n) * 1.2e-16 / increment;
        const double room = (1.0 - phase) / increment - 2.0 - roundingMargin;
        return room <= 0.0 ? 0 : (room >= static_cast<double> (n) ? n : static_cast<int> (room));
    }
};
