/*
 * Tests the reset and randomise requests, which the processor serves from its instance storage. A
 * test raises resetToDefaultsRequested or randomizeRequested, processes one zero-length block, and
 * then checks the parameter values and that the flag is cleared. SetUp prepares the processor
 * before every test, so the block is really processed. ChangeCounter listens in to see which
 * parameters the processor reported as changed.
 */
#include "ProcessorFixture.h"

#include <map>
#include <set>

namespace
{
struct ChangeCounter : juce::AudioProcessorListener
{
    // A set records each index once however often it is reported, so the count equals the number
    // of distinct parameters touched.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changed.insert (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    std::set<int> changed;
};
} // namespace

class ParameterRequestsTest : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        ProcessorFixture::SetUp();
        prepare();
    }

    /** A block of 0 samples still serves pending requests. */
    void serveOneBlock()
    {
        juce::AudioBuffer<float> empty (2, 0);
        process (empty);
    }
};

TEST_F (ParameterRequestsTest, ResetBringsEveryParameterBackAndTellsTheHost)
{
    const auto defaults = valuesOf (*processor);
    for (auto* parameter : processor->getParameters())
        parameter->setValueNotifyingHost (0.77f);
    ASSERT_NE (valuesOf (*processor), defaults);

    ChangeCounter counter;
    processor->addListener (&counter);
    // Raising the flag alone changes nothing; the request is served during the next processed
    // block.
    processor->instanceStorage->resetToDefaultsRequested = true;
    serveOneBlock();
    processor->removeListener (&counter);

    EXPECT_EQ (valuesOf (*processor), defaults);
    EXPECT_EQ (counter.changed.size(), 16u);
    EXPECT_FALSE (processor->instanceStorage->resetToDefaultsRequested);
}

TEST_F (ParameterRequestsTest, RandomiseLeavesLevelsAloneAndNeverRepeats)
{
    set (processor->dryParam, -9.0f);
    set (processor->wetParam, 2.0f);

    processor->instanceStorage->randomizeRequested = true;
    serveOneBlock();
    const auto first = valuesOf (*processor);
    EXPECT_FALSE (processor->instanceStorage->randomizeRequested);

    processor->instanceStorage->randomizeRequested = true;
    serveOneBlock();
    const auto second = valuesOf (*processor);

    EXPECT_NE (first, second);
    for (const auto& values : { first, second })
    {
        // Indices 0 and 1 are Dry and Wet, the first two parameters in the published order.
        EXPECT_EQ (values[0], -9.0f);
        EXPECT_EQ (values[1], 2.0f);
    }
}

TEST_F (ParameterRequestsTest, RandomValuesStayInRangeAndOnTheirGrid)
{
    std::map<int, int> voiceCounts;
    for (int draw = 0; draw < 600; ++draw)
    {
        processor->instanceStorage->randomizeRequested = true;
        serveOneBlock();
        ++voiceCounts[processor->voiceCountParam->get()];

        for (auto* p : { processor->mindParam, processor->phaseParams[1], processor->rateParams[2] })
        {
            const float v = p->get();
            ASSERT_GE (v, p->getNormalisableRange().start);
            ASSERT_LE (v, p->getNormalisableRange().end);
            // Counts 0.01 steps from the range start; a value on the grid comes within a hundredth
            // of a whole step count.
            const float steps = (v - p->getNormalisableRange().start) / 0.01f;
            ASSERT_NEAR (steps, std::round (steps), 1e-2f) << p->getName (100) << " " << v;
        }
    }

    // 1 and 2 each with probability 1/2.9, 3 with 0.9/2.9.
    ASSERT_EQ (voiceCounts.size(), 3u);
    // The tolerance of 0.08 around 1/2.9 ≈ 0.345 accepts between about 159 and 255 draws of one
    // voice out of 600.
    EXPECT_NEAR (voiceCounts[1] / 600.0, 1.0 / 2.9, 0.08);
    EXPECT_NEAR (voiceCounts[3] / 600.0, 0.9 / 2.9, 0.08);
}

TEST_F (ParameterRequestsTest, WhenBothArePendingTheRandomisedValuesWin)
{
    processor->instanceStorage->resetToDefaultsRequested = true;
    processor->instanceStorage->randomizeRequested = true;
    serveOneBlock();
    // 15 is voice 1's default depth, so a different value shows that the randomised values were
    // applied after the reset.
    EXPECT_NE (processor->depthParams[0]->get(), 15.0f);
    EXPECT_FALSE (processor->instanceStorage->resetToDefaultsRequested);
    EXPECT_FALSE (processor->instanceStorage->randomizeRequested);
}
