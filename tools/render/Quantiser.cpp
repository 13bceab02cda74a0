#include "Quantiser.h"

#include <cmath>

Quantiser::Quantiser (int bitsToUse, bool ditherOn, uint32_t seed) noexcept
    : bits (bitsToUse),
      dither (ditherOn && bitsToUse < 32),
      state (seed != 0 ? seed : 0x9e3779b9u) // xorshift never leaves 0
{}

double Quantiser::nextUniform() noexcept
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (double) (state >> 8) * (1.0 / 16777216.0);
}

int32_t Quantiser::quantise (float sample) noexcept
{
    const double scale = std::ldexp (1.0, bits - 1); // full scale: 32768 for 16 bits
    double value = (double) sample * scale;
    // Triangular: the sum of two uniform numbers, -1 .. +1 LSB, so that the
    // rounding error is independent of the signal (no distortion of quiet
    // reverb tails), at the cost of a noise floor at -96 / -144 dBFS.
    if (dither)
        value += nextUniform() - nextUniform();

    double rounded = std::floor (value + 0.5);
    if (! (rounded >= -scale && rounded <= scale - 1.0)) // also catches NaN
    {
        ++clipped;
        rounded = rounded > 0.0 ? scale - 1.0 : -scale;
    }
    // Left-justified: 16-bit 1 is 65536 in the int32 the writers take.
    return (int32_t) ((int64_t) rounded * (int64_t) std::ldexp (1.0, 32 - bits));
}
