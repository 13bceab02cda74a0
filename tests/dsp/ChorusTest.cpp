#include "dsp/Chorus.h"
#include "dsp/ChorusMultiVoice.h"
#include "dsp/ModulatedDelay.h"
#include "dsp/Smoother.h"

#include "Noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
constexpr float kRate = 48000.0f;
constexpr unsigned kBlock = 4096;

/** A voice as the chorus builds it, for comparison. */
ModulatedDelay MakeReferenceVoice()
{
    ModulatedDelay m (48000, static_cast<int> (0.0666f * kRate * 2.0f));
    m.SetDelaySamples (static_cast<float> (static_cast<int> (kRate * 0.0666f)));
    m.SetFrequencyHz (0.2f);
    m.SetDepth (0.33f);
    m.DelaySamplesSmoother().coefficient = SmootherCoefficientSingle (0.1f, kRate);
    return m;
}

/** Runs a mono signal through the chorus in blocks of kBlock. */
void RunMono (ChorusMultiVoice& chorus, std::vector<float>& signal)
{
    for (size_t start = 0; start < signal.size(); start += kBlock)
    {
        float* ch[1] { signal.data() + start };
        chorus.Process (ch, static_cast<unsigned> (std::min<size_t> (kBlock, signal.size() - start)), 1);
    }
}

TEST (ChorusMultiVoice, OneActiveVoiceIsVoiceZeroAtUnityGain)
{
    ChorusMultiVoice chorus (2, kRate, 3);
    chorus.SetActiveVoices (1);
    ModulatedDelay reference[2] { MakeReferenceVoice(), MakeReferenceVoice() };

    const auto configure = [&] (float hz, float depthPercent, float degrees, float shape) {
        chorus.SetModFrequencyHz (0, hz);
        chorus.SetDepth (0, depthPercent);
        chorus.SetPhase (0, degrees);
        chorus.SetShape (0, shape);
        for (ModulatedDelay& r : reference)
        {
            r.SetFrequencyHz (hz);
            r.SetDepth (depthPercent / 100.0f);
            r.SetPhaseOffset (degrees / 360.0f);
            r.SetShape (shape);
        }
    };
    configure (0.7f, 60.0f, 90.0f, 1.3f);
    chorus.SetDepth (1, 100.0f); // silent voices with other settings must not matter
    chorus.SetShape (2, 3.0f);

    int mismatches = 0;
    for (unsigned block = 0; block < 60; ++block)
    {
        if (block == 30)
            configure (2.5f, 95.0f, 200.0f, 2.6f); // glides must match too
        std::vector<float> left = Noise (256, block), right = Noise (256, block + 1000);
        std::vector<float> expectedLeft (256), expectedRight (256);
        for (size_t k = 0; k < 256; ++k)
        {
            expectedLeft[k] = reference[0].ProcessSingle (left[k]);
            expectedRight[k] = reference[1].ProcessSingle (right[k]);
        }
        float* ch[2] { left.data(), right.data() };
        chorus.Process (ch, 256, 2);
        for (size_t k = 0; k < 256; ++k)
            mismatches += (left[k] != expectedLeft[k]) + (right[k] != expectedRight[k]);
    }
    EXPECT_EQ (mismatches, 0);
}

TEST (ChorusMultiVoice, AddingVoicesFadesThemInAndRenormalises)
{
    ChorusMultiVoice chorus (1, kRate, 3);
    chorus.SetActiveVoices (1);
    std::vector<float> signal (kBlock, 1.0f); // longer than any voice delay: every voice then reads 1
    RunMono (chorus, signal);
    ASSERT_EQ (signal.back(), 1.0f);

    chorus.SetActiveVoices (3);
    signal.assign (48000, 1.0f);
    RunMono (chorus, signal);

    // Voices 1 and 2 rise from 0 with a 5 ms constant while the sum glides from 1 to 1/3 over 10 ms.
    Smoother fade, normalise;
    fade.coefficient = SmootherCoefficient (0.005f, kRate);
    fade.Tick();
    fade.SetTarget (1.0f);
    normalise.coefficient = SmootherCoefficient (0.01f, kRate);
    normalise.current = normalise.target = 1.0f;
    normalise.Tick();
    normalise.SetTarget (1.0f / 3.0f);

    float previous = 1.0f, largestStep = 0.0f;
    for (size_t k = 0; k < signal.size(); ++k)
    {
        const float g = fade.Tick();
        const float expected = normalise.Tick() * (g + (g + 1.0f));
        ASSERT_EQ (signal[k], expected) << "k = " << k;
        largestStep = std::max (largestStep, std::fabs (signal[k] - previous));
        previous = signal[k];
    }
    EXPECT_LT (largestStep, 0.01f);
    EXPECT_EQ (normalise.current, 1.0f / 3.0f);
    EXPECT_NEAR (signal.back(), 1.0f, 1.0e-6f);
}

/** Index of the loudest output sample after an impulse, over two blocks. */
size_t ImpulseArrival (ChorusMultiVoice& chorus)
{
    std::vector<float> signal (2 * kBlock, 0.0f);
    signal[0] = 1.0f;
    RunMono (chorus, signal);
    const auto loudest = std::max_element (signal.begin(), signal.end(),
                                           [] (float a, float b) { return std::fabs (a) < std::fabs (b); });
    return static_cast<size_t> (loudest - signal.begin());
}

/** One voice held at its base delay: LFO stopped on the triangle's peak, full depth. */
ChorusMultiVoice MakeHeldVoice()
{
    ChorusMultiVoice chorus (1, kRate, 3);
    chorus.SetActiveVoices (1);
    chorus.SetModFrequencyHz (0, 0.0f);
    chorus.SetShape (0, 2.0f);
    chorus.SetPhase (0, 90.0f);
    chorus.SetDepth (0, 100.0f);
    return chorus;
}

TEST (ChorusMultiVoice, BaseDelayMustFitTheBuffer)
{
    ChorusMultiVoice chorus = MakeHeldVoice();
    EXPECT_EQ (ImpulseArrival (chorus), 3196u); // 0.0666 s at 48 kHz

    chorus.SetBaseDelaySeconds (0, 0.3f);
    EXPECT_EQ (ImpulseArrival (chorus), 3196u);
    chorus.SetBaseDelaySeconds (0, -0.01f);
    EXPECT_EQ (ImpulseArrival (chorus), 3196u);

    chorus.SetBaseDelaySeconds (0, 0.05f);
    std::vector<float> silence (96000, 0.0f); // 20 time constants of the 0.1 s glide
    RunMono (chorus, silence);
    EXPECT_EQ (ImpulseArrival (chorus), 2400u);
}

TEST (ChorusMultiVoice, BaseDelayChangesGlide)
{
    ChorusMultiVoice chorus = MakeHeldVoice();
    std::vector<float> silence (kBlock, 0.0f);
    RunMono (chorus, silence);
    chorus.SetBaseDelaySeconds (0, 0.05f);
    const size_t arrival = ImpulseArrival (chorus); // the delay is still on its way down
    EXPECT_GT (arrival, 2600u);
    EXPECT_LT (arrival, 3196u);
}

TEST (ChorusMultiVoice, DepthZeroPassesInputThrough)
{
    ChorusMultiVoice chorus (2, 44100.0f, 3);
    chorus.SetActiveVoices (1);
    chorus.SetDepth (0, 0.0f);
    chorus.SetModFrequencyHz (0, 5.0f);
    for (unsigned block = 0; block < 8; ++block)
    {
        const std::vector<float> left = Noise (512, block), right = Noise (512, block + 50);
        std::vector<float> l = left, r = right;
        float* ch[2] { l.data(), r.data() };
        chorus.Process (ch, 512, 2);
        EXPECT_EQ (l, left);
        EXPECT_EQ (r, right);
    }
}

TEST (ChorusMultiVoice, EmptyBlockChangesNothing)
{
    ChorusMultiVoice a (2, kRate, 3), b (2, kRate, 3);
    std::vector<float> untouched (4, 7.0f);
    float* none[2] { untouched.data(), untouched.data() };
    a.Process (none, 0, 2);
    EXPECT_EQ (untouched, std::vector<float> (4, 7.0f));

    std::vector<float> la = Noise (128, 1), ra = Noise (128, 2), lb = la, rb = ra;
    float* cha[2] { la.data(), ra.data() };
    float* chb[2] { lb.data(), rb.data() };
    a.Process (cha, 128, 2);
    b.Process (chb, 128, 2);
    EXPECT_EQ (la, lb);
    EXPECT_EQ (ra, rb);
}

TEST (ChorusMultiVoice, OneLongBlockMatchesShortBlocks)
{
    ChorusMultiVoice pieces (1, kRate, 3), whole (1, kRate, 3);
    for (ChorusMultiVoice* c : { &pieces, &whole })
    {
        c->SetActiveVoices (2);
        c->SetModFrequencyHz (1, 3.0f);
    }
    std::vector<float> a = Noise (1000, 9), b = a;
    for (unsigned start = 0; start < 1000; start += 64)
    {
        float* cha[1] { a.data() + start };
        pieces.Process (cha, std::min (64u, 1000u - start), 1);
    }
    float* chb[1] { b.data() };
    whole.Process (chb, 1000, 1);
    EXPECT_EQ (a, b);
}

TEST (Chorus, MixesHalfDryWithAveragedTapsInvertedOnSecondChannel)
{
    Chorus chorus (2, kRate);
    std::vector<float> left (1024, 0.0f);
    left[0] = 1.0f;
    std::vector<float> right = left;
    float* ch[2] { left.data(), right.data() };
    chorus.Process (ch, 1024);

    EXPECT_EQ (left[0], 0.5f);
    EXPECT_EQ (right[0], 0.5f);
    // Tap B is a fixed trunc(0.010776106 * 48000) = 517 samples: 0.5 * (1 / 2).
    EXPECT_EQ (left[517], 0.25f);
    EXPECT_EQ (right[517], -0.25f);
    // Tap A starts at the bottom of its sweep, trunc(0.00666 * 48000) = 319 samples,
    // already a few thousandths of a sample further on when the impulse arrives.
    EXPECT_NEAR (left[319] + left[320], 0.25f, 1.0e-4f);
    EXPECT_NEAR (right[319] + right[320], -0.25f, 1.0e-4f);
    for (size_t i = 1; i < left.size(); ++i)
        EXPECT_NEAR (left[i] + right[i], 0.0f, 1.0e-7f);
}

TEST (Chorus, SweptTapNeverReadsRecentSamples)
{
    // Impulses 1000 samples apart over more than a whole 4.9 s LFO cycle; the
    // swept tap reaches about 14.66 ms (704 samples) at the top.
    constexpr size_t spacing = 1000, length = 300 * spacing;
    std::vector<float> left (length, 0.0f);
    for (size_t t = 0; t < length; t += spacing)
        left[t] = 1.0f;
    std::vector<float> right = left;
    float* ch[2] { left.data(), right.data() };
    Chorus chorus (2, kRate);
    chorus.Process (ch, static_cast<unsigned> (length));

    size_t latest = 0;
    for (size_t t = 0; t < length; t += spacing)
    {
        float early = 0.0f, energy = 0.0f;
        for (size_t i = t + 1; i < t + spacing; ++i)
        {
            const float wet = left[i] - right[i]; // (tap A + tap B) / 2
            if (i < t + 319)
                early = std::max (early, std::fabs (wet));
            energy += wet;
            if (wet != 0.0f)
                latest = std::max (latest, i - t);
        }
        ASSERT_EQ (early, 0.0f) << "impulse at " << t;
        ASSERT_NEAR (energy, 1.0f, 0.01f) << "impulse at " << t;
    }
    EXPECT_GE (latest, 700u);
    EXPECT_LE (latest, 706u);
}
TEST (ChorusMultiVoice, VoicesNobodyHearsStillPassOnInfinityAndNaN)
{
    // Voices faded out to gain 0 are skipped while their reads are surely
    // finite; an infinity, a NaN or a huge sample in the input makes them count
    // again (y x 0 is NaN then), exactly as separate delay lines would.
    ChorusMultiVoice chorus (1, kRate, 3);
    chorus.SetActiveVoices (1);
    ModulatedDelay reference[3] { MakeReferenceVoice(), MakeReferenceVoice(), MakeReferenceVoice() };

    std::vector<float> input = Noise (40000, 9);
    input[5000] = std::numeric_limits<float>::infinity();
    input[12000] = 1.0e35f;
    input[30000] = std::numeric_limits<float>::quiet_NaN();

    std::vector<float> output = input;
    for (size_t start = 0; start < output.size(); start += 512)
    {
        float* ch[1] { output.data() + start };
        chorus.Process (ch, static_cast<unsigned> (std::min<size_t> (512, output.size() - start)), 1);
    }

    int mismatches = 0;
    for (size_t k = 0; k < input.size(); ++k)
    {
        float sum = 0.0f;
        for (size_t v = 0; v < 3; ++v)
            sum = reference[v].ProcessSingle (input[k]) * (v == 0 ? 1.0f : 0.0f) + sum;
        const bool same =
            (std::isnan (sum) && std::isnan (output[k])) || std::memcmp (&sum, &output[k], sizeof sum) == 0;
        mismatches += same ? 0 : 1;
    }
    EXPECT_EQ (mismatches, 0);
}
} // namespace
