#include "ProcessorFixture.h"

#include "dsp/ModulatedDelay.h"

#include <cmath>

using ProcessingChainTest = ProcessorFixture;

namespace
{
bool allFiniteAndNormal (const juce::AudioBuffer<float>& audio)
{
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const float x = audio.getSample (c, i);
            if (! std::isfinite (x) || std::fpclassify (x) == FP_SUBNORMAL)
                return false;
        }
    return true;
}

float peak (const juce::AudioBuffer<float>& audio, int start, int length)
{
    float m = 0.0f;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = start; i < start + length; ++i)
            m = std::max (m, std::abs (audio.getSample (c, i)));
    return m;
}
} // namespace

TEST_F (ProcessingChainTest, DefaultsGiveWetTimesVoiceOnePlusDryTimesInput)
{
    prepare();
    const auto input = noise (2, 4 * blockSize);
    auto output = input;
    processInBlocks (output, blockSize);

    // Voice 1 at its defaults: 0.4 Hz sine sweeping 0 … 30.3 % of 66.6 ms.
    const int voiceRate = (int) sampleRate;
    const float baseDelay = (float) (int) ((float) voiceRate * 0.0666f);
    const float depth = 0.303f; // 15 % of the knob: 18 % + 15 % of the other 82 %
    const float dryGain = 0.56234133f, wetGain = 0.8912509f;

    for (int c = 0; c < 2; ++c)
    {
        ModulatedDelay voice (voiceRate, (int) (0.0666f * (float) sampleRate * 2.0f));
        voice.SetDelaySamples (baseDelay);
        voice.SetDepth (depth);
        voice.SetFrequencyHz (0.4f);

        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            const float x = input.getSample (c, i);
            const float expected = wetGain * voice.ProcessSingle (x) + dryGain * x;
            ASSERT_EQ (output.getSample (c, i), expected) << "channel " << c << " sample " << i;
        }
    }
}

TEST_F (ProcessingChainTest, LevelsMuteAtTheirThresholds)
{
    // Dry mutes at -17 dB and below; Wet only below -17 dB.
    struct Case
    {
        float dryDb, wetDb;
        float dryTarget, wetTarget;
    };
    const Case cases[] = {
        { -17.0f, -17.0f, 0.0f, 0.14125375f },
        { -16.99f, -17.01f, 0.14141648f, 0.0f },
        { 3.0f, -18.0f, 1.4125376f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "dry " << c.dryDb << " wet " << c.wetDb);
        SetUp();
        set (processor->dryParam, c.dryDb);
        set (processor->wetParam, c.wetDb);
        set (processor->depthParams[0], 0.0f); // voice 1 then only dips 18 % of the base delay
        prepare();

        // An impulse late enough that the voice's sweep near zero delay has
        // moved on: whatever shows at the impulse's own sample is the dry path.
        juce::AudioBuffer<float> audio (2, blockSize);
        audio.clear();
        audio.setSample (0, 100, 1.0f);
        process (audio);
        EXPECT_NEAR (audio.getSample (0, 100), c.dryTarget, 1e-6f);

        // And the wet path alone, with the dry path muted.
        SetUp();
        set (processor->dryParam, -18.0f);
        set (processor->wetParam, c.wetDb);
        set (processor->depthParams[0], 0.0f);
        prepare();
        auto chorused = noise (2, blockSize);
        process (chorused);
        if (c.wetTarget == 0.0f)
            EXPECT_EQ (peak (chorused, 0, blockSize), 0.0f);
        else
            EXPECT_GT (peak (chorused, 0, blockSize), 0.0f);
    }
}

TEST_F (ProcessingChainTest, BypassSettlesOnThePlainInput)
{
    set (processor->dryParam, -12.0f);
    set (processor->mindParam, 80.0f);
    prepare();

    auto warmUp = noise (2, 8 * blockSize, 1u);
    processInBlocks (warmUp, blockSize);

    // About 7 time constants of 10 ms until the wet gain falls below 0.001;
    // the dry gain glides to 1 and lands on it exactly.
    const auto input = noise (2, (int) sampleRate, 2u);
    auto output = input;
    processInBlocks (output, blockSize, true);

    const int settled = (int) (0.2 * sampleRate);
    for (int c = 0; c < 2; ++c)
        for (int i = settled; i < input.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (c, i), input.getSample (c, i)) << "channel " << c << " sample " << i;

    // No jump at the moment bypass starts: the first samples still carry the mix.
    EXPECT_NE (output.getSample (0, 0), input.getSample (0, 0));
}

TEST_F (ProcessingChainTest, MindControlsTheReverbTail)
{
    struct Case
    {
        float mind;
        bool tail;
    };
    const Case cases[] = { { 0.0f, false }, { 0.01f, false }, { 0.02f, true }, { 50.0f, true }, { 100.0f, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mind);
        SetUp();
        set (processor->mindParam, c.mind);
        set (processor->dryParam, -18.0f);
        prepare();

        juce::AudioBuffer<float> audio (2, (int) sampleRate);
        audio.clear();
        auto burst = noise (2, 4800);
        for (int ch = 0; ch < 2; ++ch)
            audio.copyFrom (ch, 0, burst, ch, 0, 4800);
        processInBlocks (audio, blockSize);

        // After the chorus's longest delay, only the reverb can still sound.
        const float late = peak (audio, 4800 + 4000, 4000);
        if (c.tail)
            EXPECT_GT (late, 0.0f);
        else
            EXPECT_EQ (late, 0.0f);
    }
}

TEST_F (ProcessingChainTest, LongerMindDecaysLonger)
{
    auto tailEnergy = [this] (float mind) {
        SetUp();
        set (processor->mindParam, mind);
        set (processor->dryParam, -18.0f);
        prepare();
        juce::AudioBuffer<float> audio (2, 2 * (int) sampleRate);
        audio.clear();
        auto burst = noise (2, 4800);
        for (int ch = 0; ch < 2; ++ch)
            audio.copyFrom (ch, 0, burst, ch, 0, 4800);
        processInBlocks (audio, blockSize);
        return peak (audio, (int) sampleRate, (int) sampleRate);
    };

    EXPECT_GT (tailEnergy (100.0f), 10.0f * tailEnergy (50.0f));
}

TEST_F (ProcessingChainTest, BurstThenSilenceStaysFiniteAndNormal)
{
    set (processor->mindParam, 100.0f);
    set (processor->voiceCountParam, 3.0f);
    prepare();

    auto burst = noise (2, 4 * blockSize, 3u, 1.0f);
    processInBlocks (burst, blockSize);
    EXPECT_TRUE (allFiniteAndNormal (burst));

    // Long enough for the tail to sink through the subnormal range.
    juce::AudioBuffer<float> silence (2, blockSize);
    for (int block = 0; block < (int) (40.0 * sampleRate) / blockSize; ++block)
    {
        silence.clear();
        process (silence);
        ASSERT_TRUE (allFiniteAndNormal (silence)) << "block " << block;
    }
}

TEST_F (ProcessingChainTest, BlocksLongerThanPreparedMatchPreparedSizedBlocks)
{
    set (processor->voiceCountParam, 3.0f);
    set (processor->mindParam, 70.0f);
    const auto input = noise (2, 3 * blockSize + 100);

    prepare();
    auto sliced = input;
    processInBlocks (sliced, blockSize);

    SetUp();
    set (processor->voiceCountParam, 3.0f);
    set (processor->mindParam, 70.0f);
    prepare();
    auto whole = input;
    process (whole);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (whole.getSample (c, i), sliced.getSample (c, i)) << "channel " << c << " sample " << i;
}

TEST_F (ProcessingChainTest, MonoProcessesTheOneChannel)
{
    // Fed the same signal on both channels, the stereo chain's reverb sees a
    // mid that is exactly the mono input: mono output and the stereo run's
    // left channel agree to the bit, reverb tail included.
    set (processor->mindParam, 60.0f);
    prepare (1);
    const auto input = noise (1, 8 * blockSize);
    auto mono = input;
    processInBlocks (mono, blockSize);

    SetUp();
    set (processor->mindParam, 60.0f);
    prepare (2);
    juce::AudioBuffer<float> stereo (2, input.getNumSamples());
    for (int c = 0; c < 2; ++c)
        stereo.copyFrom (c, 0, input, 0, 0, input.getNumSamples());
    processInBlocks (stereo, blockSize);

    for (int i = 0; i < input.getNumSamples(); ++i)
        ASSERT_EQ (mono.getSample (0, i), stereo.getSample (0, i)) << "sample " << i;
    EXPECT_TRUE (allFiniteAndNormal (mono));
    EXPECT_NE (mono.getSample (0, 300), input.getSample (0, 300));
}

TEST_F (ProcessingChainTest, UnpreparedProcessorPassesAudioThrough)
{
    auto audio = noise (2, 64);
    const auto input = audio;
    process (audio);
    EXPECT_EQ (audio.getSample (1, 10), input.getSample (1, 10));
}

TEST_F (ProcessingChainTest, VoiceCountKeepsTheLevelAndChangesWithoutAClick)
{
    // A low sine, chorused alone: the sum is renormalised, so the level barely
    // moves with the count, and the switch glides instead of jumping.
    auto sine = [] (int samples) {
        juce::AudioBuffer<float> audio (2, samples);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < samples; ++i)
                audio.setSample (c, i, 0.5f * std::sin (2.0f * 3.14159265f * 110.0f * (float) i / (float) sampleRate));
        return audio;
    };

    set (processor->dryParam, -18.0f);
    set (processor->wetParam, 0.0f);
    prepare();

    auto audio = sine (4 * (int) sampleRate);
    const int second = (int) sampleRate;
    float largestStep = 0.0f;

    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        if (start == second)
            set (processor->voiceCountParam, 3.0f);
        juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), 2, start,
                                       std::min (blockSize, audio.getNumSamples() - start));
        process (view);
    }

    for (int i = second - 4800; i < second + 4800; ++i)
        largestStep = std::max (largestStep, std::abs (audio.getSample (0, i) - audio.getSample (0, i - 1)));

    // A 110 Hz sine of amplitude 0.5 moves at most 0.0072 per sample.
    EXPECT_LT (largestStep, 0.02f);

    const float one = peak (audio, second - 24000, 24000);
    const float three = peak (audio, 3 * second, second);
    EXPECT_GT (three, 0.3f * one);
    EXPECT_LT (three, 1.5f * one);
}
