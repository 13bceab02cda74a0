#pragma once

#include <cstdint>

/** Float samples to fixed point of 16, 24 or 32 bits, left-justified in an
    int32 (the form JUCE's writers take). Reducing to 16 or 24 bits adds TPDF
    dither of ±1 LSB unless told not to; its generator starts from the same
    seed for every file, so a render is the same at every run. A sample that
    does not fit is clipped to full scale and counted.
*/
class Quantiser
{
public:
    Quantiser (int bits, bool dither, uint32_t seed) noexcept;

    int32_t quantise (float sample) noexcept;

    long long clippedSamples() const noexcept { return clipped; }

private:
    /** Uniform in [0, 1), from a 32-bit xorshift: the same numbers on every platform. */
    double nextUniform() noexcept;

    int bits;
    bool dither;
    uint32_t state;
    long long clipped = 0;
};
