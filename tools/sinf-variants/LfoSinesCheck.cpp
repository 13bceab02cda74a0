// The LFOs' vector sine (kernels::LfoSines, each variant this processor runs)
// against wave_shapes::Sine, which calls the C library's sinf, on every
// phase in [0, 1) under flush-to-zero as in the chain. Prints how many
// differ (and the first few); exits non-zero if any does.

#include "dsp/FlushDenormals.h"
#include "dsp/Kernels.h"
#include "dsp/WaveShapes.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

int main()
{
    const ScopedFlushDenormals flushDenormals;
    struct Candidate
    {
        const char* name;
        kernels::LfoSines sines;
    };
    std::vector<Candidate> candidates { { "baseline", kernels::LfoSinesX4 } };
    if (kernels::Avx2Available())
        candidates.push_back ({ "avx2", kernels::LfoSinesX8 });

    constexpr uint32_t oneBits = 0x3f800000u;
    constexpr uint32_t blockLength = 1u << 16;
    std::vector<float> phases (blockLength), expected (blockLength), actual (blockLength);
    int failures = 0;
    for (const Candidate& candidate : candidates)
    {
        uint64_t differing = 0;
        for (uint32_t start = 0; start < oneBits; start += blockLength)
        {
            for (uint32_t i = 0; i < blockLength; ++i)
            {
                const uint32_t bits = start + i;
                std::memcpy (&phases[i], &bits, sizeof bits);
                expected[i] = wave_shapes::Sine (phases[i]);
            }
            candidate.sines (phases.data(), actual.data(), static_cast<int> (blockLength));
            for (uint32_t i = 0; i < blockLength; ++i)
                if (std::memcmp (&expected[i], &actual[i], sizeof (float)) != 0 && ++differing <= 5)
                    std::printf ("%s: phase %a gives %a instead of %a\n", candidate.name,
                                 static_cast<double> (phases[i]), static_cast<double> (actual[i]),
                                 static_cast<double> (expected[i]));
        }
        std::printf ("%s: %llu of %u phases differ from the library's sinf\n", candidate.name,
                     static_cast<unsigned long long> (differing), oneBits);
        failures += differing != 0 ? 1 : 0;
    }
    return failures == 0 ? 0 : 1;
}
