// The third bus layout: one input channel, two output channels, the stereo
// chain fed the mono input on both sides.

#include "processor/ProcessorFixture.h"

namespace
{
class MonoToStereoTest : public ProcessorFixture
{
protected:
    // An ASSERT inside this void helper returns only from the helper, not from the test, so the
    // test still runs if the layout is refused.
    void prepareMonoToStereo (int maxBlock = blockSize)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::mono());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        ASSERT_TRUE (processor->setBusesLayout (layout));
        processor->setRateAndBufferSizeDetails (sampleRate, maxBlock);
        processor->prepareToPlay (sampleRate, maxBlock);
    }

    /** A half-second noise burst then silence, in channel 0; channel 1 holds
        what a host may leave in an output-only channel. */
    static juce::AudioBuffer<float> burst (int length, float junkInSecondChannel)
    {
        // Two channels even though the input is mono, because the output bus has two. The fixed
        // seed gives the same noise on every call, which the tests need when they compare runs.
        juce::AudioBuffer<float> audio (2, length);
        std::mt19937 random (7);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        for (int i = 0; i < length; ++i)
        {
            // The burst fills the first sampleRate / 2 samples, half a second.
            audio.setSample (0, i, i < (int) sampleRate / 2 ? noise (random) : 0.0f);
            audio.setSample (1, i, junkInSecondChannel);
        }
        return audio;
    }

    void processInHostBlocks (juce::AudioBuffer<float>& audio, bool bypassed = false)
    {
        for (int start = 0; start < audio.getNumSamples(); start += blockSize)
        {
            // The last slice is shorter when the length is not a multiple of blockSize.
            const int length = std::min (blockSize, audio.getNumSamples() - start);
            // The view refers to audio's own memory from start on, so each processed slice is
            // written back in place.
            juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), 2, start, length);
            process (view, bypassed);
        }
    }
};
} // namespace

TEST_F (MonoToStereoTest, ReverbTurnsAMonoSourceIntoTwoDifferentSides)
{
    prepareMonoToStereo();
    set (processor->mindParam, 100.0f);
    auto audio = burst ((int) sampleRate * 2, 0.0f);
    processInHostBlocks (audio);

    double difference = 0.0, energy = 0.0;
    // Summing begins after the burst ends, so only the reverb tail counts. The sides must differ
    // by more than a tenth of the left side's absolute sum.
    for (int i = (int) sampleRate / 2; i < audio.getNumSamples(); ++i)
    {
        difference += std::abs (audio.getSample (0, i) - audio.getSample (1, i));
        energy += std::abs (audio.getSample (0, i));
    }
    EXPECT_GT (energy, 1.0);
    EXPECT_GT (difference, 0.1 * energy) << "the tail should differ between the sides";
}

TEST_F (MonoToStereoTest, WhateverTheHostLeftInTheSecondChannelIsIgnored)
{
    set (processor->mindParam, 70.0f);
    for (const bool bypassed : { false, true })
    {
        // Each of the two runs starts again from SetUp and is prepared anew, so they share no
        // history and differ only in the second channel's contents.
        SetUp();
        set (processor->mindParam, 70.0f);
        prepareMonoToStereo();
        auto clean = burst (30000, 0.0f);
        processInHostBlocks (clean, bypassed);

        SetUp();
        set (processor->mindParam, 70.0f);
        prepareMonoToStereo();
        auto junk = burst (30000, 0.9f);
        processInHostBlocks (junk, bypassed);

        // Exact equality on both channels, for normal and bypassed processing alike.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < clean.getNumSamples(); ++i)
                ASSERT_EQ (clean.getSample (c, i), junk.getSample (c, i)) << "bypassed " << bypassed;
    }
}

TEST_F (MonoToStereoTest, PlaysAsTheStereoLayoutFedTheSameSignalTwice)
{
    // Same chain, same input on both sides: the layout adds no sound of its own.
    set (processor->mindParam, 60.0f);
    prepareMonoToStereo();
    auto mono = burst (30000, 0.0f);
    processInHostBlocks (mono);

    SetUp();
    set (processor->mindParam, 60.0f);
    prepare (2);
    auto stereo = burst (30000, 0.0f);
    // Copies channel 0 over channel 1, so the stereo run hears the mono burst on both sides.
    stereo.copyFrom (1, 0, stereo, 0, 0, stereo.getNumSamples());
    processInHostBlocks (stereo);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < mono.getNumSamples(); ++i)
            ASSERT_EQ (mono.getSample (c, i), stereo.getSample (c, i));
}
