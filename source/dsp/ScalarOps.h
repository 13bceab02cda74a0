#pragma once

#include <cmath>
#include <cstdint>

/** One sample at a time, for the loops written once for any number of lanes
    (WaveShapes.h, KernelBody.inc): the plain float operations those loops
    must match bit for bit.
*/
struct ScalarOps
{
    using V = float;
    using I = int32_t;
    static constexpr int lanes = 1;
    static float Load (const float* p) noexcept { return *p; }
    static void Store (float* p, float v) noexcept { *p = v; }
    static float Splat (float x) noexcept { return x; }
    static float Abs (float v) noexcept { return std::fabs (v); }
    static float Floor (float v) noexcept { return std::floor (v); }
};
