// Every argument the LFOs give the C library's sinf: twoPi x p for every
// float p in [0, 1) (wave_shapes::Sine), computed under flush-to-zero as in
// the chain. Prints one FNV-1a hash of the results' bits per 2^20 phases, so
// that two runs (another sinf variant, another processor) compare line by
// line; a differing line names the phases to look at.

#include "dsp/FlushDenormals.h"
#include "dsp/TwoPi.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{
// Through a pointer the compiler cannot see through: every call goes to the
// library's own sinf, as the chain's calls do.
float (*volatile librarySine) (float) = sinf;
} // namespace

int main()
{
    const ScopedFlushDenormals flushDenormals;
    float (*const sine) (float) = librarySine;
    constexpr uint32_t oneBits = 0x3f800000u; // 1.0f: the phases are the bit patterns below it
    constexpr int blockBits = 20;
    for (uint32_t block = 0; block < (oneBits >> blockBits); ++block)
    {
        uint64_t hash = 1469598103934665603ull;
        for (uint32_t i = 0; i < (1u << blockBits); ++i)
        {
            const uint32_t phaseBits = (block << blockBits) | i;
            float phase;
            std::memcpy (&phase, &phaseBits, sizeof phase);
            volatile float argument = twoPi * phase;
            const float value = sine (argument);
            uint32_t bits;
            std::memcpy (&bits, &value, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        }
        std::printf ("%u %016llx\n", block, static_cast<unsigned long long> (hash));
    }
    return 0;
}
