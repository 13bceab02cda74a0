#pragma once

// What every benchmark and the instruction-count driver share: the settings
// that switch every part of the sound on, a prepared processor, and a noise
// source that replays one second of stereo input block by block.

#include "HostSimulation.h"

#include "processor/PluginProcessor.h"

#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <random>

namespace bench
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct NoiseSource
{
    NoiseSource()
        : audio (2, (int) sampleRate)
    {
        std::mt19937 engine (1234u);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (c, i, noise (engine));
    }

    void fill (juce::AudioBuffer<float>& block)
    {
        if (position + blockSize > audio.getNumSamples())
            position = 0;
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, audio, c, position, blockSize);
        position += blockSize;
    }

    juce::AudioBuffer<float> audio;
    int position = 0;
};

/** Everything on as the robustness tests have it, but each voice at the
    60 % depth the published figures were measured at. */
constexpr float everythingOnDepth = 60.0f;

inline std::unique_ptr<GLOAudioProcessor> makeProcessor (bool everythingOn)
{
    auto p = std::make_unique<GLOAudioProcessor>();
    if (everythingOn)
        robustness::everythingOn (*p, everythingOnDepth);
    p->setRateAndBufferSizeDetails (sampleRate, blockSize);
    p->prepareToPlay (sampleRate, blockSize);
    return p;
}
/** The peer chain: JUCE's own chorus into JUCE's own reverb, on the same buffers. */
struct JucePeer
{
    JucePeer()
    {
        const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) blockSize, 2 };
        chorus.prepare (spec);
        reverb.prepare (spec);
        chorus.setRate (0.4f);
        chorus.setDepth (0.3f);
        chorus.setCentreDelay (10.0f);
        chorus.setMix (0.5f);
        juce::dsp::Reverb::Parameters parameters;
        parameters.roomSize = 0.9f;
        parameters.wetLevel = 0.5f;
        reverb.setParameters (parameters);
    }

    void process (juce::AudioBuffer<float>& block)
    {
        juce::ScopedNoDenormals noDenormals;
        juce::dsp::AudioBlock<float> audio (block);
        juce::dsp::ProcessContextReplacing<float> context (audio);
        chorus.process (context);
        reverb.process (context);
    }

    juce::dsp::Chorus<float> chorus;
    juce::dsp::Reverb reverb;
};
} // namespace bench
