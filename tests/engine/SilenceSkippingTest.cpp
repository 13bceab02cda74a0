// When silence skips the chain's work: soon after the input stops and the
// tail has died away to exact zeros, and never while anything could still
// be heard. That the skipped blocks are bit for bit the computed ones is
// proven by the long-silence golden outputs (LongSilenceGoldenTest.cpp).

#include "engine/ProcessingChain.h"
#include "support/GoldenFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

/** Seconds from the end of a 0.1 s burst of noise to the first skipped
    block, or a negative number when none came within `limitSeconds`. */
double SecondsUntilSkipping (float mindPercent, int voiceCount, double limitSeconds)
{
    ProcessingChain chain;
    chain.prepare (rate, blockSize, 2);
    ChainSettings settings;
    settings.mindPercent = mindPercent;
    settings.voiceCount = voiceCount;

    const std::vector<float> burst = golden::WhiteNoise (static_cast<size_t> (0.1 * rate), 5u, 0.5f);
    std::vector<float> left (blockSize), right (blockSize);
    float* channels[] { left.data(), right.data() };
    const auto blocks = static_cast<size_t> (limitSeconds * rate) / blockSize;
    size_t position = 0;
    for (size_t b = 0; b < blocks; ++b, position += blockSize)
    {
        for (size_t k = 0; k < static_cast<size_t> (blockSize); ++k)
        {
            const size_t at = position + k;
            left[k] = at < burst.size() ? burst[at] : 0.0f;
            right[k] = at < burst.size() ? -burst[burst.size() - 1 - at] : 0.0f;
        }
        chain.process (channels, 2, blockSize, settings, true);
        if (chain.lastSliceWasSkipped())
        {
            EXPECT_GE (position, burst.size()) << "skipped while the input still sounded";
            return static_cast<double> (position) / rate - 0.1;
        }
        // Whatever the chain put out while it computed, skipped blocks may follow only once it is +0.
    }
    return -1.0;
}

TEST (SilenceSkipping, StartsWhenTheTailHasDiedAway)
{
    struct Case
    {
        float mind;
        int voices;
        double atMost; // seconds after the burst
    };
    // Under flush-to-zero the reverb's decay reaches exact zeros: after
    // about 8 s at the shortest decay and 26 s at the longest.
    for (const Case c : { Case { 0.0f, 1, 12.0 }, Case { 50.0f, 1, 12.0 }, Case { 100.0f, 3, 35.0 } })
    {
        SCOPED_TRACE (c.mind);
        const double seconds = SecondsUntilSkipping (c.mind, c.voices, c.atMost + 0.2);
        EXPECT_GT (seconds, 0.0) << "silence was never skipped";
        std::printf ("[ silence  ] Mind %.0f, %d voices: skipping from %.2f s after the input stopped\n",
                     static_cast<double> (c.mind), c.voices, seconds);
    }
}

TEST (SilenceSkipping, FreshChainSkipsAtOnceAndSoundEndsIt)
{
    ProcessingChain chain;
    chain.prepare (rate, blockSize, 1);
    std::vector<float> block (blockSize, 0.0f);
    float* channels[] { block.data() };
    chain.process (channels, 1, blockSize, {}, true);
    EXPECT_TRUE (chain.lastSliceWasSkipped());

    // One non-zero sample anywhere, even -0, means computing.
    for (const float sound : { 1.0e-30f, -0.0f })
    {
        block.assign (blockSize, 0.0f);
        block[blockSize / 2] = sound;
        chain.process (channels, 1, blockSize, {}, true);
        EXPECT_FALSE (chain.lastSliceWasSkipped()) << sound;
    }

    chain.setSilenceSkipping (false);
    block.assign (blockSize, 0.0f);
    for (int b = 0; b < 200; ++b)
        chain.process (channels, 1, blockSize, {}, true);
    EXPECT_FALSE (chain.lastSliceWasSkipped());
}
} // namespace
