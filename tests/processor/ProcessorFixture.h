/*
 * Builds a fresh GLOAudioProcessor for each test, gives it matching mono or stereo input and
 * output buses, and prepares it at 48 kHz with 512-sample blocks. It then pushes buffers through
 * processBlock or processBlockBypassed, whole or cut into consecutive views of the same memory.
 * Parameters are set in plain units converted to the host's normalised 0–1 form, so listeners are
 * told as they would be under automation. prepare must run before any processing. valuesOf reads
 * every parameter back in plain units so that whole states can be compared with one EXPECT_EQ.
 */
#pragma once

#include "processor/PluginProcessor.h"
#include "support/NoiseBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

/** A prepared processor plus helpers to set parameters the way a host does
    and to push audio through it. */
class ProcessorFixture : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    void SetUp() override { processor = std::make_unique<GLOAudioProcessor>(); }

    void prepare (int channels = 2, int maxBlock = blockSize, double rate = sampleRate)
    {
        /* Any count other than 1 asks for stereo, so 3 channels would also request a stereo
           layout. */
        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        /* A failing ASSERT here returns only from prepare, not from the calling test. */
        ASSERT_TRUE (processor->setBusesLayout (layout));
        /* Set before prepareToPlay so that the sample rate and block size the processor reports
           agree with the ones it is prepared with. */
        processor->setRateAndBufferSizeDetails (rate, maxBlock);
        processor->prepareToPlay (rate, maxBlock);
    }

    /** Assigns a plain value through the host's normalised interface. */
    static void set (juce::RangedAudioParameter* parameter, float plain)
    {
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    void process (juce::AudioBuffer<float>& buffer, bool bypassed = false)
    {
        juce::MidiBuffer midi;
        if (bypassed)
            processor->processBlockBypassed (buffer, midi);
        else
            processor->processBlock (buffer, midi);
    }

    /** Processes `audio` in consecutive blocks of `block` samples, in place. */
    void processInBlocks (juce::AudioBuffer<float>& audio, int block, bool bypassed = false)
    {
        for (int start = 0; start < audio.getNumSamples(); start += block)
        {
            /* The last block is shorter when the length is not a multiple: for example, 1200
               samples in blocks of 512 give 512, 512 and 176. */
            const int length = std::min (block, audio.getNumSamples() - start);
            /* This buffer refers to the caller's channel memory starting at `start` rather than
               copying it, so processing writes straight into `audio`. */
            juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, length);
            process (view, bypassed);
        }
    }

    static juce::AudioBuffer<float> noise (int channels, int samples, unsigned seed = 7u, float level = 0.5f)
    {
        return NoiseBuffer (channels, samples, seed, level);
    }

    std::unique_ptr<GLOAudioProcessor> processor;
};

/** Plain values of all sixteen parameters, in order. */
inline std::vector<float> valuesOf (GLOAudioProcessor& p)
{
    std::vector<float> values;
    for (auto* parameter : p.getParameters())
        values.push_back (
            dynamic_cast<juce::RangedAudioParameter*> (parameter)->convertFrom0to1 (parameter->getValue()));
    return values;
}
