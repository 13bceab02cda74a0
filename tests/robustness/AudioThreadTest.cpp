// The audio thread may neither allocate nor wait: a host's audio callback that
// does either can miss its deadline and click. The global allocation functions
// and the pthread lock calls of this program count what processBlock does.

#include "AudioThreadHooks.h"
#include "HostSimulation.h"

#include <gtest/gtest.h>

namespace
{
class AudioThreadTest : public ::testing::Test
{
protected:
    void SetUp() override { processor = std::make_unique<GLOAudioProcessor>(); }

    /** Processes one block of `length` samples of noise and returns what the
        processing alone did; the buffer is made before counting starts. */
    audiothread::Counts countBlock (int channels, int length, bool bypassed = false, bool silent = false)
    {
        juce::AudioBuffer<float> buffer (channels, length);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < length; ++i)
                buffer.setSample (c, i, silent ? 0.0f : noise (random));
        juce::MidiBuffer midi;

        audiothread::start();
        if (bypassed)
            processor->processBlockBypassed (buffer, midi);
        else
            processor->processBlock (buffer, midi);
        const auto counts = audiothread::stop();

        EXPECT_EQ (robustness::checkOutput (buffer, length), robustness::Trouble::none);
        return counts;
    }

    std::unique_ptr<GLOAudioProcessor> processor;
    std::mt19937 random { 17u };
    std::uniform_real_distribution<float> noise { -0.5f, 0.5f };
};

/** Stands in for a plug-in format wrapper, which listens to every parameter. */
struct HostListener : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    int changes = 0;
};
} // namespace

TEST_F (AudioThreadTest, CountingSeesAllocationsAndLocks)
{
    // Through a volatile pointer: a visible new/delete or malloc/free pair
    // may otherwise be optimised away.
    static void* volatile escape = nullptr;
    audiothread::start();
    escape = new int (3);
    delete static_cast<int*> (escape);
    escape = std::malloc (10);
    std::free (escape);
    juce::CriticalSection lock;
    {
        const juce::ScopedLock held (lock);
    }
    const auto counts = audiothread::stop();
    EXPECT_EQ (counts.newCalls, 2);
    EXPECT_GE (counts.heapCalls, 2);
    EXPECT_EQ (counts.lockCalls, 1);
}

TEST_F (AudioThreadTest, BlocksFromTheFirstOnAllocateAndLockNothing)
{
    for (int channels : { 1, 2 })
    {
        SetUp();
        ASSERT_TRUE (robustness::prepare (*processor, channels, 48000.0, 512));
        robustness::everythingOn (*processor);

        for (int block = 0; block < 50; ++block)
        {
            // A host's automation between blocks, as it arrives from the host.
            robustness::automateOne (*processor, random);
            const auto counts = countBlock (channels, 512, block % 10 == 9);
            ASSERT_EQ (counts.allocationsAndFrees(), 0) << channels << " channels, block " << block;
            ASSERT_EQ (counts.lockCalls, 0) << channels << " channels, block " << block;
        }
    }
}

TEST_F (AudioThreadTest, SilentBlocksAllocateAndLockNothing)
{
    // Silence is skipped from the first block of a fresh processor on, computed
    // again after a block of sound while its tail rings, and settings change
    // all the while.
    ASSERT_TRUE (robustness::prepare (*processor, 2, 48000.0, 512));
    robustness::everythingOn (*processor);
    for (int block = 0; block < 40; ++block)
    {
        robustness::automateOne (*processor, random);
        const bool silent = block != 20;
        const auto counts = countBlock (2, block % 3 == 0 ? 512 : 300, block % 10 == 9, silent);
        ASSERT_EQ (counts.allocationsAndFrees(), 0) << "block " << block;
        ASSERT_EQ (counts.lockCalls, 0) << "block " << block;
    }
}

TEST_F (AudioThreadTest, BlocksOfOtherSizesAllocateAndLockNothing)
{
    ASSERT_TRUE (robustness::prepare (*processor, 2, 44100.0, 256));

    // Smaller, empty, and larger than announced (processed in slices).
    for (int length : { 1, 255, 256, 0, 257, 1000, 8192, 3 })
    {
        const auto counts = countBlock (2, length);
        EXPECT_EQ (counts.allocationsAndFrees(), 0) << length << " samples";
        EXPECT_EQ (counts.lockCalls, 0) << length << " samples";
    }
}

TEST_F (AudioThreadTest, ServingRequestsAllocatesNothing)
{
    ASSERT_TRUE (robustness::prepare (*processor, 2, 96000.0, 512));
    HostListener host;
    processor->addListener (&host);

    long locksWhileServing = 0;
    for (int round = 0; round < 30; ++round)
    {
        // Reset, randomise, and a factory preset a host chose off the
        // message thread, in turn.
        const char* kinds[] = { "reset", "randomise", "program" };
        const char* kind = kinds[round % 3];
        if (round % 3 == 0)
            processor->instanceStorage->resetToDefaultsRequested = true;
        else if (round % 3 == 1)
            processor->instanceStorage->randomizeRequested = true;
        else
            processor->instanceStorage->programRequested = round % processor->getNumPrograms();

        const auto counts = countBlock (2, round % 2 == 0 ? 512 : 2000);
        EXPECT_EQ (counts.allocationsAndFrees(), 0) << kind << " in round " << round;

        // Each assignment that changes a value notifies the parameter's
        // listeners under JUCE's per-parameter listener lock: at most one lock
        // for each of the sixteen parameters, never anything else.
        EXPECT_LE (counts.lockCalls, 16) << kind << " in round " << round;
        locksWhileServing += counts.lockCalls;
    }

    EXPECT_GT (host.changes, 0);
    std::printf ("serving 30 requests took %ld uncontended locks (JUCE's parameter listener lock)\n",
                 locksWhileServing);
    processor->removeListener (&host);
}
