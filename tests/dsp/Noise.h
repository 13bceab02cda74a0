#pragma once

#include <cstddef>
#include <random>
#include <vector>

/** n samples of white noise in [-1, 1), the same for the same seed on every
    machine (std::mt19937 is fully specified). */
inline std::vector<float> Noise (std::size_t n, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    std::vector<float> v (n);
    for (float& x : v)
        x = dist (rng);
    return v;
}
