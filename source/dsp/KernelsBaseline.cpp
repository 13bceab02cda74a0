// The kernels for the baseline instruction set: one sample at a time, and
// four side by side (SSE2 on x86-64, NEON on ARM). Also the choice of variant.

#include "dsp/Kernels.h"

#include "dsp/Hadamard.h"
#include "dsp/InterpolatedRead.h"
#include "dsp/LfoPhase.h"
#include "dsp/PowerOfTwo.h"
#include "dsp/ScalarOps.h"
#include "dsp/Vec4.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
#define LAMENTINE_KERNEL_TARGET

using Ops1 = ScalarOps;

// The four-lane operations that KernelBody.inc is built with in this file; the same body is built
// with Ops8 in the AVX2 file, so the per-sample arithmetic is written once and only these wrappers
// differ.
struct Ops4
{
    using V = vec::F4;
    using I = vec::I4;
    static constexpr int lanes = 4;
    static constexpr bool canPermute = false; // SSE2 has no variable permutation
    static V Load (const float* p) noexcept { return vec::Load (p); }
    static void Store (float* p, V v) noexcept { vec::Store (p, v); }
    static V Splat (float x) noexcept { return vec::Splat (x); }
    static I SplatInt (int32_t x) noexcept { return vec::SplatInt (x); }
    static I Iota() noexcept { return vec::Iota(); }
    static I Truncate (V v) noexcept { return vec::Truncate (v); }
    static V ToFloat (I v) noexcept { return vec::ToFloat (v); }
    static bool AllTrue (I mask) noexcept { return vec::AllTrue (mask); }
    static V Permute (V v, I) noexcept { return v; } // used only where the offsets are 0, 1, 2, 3
    static constexpr bool canGather = false;         // no gathering loads before AVX2
    // Returns zeros; canGather being false is how the body knows this variant has no gathering
    // load.
    static V Gather (const float*, I) noexcept { return V {}; }
    static V Abs (V v) noexcept { return vec::Abs (v); }
    static V Floor (V v) noexcept { return vec::Floor (v); }
};

#include "dsp/KernelBody.inc"

#undef LAMENTINE_KERNEL_TARGET

// Widest() reads this on every call, so AllowAvx2 affects only variants chosen after it; being
// atomic, a setting made on another thread is read without a data race.
std::atomic<bool> avx2Allowed { true };
} // namespace

namespace kernels
{
// The X4 entry points only forward to the Ops4 builds of the shared body and make up the baseline
// variant.
void ReverbSpanX4 (MoistVerbNetwork& net, const float* scale, const float* dry, const float* wet, float* left,
                   float* right, int count) noexcept
{
    ReverbSpanLanes<Ops4> (net, scale, dry, wet, left, right, count);
}

void RingReadsX4 (const float* ringA, const float* ringB, int length, int w, const float* delays, float shortest,
                  float longest, float* outA, float* outB, unsigned char* done, int count) noexcept
{
    RingReadsLanes<Ops4> (ringA, ringB, length, w, delays, shortest, longest, outA, outB, done, count);
}

void SweepDelaysX4 (const SweepShape& shape, const float* phases, const float* sines, float* delays, int count) noexcept
{
    SweepDelaysLanes<Ops4> (shape, phases, sines, delays, count);
}

void MulAddX4 (const float* x, float gain, float* sum, int n) noexcept { MulAddLanes<Ops4> (x, gain, sum, n); }
void AddMulX4 (const float* x, float gain, float* out, int n) noexcept { AddMulLanes<Ops4> (x, gain, out, n); }
void ScaleX4 (const float* x, float gain, float* out, int n) noexcept { ScaleLanes<Ops4> (x, gain, out, n); }
void ZeroDelayReadsX4 (const float* next, float* x, int n) noexcept { ZeroDelayReadsLanes<Ops4> (next, x, n); }
// ShiftedSteps already runs four at a time under SSE2, and one at a time otherwise.
void ShiftedPhasesX4 (double shift, double first, double step, float* out, int count) noexcept
{
    LfoPhase::ShiftedSteps (shift, first, step, out, count);
}

// Reads every line's tap into a before MixAndFeed writes any ring, the same order a span keeps
// (all taps first, then the mix and the feeds), built with the scalar Ops1.
void ReverbSample (MoistVerbNetwork& net, float scale, float dry, float wet, float* left, float* right) noexcept
{
    float a[MoistVerbNetwork::numLines];
    for (size_t j = 0; j < MoistVerbNetwork::numLines; ++j)
    {
        const float base = net.baseDelays[j];
        // Each tap is read at the line's base delay modulated by scale, then multiplied by that
        // line's feedback gain.
        a[j] =
            ReadInterpolated (net.rings + net.starts[j], net.lengths[j], net.writeIndices[j], LineDelay (base, scale))
            * net.feedbackGains[j];
    }
    MixAndFeed<Ops1> (net, a, dry, wet, left, right);
}

// The fields follow Variant's order: lanes, then one function for each kernel.
Variant Baseline() noexcept
{
    return {
        4, ReverbSpanX4, RingReadsX4, SweepDelaysX4, MulAddX4, AddMulX4, ScaleX4, ZeroDelayReadsX4, ShiftedPhasesX4
    };
}

// A caller may still step down to Baseline when its data is too short for eight lanes, as
// MoistVerb's constructor does.
Variant Widest() noexcept
{
    // The switch is checked first, so the processor probe in Avx2Available runs only when AVX2 is
    // allowed.
    if (avx2Allowed.load() && Avx2Available())
        return { 8,        ReverbSpanX8, RingReadsX8,      SweepDelaysX8,  MulAddX8,
                 AddMulX8, ScaleX8,      ZeroDelayReadsX8, ShiftedPhasesX8 };
    return Baseline();
}

void AllowAvx2 (bool allowed) noexcept { avx2Allowed = allowed; }
} // namespace kernels
