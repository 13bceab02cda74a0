#pragma once

#include "dsp/MoistVerbNetwork.h"
#include "dsp/WaveShapes.h"

/** The per-sample loops of the reverb, the chorus reads and the delay sweeps'
    wave shapes, compiled once per instruction set from KernelBody.inc: the
    baseline (SSE2 on x86-64, NEON on ARM; four samples side by side) and,
    where the processor has it, AVX2 (eight). Every variant gives the same bits.
*/
namespace kernels
{
/** A span of the reverb: count samples (a multiple of the lanes, at most
    MoistVerbDesign::maxSpan, and no more than the shortest line reaches
    back), every line's taps first, then the mix and the feeds. scale[k] is
    the LFO value x depth behind the reads of sample k; dry and wet hold each
    sample's gains; right is null in mono.
*/
using ReverbSpan = void (*) (MoistVerbNetwork&, const float* scale, const float* dry, const float* wet, float* left,
                             float* right, int count);

/** The reverb one sample at a time, exactly in the order of the network's definition. */
void ReverbSample (MoistVerbNetwork&, float scale, float dry, float wet, float* left, float* right) noexcept;

/** Interpolated reads (ReadInterpolated) of a ring that already holds the
    samples being read, for write indices firstWrite, firstWrite + 1, ... and
    delays[k], lanes at a time: count is a multiple of the lanes. A group whose
    delays all lie in [shortest, longest] is read and done[group] set to 1;
    any other is left to the caller (done[group] = 0). A second ring of the
    same length and write index (ringB, outB; null for none) is read at the
    same positions: the channels of a chorus voice share their delays.
*/
using RingReads = void (*) (const float* ringA, const float* ringB, int length, int firstWrite, const float* delays,
                            float shortest, float longest, float* outA, float* outB, unsigned char* done, int count);

/** What a steady DelaySweep's delays follow from, besides its phases. */
struct SweepShape
{
    wave_shapes::ShapePair pair; // the two wave shapes blended
    float depth, base;           // depth fraction and base delay in samples
    bool sweepFromZero;
};

/** The delays of a steady DelaySweep for count phases (a multiple of the
    lanes), as DelaySweep::Next computes them; sines[k] holds the sine shape's
    value at phases[k] where a shape is 0.
*/
using SweepDelays = void (*) (const SweepShape&, const float* phases, const float* sines, float* delays, int count);

/** Gains applied to whole runs of n samples (any n), as the one-at-a-time
    loops they stand for write them, operands in that order:
    MulAdd: sum[k] = x[k] * gain + sum[k]; AddMul: out[k] = out[k] + gain * x[k];
    Scale: out[k] = gain * x[k] (out may be x).
*/
using MulAdd = void (*) (const float* x, float gain, float* sum, int n);
using AddMul = void (*) (const float* x, float gain, float* out, int n);
using Scale = void (*) (const float* x, float gain, float* out, int n);

/** An interpolated read at delay 0, kept as such for n samples:
    x[k] = x[k] + (next[k] - x[k]) x 0 (not x[k] itself where next[k] is
    infinite, or where x[k] is -0 and the product +0).
*/
using ZeroDelayReads = void (*) (const float* next, float* x, int n);

/** An LFO's phases over a run of steps on one grid, shifted: out[i] = the
    float of shift + (first + i x step), wrapped once into 0 .. 1, as
    LfoPhase::ShiftedSteps computes them.
*/
using ShiftedPhases = void (*) (double shift, double first, double step, float* out, int count);

/** The widest variant this processor runs (and the tests allow). */
struct Variant
{
    int lanes;
    ReverbSpan reverbSpan;
    RingReads ringReads;
    SweepDelays sweepDelays;
    MulAdd mulAdd;
    AddMul addMul;
    Scale scale;
    ZeroDelayReads zeroDelayReads;
    ShiftedPhases shiftedPhases;
};
Variant Widest() noexcept;

/** The baseline variant, four lanes. */
Variant Baseline() noexcept;

/** Whether objects built from now on may use AVX2 where the processor has it
    (the default). Off, they use the baseline: for tests that compare the two,
    and for measurements.
*/
void AllowAvx2 (bool allowed) noexcept;

/** Whether this processor can run the AVX2 variant at all. */
bool Avx2Available() noexcept;

// The variants themselves.
void ReverbSpanX4 (MoistVerbNetwork&, const float*, const float*, const float*, float*, float*, int) noexcept;
void RingReadsX4 (const float*, const float*, int, int, const float*, float, float, float*, float*, unsigned char*,
                  int) noexcept;
void SweepDelaysX4 (const SweepShape&, const float*, const float*, float*, int) noexcept;
void MulAddX4 (const float*, float, float*, int) noexcept;
void AddMulX4 (const float*, float, float*, int) noexcept;
void ScaleX4 (const float*, float, float*, int) noexcept;
void ZeroDelayReadsX4 (const float*, float*, int) noexcept;
void ShiftedPhasesX4 (double, double, double, float*, int) noexcept;
void ReverbSpanX8 (MoistVerbNetwork&, const float*, const float*, const float*, float*, float*, int) noexcept;
void RingReadsX8 (const float*, const float*, int, int, const float*, float, float, float*, float*, unsigned char*,
                  int) noexcept;
void SweepDelaysX8 (const SweepShape&, const float*, const float*, float*, int) noexcept;
void MulAddX8 (const float*, float, float*, int) noexcept;
void AddMulX8 (const float*, float, float*, int) noexcept;
void ScaleX8 (const float*, float, float*, int) noexcept;
void ZeroDelayReadsX8 (const float*, float*, int) noexcept;
void ShiftedPhasesX8 (double, double, double, float*, int) noexcept;
} // namespace kernels
