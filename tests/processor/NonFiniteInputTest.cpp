// A NaN or infinity from an upstream plug-in is heard as silence: it must not
// stay in the chorus and reverb feedback and poison every later block.

#include "ProcessorFixture.h"

#include <cmath>
#include <limits>

namespace
{
class NonFiniteInputTest : public ProcessorFixture,
                           public ::testing::WithParamInterface<float>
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
                          [] (const auto& info)
                          {
                              const float v = info.param;
                              return std::string (std::isnan (v) ? (std::signbit (v) ? "NegativeNaN" : "NaN")
                                                                 : (v > 0 ? "PlusInfinity" : "MinusInfinity"));
                          });
