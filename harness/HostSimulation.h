#pragma once

// What the robustness tests do to a processor the way a host would: prepare it
// for a layout, rate and block size, automate its parameters, and check what
// comes out.

#include "processor/PluginProcessor.h"

#include <cmath>
#include <random>

namespace robustness
{
inline bool prepare (GLOAudioProcessor& p, int channels, double rate, int maxBlock)
{
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    if (! p.setBusesLayout (layout))
        return false;
    p.setRateAndBufferSizeDetails (rate, maxBlock);
    p.prepareToPlay (rate, maxBlock);
    return true;
}

/** Three voices with distinct rates and blended shapes, each sweeping
    `depth` percent (full depth unless told), and the longest reverb. */
inline void everythingOn (GLOAudioProcessor& p, float depth = 100.0f)
{
    auto set = [] (juce::RangedAudioParameter* parameter, float plain) {
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    };

    set (p.voiceCountParam, 3.0f);
    set (p.mindParam, 100.0f);
    const float rates[] = { 0.23f, 0.61f, 0.97f };
    const float shapes[] = { 0.5f, 1.7f, 2.9f };
    for (size_t v = 0; v < 3; ++v)
    {
        set (p.depthParams[v], depth);
        set (p.rateParams[v], rates[v]);
        set (p.shapeParams[v], shapes[v]);
    }
}

/** A host's automation: one parameter to a random normalised value. */
inline void automateOne (GLOAudioProcessor& p, std::mt19937& random)
{
    const auto& parameters = p.getParameters();
    auto* parameter = parameters[(int) (random() % (unsigned) parameters.size())];
    parameter->setValueNotifyingHost (std::uniform_real_distribution<float> (0.0f, 1.0f) (random));
}

enum class Trouble
{
    none,
    nonFinite,
    subnormal,
    runaway
};

/** The first thing wrong with a block of output, if anything. */
inline Trouble checkOutput (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        const float* samples = buffer.getReadPointer (c);
        for (int i = 0; i < numSamples; ++i)
        {
            const float x = samples[i];
            if (! std::isfinite (x))
                return Trouble::nonFinite;
            if (std::fpclassify (x) == FP_SUBNORMAL)
                return Trouble::subnormal;
            // Full-scale input through unity-gain paths stays far below this.
            if (std::abs (x) > 64.0f)
                return Trouble::runaway;
        }
    }
    return Trouble::none;
}

inline const char* describe (Trouble trouble)
{
    switch (trouble)
    {
        case Trouble::none: return "none";
        case Trouble::nonFinite: return "a non-finite sample";
        case Trouble::subnormal: return "a subnormal sample";
        case Trouble::runaway: return "a sample beyond +-64";
    }
    return "?";
}
} // namespace robustness
