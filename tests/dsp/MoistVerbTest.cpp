/*
 * Exercises MoistVerb through Process, which runs a block over an array of channel pointers and
 * writes the output over the input. It also checks the gains, memory size and lane count the
 * reverb reports. MakeReverb sets the decay and the dry and wet targets on a fresh reverb. The
 * tests run for each sample rate check that feedback gains, arrival times and buffer memory follow
 * milliseconds rather than samples. The remaining tests cover the decay to silence after a burst,
 * dry-only output, the first sample, mono output, zero decay and the number of samples computed
 * side by side.
 */
#include "dsp/MoistVerb.h"

#include "Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
MoistVerb MakeReverb (unsigned sampleRate, int channels, float dry, float wet, float decayMs)
{
    MoistVerb reverb (sampleRate, channels);
    // FirstSampleIsDryOnly relies on the dry target already applying at the first sample of the
    // first block.
    reverb.SetDecayMs (decayMs);
    reverb.dryGain.SetTarget (dry);
    reverb.wetGain.SetTarget (wet);
    return reverb;
}

class MoistVerbRates : public ::testing::TestWithParam<unsigned>
{};

TEST_P (MoistVerbRates, DecayGainsDoNotDependOnSampleRate)
{
    MoistVerb reverb (GetParam(), 2);
    reverb.SetDecayMs (666.0f);
    // The same gains are expected at every rate, so they must come from decay time and line length
    // in milliseconds. The longer line keeps far less per pass: about 0.969 for 3 ms against 0.061
    // for 269 ms.
    EXPECT_NEAR (reverb.GetFeedbackGain (13), 0.96936f, 2.0e-5f);  // 3 ms line
    EXPECT_NEAR (reverb.GetFeedbackGain (12), 0.061424f, 2.0e-5f); // 269 ms line
    for (int j = 0; j < MoistVerb::numLines; ++j)
    {
        EXPECT_GT (reverb.GetFeedbackGain (j), 0.0f);
        EXPECT_LT (reverb.GetFeedbackGain (j), 1.0f);
    }
}

TEST_P (MoistVerbRates, ImpulseArrivesThroughShortestLineThenSidesSplit)
{
    const unsigned rate = GetParam();
    MoistVerb reverb = MakeReverb (rate, 2, 0.0f, 1.0f, 666.0f);
    // One twentieth of a second, 50 ms, is long enough to cover the 29 ms arrival. The impulse is
    // on the left only, and the right input stays silent.
    std::vector<float> left (rate / 20, 0.0f), right (left.size(), 0.0f);
    left[0] = 1.0f;
    float* ch[2] { left.data(), right.data() };
    reverb.Process (static_cast<unsigned> (left.size()), ch);

    // The 3 ms line gets half the impulse as mid signal and is weighted 0.15 on both sides;
    // its 0.2% modulation spreads the arrival over two samples.
    const size_t threeMs = rate * 3 / 1000;
    // Nothing may come out before sample threeMs - 1. At 48000 Hz, threeMs is 144, so samples 0 to
    // 142 must be exactly zero.
    for (size_t i = 0; i + 1 < threeMs; ++i)
        ASSERT_EQ (left[i], 0.0f) << "i = " << i;
    // The interpolated read splits the arrival between two neighbouring samples, so their sum is
    // compared with half the impulse times the 0.15 weight times the line's gain.
    EXPECT_NEAR (left[threeMs - 1] + left[threeMs], 0.5f * 0.15f * reverb.GetFeedbackGain (13), 1.0e-4f);

    // Left and right stay equal until line 0 (29 ms, left only, up to 0.2% shorter) delivers.
    const size_t twentyNineMs = rate * 29 / 1000;
    size_t firstDifference = left.size();
    for (size_t i = 0; i < left.size() && firstDifference == left.size(); ++i)
        if (left[i] != right[i])
            firstDifference = i;
    // The lower bound allows for the 0.2% shortening and one sample of interpolation. At 48000 Hz,
    // twentyNineMs is 1392 and 0.998 * 1392 truncates to 1389, so the bound is 1388.
    EXPECT_GE (firstDifference, static_cast<size_t> (0.998 * static_cast<double> (twentyNineMs)) - 1);
    EXPECT_LE (firstDifference, twentyNineMs);
}

TEST_P (MoistVerbRates, MemoryIsSizedForTheLinesInUse)
{
    MoistVerb reverb (GetParam(), 2);
    // 1696 ms of delay over all lines, plus a few samples of margin per line.
    const double linesBytes = 1.696 * GetParam() * sizeof (float);
    EXPECT_GE (static_cast<double> (reverb.MemoryBytes()), linesBytes);
    EXPECT_LE (static_cast<double> (reverb.MemoryBytes()), linesBytes + 16 * 3 * sizeof (float));
}

INSTANTIATE_TEST_SUITE_P (Rates, MoistVerbRates, ::testing::Values (44100u, 48000u, 96000u, 192000u));

TEST (MoistVerb, BurstDecaysToExactSilence)
{
    // The 666 ms tail passes through subnormal values for a couple of seconds
    // (nothing flushes the signal path); 12 s after the burst it is exactly 0.
    const unsigned rate = 44100;
    MoistVerb reverb = MakeReverb (rate, 2, 1.0f, 1.0f, 666.0f);
    std::vector<float> left = Noise (rate, 1), right = Noise (rate, 2);
    // Only the first tenth of a second carries noise; the rest of the block, and every later
    // block, is silence.
    for (size_t i = rate / 10; i < rate; ++i)
        left[i] = right[i] = 0.0f;

    bool silentAtEnd = false;
    // Every block is checked for finite output, but only the last block decides the result;
    // silentAtEnd is overwritten each second.
    for (int second = 0; second < 13; ++second)
    {
        float* ch[2] { left.data(), right.data() };
        reverb.Process (rate, ch);
        bool allZero = true;
        for (size_t i = 0; i < rate; ++i)
        {
            ASSERT_TRUE (std::isfinite (left[i]) && std::isfinite (right[i]));
            allZero = allZero && left[i] == 0.0f && right[i] == 0.0f;
        }
        silentAtEnd = allZero;
        // Process left its output in the buffers, so they are cleared to feed silence into the
        // next second.
        std::fill (left.begin(), left.end(), 0.0f);
        std::fill (right.begin(), right.end(), 0.0f);
    }
    EXPECT_TRUE (silentAtEnd);
}

TEST (MoistVerb, DryOnlyPassesInputUnchanged)
{
    MoistVerb reverb = MakeReverb (48000, 2, 1.0f, 0.0f, 2000.0f);
    for (unsigned block = 0; block < 20; ++block)
    {
        const std::vector<float> left = Noise (512, block), right = Noise (512, block + 100);
        std::vector<float> l = left, r = right;
        float* ch[2] { l.data(), r.data() };
        // With wet at 0, the output must equal the input exactly in every one of the 20 blocks.
        reverb.Process (512, ch);
        EXPECT_EQ (l, left);
        EXPECT_EQ (r, right);
    }
}

TEST (MoistVerb, FirstSampleIsDryOnly)
{
    MoistVerb reverb = MakeReverb (48000, 2, 0.7f, 1.0f, 2000.0f);
    float l = 0.3f, r = -0.9f;
    float* ch[2] { &l, &r };
    // In a one-sample block no line has delivered yet, so each channel is its input times the dry
    // gain.
    reverb.Process (1, ch);
    EXPECT_EQ (l, 0.3f * 0.7f);
    EXPECT_EQ (r, -0.9f * 0.7f);
}

TEST (MoistVerb, MonoWritesOnlyFirstChannelAndMatchesEqualStereoInput)
{
    MoistVerb mono = MakeReverb (44100, 1, 0.5f, 1.0f, 1200.0f);
    MoistVerb stereo = MakeReverb (44100, 2, 0.5f, 1.0f, 1200.0f);
    for (unsigned block = 0; block < 10; ++block)
    {
        std::vector<float> m = Noise (1024, block), sentinel (1024, 42.0f);
        std::vector<float> l = m, r = m;
        // The second pointer is a sentinel buffer of 42s that a one-channel reverb must leave
        // alone.
        float* monoCh[2] { m.data(), sentinel.data() };
        float* stereoCh[2] { l.data(), r.data() };
        mono.Process (1024, monoCh);
        stereo.Process (1024, stereoCh);
        EXPECT_EQ (sentinel, std::vector<float> (1024, 42.0f));
        EXPECT_EQ (m, l); // mono mid is L, and line 1 gets L as well
    }
}

TEST (MoistVerb, ZeroDecaySilencesTheWetSignal)
{
    // With dry at 0 and a decay of 0 ms, the output must be exactly 0 from the first sample, so no
    // line may pass anything.
    MoistVerb reverb = MakeReverb (48000, 2, 0.0f, 1.0f, 0.0f);
    std::vector<float> left = Noise (4800, 3), right = Noise (4800, 4);
    float* ch[2] { left.data(), right.data() };
    reverb.Process (4800, ch);
    for (size_t i = 0; i < left.size(); ++i)
    {
        ASSERT_EQ (left[i], 0.0f);
        ASSERT_EQ (right[i], 0.0f);
    }
}

TEST (MoistVerb, ComputesSeveralSamplesSideBySideWhereTheLinesAllowIt)
{
    // AllowAvx2 is global: it is switched back on before the widest check, so later tests see the
    // normal choice.
    kernels::AllowAvx2 (false);
    EXPECT_EQ (MoistVerb (48000, 2).GetLanes(), 4);
    EXPECT_EQ (MoistVerb (2000, 2).GetLanes(), 1); // the 3 ms line is 6 samples: one at a time
    kernels::AllowAvx2 (true);
    const int widest = MoistVerb (48000, 2).GetLanes();
    // The widest choice depends on the processor running the test, so both 4 and 8 are accepted.
    EXPECT_TRUE (widest == 4 || widest == 8) << widest;
}
} // namespace
