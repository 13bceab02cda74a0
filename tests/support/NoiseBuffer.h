#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <random>

/** White noise in [-level, level), channel after channel, the same for the
    same seed on every machine (std::mt19937 is fully specified). */
inline juce::AudioBuffer<float> NoiseBuffer (int channels, int samples, unsigned seed, float level)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    std::mt19937 engine (seed);
    std::uniform_real_distribution<float> dist (-level, level);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, dist (engine));
    return buffer;
}
