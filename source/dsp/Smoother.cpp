/*
 * Turns a glide time into a one-pole coefficient; both entry points count whole samples the same
 * way and differ only in the precision of the product.
 */
#include "dsp/Smoother.h"

#include <cmath>

namespace
{
float CoefficientForSamples (double n)
{
    // Under one sample, or a NaN count, gives 1: no smoothing.
    if (! (n >= 1.0))
        return 1.0f;
    return static_cast<float> (1.0 - std::exp (-1.0 / n));
}
} // namespace

float SmootherCoefficient (float seconds, double sampleRate)
{
    return CoefficientForSamples (std::trunc (static_cast<double> (seconds) * sampleRate));
}

float SmootherCoefficientSingle (float seconds, float sampleRate)
{
    const float n = std::trunc (seconds * sampleRate);
    return CoefficientForSamples (static_cast<double> (n));
}
