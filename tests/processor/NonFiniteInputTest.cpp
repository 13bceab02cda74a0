// A NaN or infinity from an upstream plug-in is heard as silence: it must not
// stay in the chorus and reverb feedback and poison every later block. Nor may
// finite samples so large that the sums inside overflow to infinity.

#include "ProcessorFixture.h"

#include <cmath>
#include <limits>

namespace
{
using ProcessingChainTestHuge = ProcessorFixture;

class NonFiniteInputTest : public ProcessorFixture, public ::testing::WithParamInterface<float>
{
protected:
    /** Three voices and the longest reverb: the most feedback there is. */
    void everythingOn (GLOAudioProcessor& p)
    {
        set (p.voiceCountParam, 3.0f);
        set (p.mindParam, 100.0f);
        for (size_t v = 0; v < 3; ++v)
            set (p.depthParams[v], 100.0f);
    }
};

bool allFinite (const juce::AudioBuffer<float>& audio)
{
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (c, i)))
                return false;
    return true;
}

bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}
} // namespace

TEST_P (NonFiniteInputTest, IsProcessedExactlyAsSilence)
{
    const float poison = GetParam();

    // Two instances, the same settings; one hears the poison, the other a 0 in its place.
    auto reference = std::make_unique<GLOAudioProcessor>();
    std::swap (processor, reference);
    prepare();
    everythingOn (*processor);
    std::swap (processor, reference);
    prepare();
    everythingOn (*processor);

    auto clean = noise (2, 8 * blockSize, 11u);
    clean.setSample (0, 700, 0.0f);
    clean.setSample (1, 1500, 0.0f);
    for (int i = 0; i < blockSize; ++i)
        clean.setSample (1, 3 * blockSize + i, 0.0f);

    auto poisoned = clean;
    poisoned.setSample (0, 700, poison);
    poisoned.setSample (1, 1500, poison);
    for (int i = 0; i < blockSize; ++i)
        poisoned.setSample (1, 3 * blockSize + i, poison); // a whole block of it

    processInBlocks (poisoned, blockSize);
    std::swap (processor, reference);
    processInBlocks (clean, blockSize);
    std::swap (processor, reference);

    EXPECT_TRUE (allFinite (poisoned));
    EXPECT_TRUE (identical (poisoned, clean));
}

TEST_P (NonFiniteInputTest, LeavesTheOutputFiniteAfterwardsAlsoInBypass)
{
    prepare (1);
    everythingOn (*processor);

    auto audio = noise (1, 4 * blockSize, 5u);
    audio.setSample (0, 10, GetParam());
    processInBlocks (audio, blockSize, true);
    EXPECT_TRUE (allFinite (audio));

    // Back to normal processing, the chain still runs on finite values.
    auto later = noise (1, 16 * blockSize, 6u);
    processInBlocks (later, blockSize);
    EXPECT_TRUE (allFinite (later));
    EXPECT_GT (later.getMagnitude (0, 15 * blockSize, blockSize), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Poisons, NonFiniteInputTest,
                          ::testing::Values (std::numeric_limits<float>::quiet_NaN(),
                                             -std::numeric_limits<float>::quiet_NaN(),
                                             std::numeric_limits<float>::infinity(),
                                             -std::numeric_limits<float>::infinity()),
                          [] (const auto& info) {
                              const float v = info.param;
                              return std::string (std::isnan (v) ? (std::signbit (v) ? "NegativeNaN" : "NaN")
                                                                 : (v > 0 ? "PlusInfinity" : "MinusInfinity"));
                          });

TEST_F (ProcessingChainTestHuge, FiniteButHugeInputCannotOverflowTheFeedback)
{
    // Found by tests/fuzz/WavReaderFuzz.cpp: a float WAV holding 3e38 made the
    // reverb's sums overflow, and infinity minus infinity stayed NaN for ever.
    prepare();
    set (processor->voiceCountParam, 3.0f);
    set (processor->mindParam, 100.0f);

    auto audio = noise (2, 4 * blockSize, 9u);
    for (int i = 0; i < blockSize; ++i)
    {
        audio.setSample (0, blockSize + i, i % 2 == 0 ? 3.0e38f : -3.0e38f);
        audio.setSample (1, blockSize + i, 1.0e30f);
    }
    processInBlocks (audio, blockSize);
    EXPECT_TRUE (allFinite (audio));

    auto later = noise (2, 64 * blockSize, 10u);
    processInBlocks (later, blockSize);
    EXPECT_TRUE (allFinite (later));
}

TEST_F (ProcessingChainTestHuge, LoudButPlausibleInputPassesUnchanged)
{
    // +40 dBFS is loud, not broken: with only the dry path open it comes out
    // at exactly the dry gain.
    prepare();
    set (processor->wetParam, -18.0f);
    set (processor->dryParam, 0.0f);

    auto audio = noise (2, 2 * blockSize, 12u, 100.0f);
    const auto input = audio;
    processInBlocks (audio, blockSize);
    for (int i = blockSize; i < 2 * blockSize; ++i)
        ASSERT_EQ (audio.getSample (0, i), input.getSample (0, i)) << i;
}
