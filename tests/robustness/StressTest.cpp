// A long, random life of one processor: 100 000 blocks of 0 to 8192 samples,
// with host automation, menu requests, bypass, NaN and infinity from upstream,
// silence for the reverb to decay into, and a new prepareToPlay now and then at
// any rate from 8 kHz to 384 kHz, any layout and any announced block size
// (blocks larger than announced included). Every block must be finite, free of
// subnormals and bounded, and memory must come back to where it was.

#include "HostSimulation.h"
#include "MemoryUse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace
{
/** LAMENTINE_STRESS_BLOCKS overrides the count (sanitizer builds run fewer). */
long blockCount()
{
    if (const char* text = std::getenv ("LAMENTINE_STRESS_BLOCKS"))
        return std::atol (text);
    return 100000;
}
} // namespace

TEST (StressTest, RandomBlocksRatesRequestsAndPoisonStayFiniteAndMemoryComesBack)
{
    GLOAudioProcessor processor;
    std::mt19937 random (20240601u);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

#if ! LAMENTINE_SANITIZED_HEAP
    // A fixed threshold for serving large blocks from mmap: glibc otherwise
    // raises it as large blocks are freed, and the same allocations would be
    // counted differently (page-rounded or not) at the start and at the end.
    mallopt (M_MMAP_THRESHOLD, 128 * 1024);
#endif

    juce::AudioBuffer<float> buffer (2, 8192);
    juce::MidiBuffer midi;

    // Memory at a reference preparation, now and at the end. The largest
    // preparation comes first, so buffers that keep their largest size
    // (as std::vector does) are already at it.
    ASSERT_TRUE (robustness::prepare (processor, 2, 384000.0, 8192));
    buffer.clear();
    processor.processBlock (buffer, midi);
    ASSERT_TRUE (robustness::prepare (processor, 2, 48000.0, 512));
    const size_t heapAtStart = memory_use::heapInUse();
    int channels = 2;
    bool bypassed = false;
    long silentBlocksLeft = 0, prepares = 1, requests = 0, poisoned = 0;
    size_t peakResident = 0, heapHalfway = 0;

    // About fifty times in the run the host prepares again, for anything it may ask.
    const long total = blockCount();
    const auto prepareOdds = (unsigned) std::clamp (total / 50, 1L, 2000L);
    for (long n = 0; n < total; ++n)
    {
        if (random() % prepareOdds == 0)
        {
            channels = random() % 2u == 0 ? 1 : 2;
            const double rate = 8000.0 * std::pow (48.0, (double) unit (random)); // 8 kHz … 384 kHz
            const int announced = 1 + (int) (random() % 8192u);
            ASSERT_TRUE (robustness::prepare (processor, channels, rate, announced));
            ++prepares;
        }

        const unsigned roll = random() % 1000u;
        if (roll < 30)
            robustness::automateOne (processor, random);
        if (roll < 5)
        {
            (roll % 2 == 0 ? processor.instanceStorage->resetToDefaultsRequested
                           : processor.instanceStorage->randomizeRequested) = true;
            ++requests;
        }
        if (roll >= 990)
            bypassed = ! bypassed;
        if (roll == 500)
            silentBlocksLeft = 200; // long enough for the reverb to ring out to nothing

        const int length = (int) (random() % 8193u);
        buffer.setSize (channels, length, false, false, true);

        if (silentBlocksLeft > 0)
        {
            --silentBlocksLeft;
            buffer.clear();
        }
        else
        {
            const float level = unit (random);
            for (int c = 0; c < channels; ++c)
            {
                float* samples = buffer.getWritePointer (c);
                for (int i = 0; i < length; ++i)
                    samples[i] = level * (2.0f * unit (random) - 1.0f);
            }

            // Now and then an upstream plug-in hands over garbage.
            if (length > 0 && random() % 500u == 0)
            {
                const float poison[] = { std::numeric_limits<float>::quiet_NaN(),
                                         std::numeric_limits<float>::infinity(),
                                         -std::numeric_limits<float>::infinity(),
                                         std::numeric_limits<float>::denorm_min() };
                buffer.setSample ((int) (random() % (unsigned) channels), (int) (random() % (unsigned) length),
                                  poison[random() % 4u]);
                ++poisoned;
            }
        }

        if (bypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);

        const auto trouble = robustness::checkOutput (buffer, length);
        ASSERT_EQ (trouble, robustness::Trouble::none)
            << robustness::describe (trouble) << " in block " << n << " of " << length << " samples at "
            << processor.getSampleRate() << " Hz";

        if (n % 1000 == 0)
            peakResident = std::max (peakResident, memory_use::residentBytes());

        // Halfway, memory at the reference preparation once more.
        if (n == total / 2)
        {
            ASSERT_TRUE (robustness::prepare (processor, 2, 48000.0, 512));
            heapHalfway = memory_use::heapInUse();
            channels = 2;
        }
    }

    ASSERT_TRUE (robustness::prepare (processor, 2, 48000.0, 512));
    const size_t heapAtEnd = memory_use::heapInUse();

    std::printf ("%ld blocks, %ld preparations, %ld requests, %ld poisoned blocks; heap %zu -> %zu -> %zu bytes, "
                 "peak resident %zu MB\n",
                 total, prepares, requests, poisoned, heapAtStart, heapHalfway, heapAtEnd, peakResident >> 20);

    // The same preparation holds the same memory: nothing piles up. The first
    // preparations at new rates leave a few kilobytes with the allocator and
    // JUCE (about 20 kB, once); the second half of the run adds nothing.
    EXPECT_LE (heapAtEnd, heapHalfway + 16 * 1024);
    EXPECT_LE (heapAtEnd, heapAtStart + 64 * 1024);
    EXPECT_LT (peakResident, (size_t) 1 << 30);
}
