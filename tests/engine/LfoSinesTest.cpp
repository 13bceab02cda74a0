// The LFOs' vector sine gives the C library's bits. Here on a sample of the
// phases (every 97th bit pattern below 1, plus the edges of the library's
// own cases); tools/sinf-variants/check.sh goes through every one of them.

#include "dsp/FlushDenormals.h"
#include "dsp/Kernels.h"
#include "dsp/WaveShapes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
float FromBits (uint32_t bits)
{
    float x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

std::vector<float> SampledPhases()
{
    std::vector<float> phases;
    for (uint32_t bits = 0; bits < 0x3f800000u; bits += 97)
        phases.push_back (FromBits (bits));
    // Around where twoPi x phase crosses 2^-12, 0.75 and each multiple of pi/4.
    for (const double edge : { 0x1p-12, 0.75, 0.785398, 2.356194, 3.926991, 5.497787 })
    {
        const float phase = static_cast<float> (edge / 6.2831855);
        uint32_t bits;
        std::memcpy (&bits, &phase, sizeof bits);
        for (uint32_t b = bits - 2000; b < bits + 2000; ++b)
            phases.push_back (FromBits (b));
    }
    phases.resize ((phases.size() + 3) / 4 * 4, 0.0f);
    return phases;
}

TEST (LfoSines, GiveTheLibrarysBits)
{
    const ScopedFlushDenormals flushDenormals; // as in the chain
    const std::vector<float> phases = SampledPhases();
    std::vector<kernels::LfoSines> variants { kernels::LfoSinesX4 };
    if (kernels::Avx2Available())
        variants.push_back (kernels::LfoSinesX8);

    for (const auto sines : variants)
    {
        std::vector<float> actual (phases.size());
        sines (phases.data(), actual.data(), static_cast<int> (phases.size()));
        int differing = 0;
        for (size_t k = 0; k < phases.size(); ++k)
        {
            const float expected = wave_shapes::Sine (phases[k]);
            if (std::memcmp (&expected, &actual[k], sizeof expected) != 0 && ++differing <= 5)
                ADD_FAILURE() << "phase " << phases[k] << ": " << actual[k] << " instead of " << expected;
        }
        EXPECT_EQ (differing, 0);
    }
}
} // namespace
