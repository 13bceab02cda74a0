// The kernels with eight samples side by side, for processors with AVX2. Only
// the functions of this file's anonymous namespace are built for AVX2 (through
// function attributes, not a compiler flag for the whole file) and everything
// they inline is private to this file, so nothing built here can stand in for
// baseline code elsewhere; the variants are chosen only after Avx2Available().

#include "dsp/Kernels.h"

#include "dsp/Hadamard.h"
#include "dsp/InterpolatedRead.h"
#include "dsp/LfoPhase.h"
#include "dsp/PowerOfTwo.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace
{
#define LAMENTINE_KERNEL_TARGET __attribute__ ((target ("avx2")))
#define LAMENTINE_AVX2_INLINE __attribute__ ((target ("avx2"), always_inline)) inline

typedef float F8 __attribute__ ((vector_size (32)));
typedef int32_t I8 __attribute__ ((vector_size (32)));

struct Ops8
{
    using V = F8;
    using I = I8;
    static constexpr int lanes = 8;
    static constexpr bool canPermute = true;
    static LAMENTINE_AVX2_INLINE V Load (const float* p) noexcept
    {
        V v;
        std::memcpy (&v, p, sizeof v);
        return v;
    }
    static LAMENTINE_AVX2_INLINE void Store (float* p, V v) noexcept { std::memcpy (p, &v, sizeof v); }
    static LAMENTINE_AVX2_INLINE V Splat (float x) noexcept { return V { x, x, x, x, x, x, x, x }; }
    static LAMENTINE_AVX2_INLINE I SplatInt (int32_t x) noexcept { return I { x, x, x, x, x, x, x, x }; }
    static LAMENTINE_AVX2_INLINE I Iota() noexcept { return I { 0, 1, 2, 3, 4, 5, 6, 7 }; }
    static LAMENTINE_AVX2_INLINE I Truncate (V v) noexcept { return (I) _mm256_cvttps_epi32 ((__m256) v); }
    static LAMENTINE_AVX2_INLINE V ToFloat (I v) noexcept { return __builtin_convertvector(v, V); }
    static LAMENTINE_AVX2_INLINE bool AllTrue (I mask) noexcept { return _mm256_movemask_ps ((__m256) mask) == 0xff; }
    static LAMENTINE_AVX2_INLINE V Permute (V v, I index) noexcept
    {
        return (V) _mm256_permutevar8x32_ps ((__m256) v, (__m256i) index);
    }
    static constexpr bool canGather = true;
    static LAMENTINE_AVX2_INLINE V Gather (const float* base, I index) noexcept
    {
        return (V) _mm256_i32gather_ps (base, (__m256i) index, 4);
    }
    static LAMENTINE_AVX2_INLINE V Abs (V v) noexcept { return (V) ((I) v & SplatInt (0x7fffffff)); }
    // Rounding towards minus infinity: floor itself, signed zeros and NaN included.
    static LAMENTINE_AVX2_INLINE V Floor (V v) noexcept { return (V) _mm256_floor_ps ((__m256) v); }
};

#include "dsp/KernelBody.inc"

/** See kernels::ShiftedPhases: eight at a time, in four-lane doubles, as
    LfoPhase::ShiftedSteps lays them out (each phase the one eight steps
    before plus 8 x step, exact like first + i x step).
*/
LAMENTINE_KERNEL_TARGET void ShiftedPhasesLanes (double shift, double first, double step, float* out,
                                                 int count) noexcept
{
    const __m256d offset = _mm256_set1_pd (shift), stride = _mm256_set1_pd (8.0 * step);
    const __m256 one = _mm256_set1_ps (1.0f);
    const auto at = [first, step] (double i) noexcept { return first + i * step; };
    __m256d low = _mm256_set_pd (at (3.0), at (2.0), at (1.0), first);
    __m256d high = _mm256_set_pd (at (7.0), at (6.0), at (5.0), at (4.0));
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        const __m256 shifted = _mm256_set_m128 (_mm256_cvtpd_ps (_mm256_add_pd (offset, high)),
                                                _mm256_cvtpd_ps (_mm256_add_pd (offset, low)));
        _mm256_storeu_ps (out + i,
                          _mm256_sub_ps (shifted, _mm256_and_ps (_mm256_cmp_ps (shifted, one, _CMP_GE_OQ), one)));
        low = _mm256_add_pd (low, stride);
        high = _mm256_add_pd (high, stride);
    }
    for (; i < count; ++i)
        out[i] = LfoPhase::Shifted (shift, first + static_cast<double> (i) * step);
}

#undef LAMENTINE_AVX2_INLINE
#undef LAMENTINE_KERNEL_TARGET
} // namespace

namespace kernels
{
// These are built for the baseline themselves (a target attribute here
// would make them other versions of the declared functions); they only call
// into the AVX2 code.
void ReverbSpanX8 (MoistVerbNetwork& net, const float* scale, const float* dry, const float* wet, float* left,
                   float* right, int count) noexcept
{
    ReverbSpanLanes<Ops8> (net, scale, dry, wet, left, right, count);
}

void RingReadsX8 (const float* ringA, const float* ringB, int length, int w, const float* delays, float shortest,
                  float longest, float* outA, float* outB, unsigned char* done, int count) noexcept
{
    RingReadsLanes<Ops8> (ringA, ringB, length, w, delays, shortest, longest, outA, outB, done, count);
}

void SweepDelaysX8 (const SweepShape& shape, const float* phases, const float* sines, float* delays, int count) noexcept
{
    SweepDelaysLanes<Ops8> (shape, phases, sines, delays, count);
}

void MulAddX8 (const float* x, float gain, float* sum, int n) noexcept { MulAddLanes<Ops8> (x, gain, sum, n); }
void AddMulX8 (const float* x, float gain, float* out, int n) noexcept { AddMulLanes<Ops8> (x, gain, out, n); }
void ScaleX8 (const float* x, float gain, float* out, int n) noexcept { ScaleLanes<Ops8> (x, gain, out, n); }
void ZeroDelayReadsX8 (const float* next, float* x, int n) noexcept { ZeroDelayReadsLanes<Ops8> (next, x, n); }
void ShiftedPhasesX8 (double shift, double first, double step, float* out, int count) noexcept
{
    ShiftedPhasesLanes (shift, first, step, out, count);
}

bool Avx2Available() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
}
} // namespace kernels

#else

namespace kernels
{
void ReverbSpanX8 (MoistVerbNetwork&, const float*, const float*, const float*, float*, float*, int) noexcept {}
void RingReadsX8 (const float*, const float*, int, int, const float*, float, float, float*, float*, unsigned char*,
                  int) noexcept
{}
void SweepDelaysX8 (const SweepShape&, const float*, const float*, float*, int) noexcept {}
void MulAddX8 (const float*, float, float*, int) noexcept {}
void AddMulX8 (const float*, float, float*, int) noexcept {}
void ScaleX8 (const float*, float, float*, int) noexcept {}
void ZeroDelayReadsX8 (const float*, float*, int) noexcept {}
void ShiftedPhasesX8 (double, double, double, float*, int) noexcept {}
bool Avx2Available() noexcept { return false; }
} // namespace kernels

#endif
