/*
 * Checks the smoothing coefficient and Smoother glides, then the delays built on them. These are
 * BasicDelay with whole-sample delays and Reset, ReadInterpolated wrapping long delays round a
 * ring, ModulatedDelay's LFO shapes and sweep modes, and WowDelay's start. Expected numbers are
 * written out by hand rather than recomputed with the code under test. Most delay tests feed Ramp,
 * so each output value names the input sample it came from. Several tests set a smoother target
 * and rely on it snapping or gliding, so the order of SetTarget, Tick, Snap and Reset calls
 * matters to their expectations.
 */
#include "dsp/BasicDelay.h"
#include "dsp/InterpolatedRead.h"
#include "dsp/ModulatedDelay.h"
#include "dsp/Smoother.h"
#include "dsp/WowDelay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// 1 - e^(-1/n) for the sample counts n the tests meet, worked out once in
// double precision and rounded to float.
float ExpectedCoefficient (double n)
{
    // For example, 1 - e^(-1/440) is about 1/440 - 1/(2 * 440^2) = 0.0022727 - 0.0000026 =
    // 0.0022701.
    const std::pair<double, float> known[] = { { 440.0, 0.0022701465f },
                                               { 441.0, 0.0022650047f },
                                               { 12000.0, 8.332986e-05f } };
    for (const auto& [samples, coefficient] : known)
        if (samples == n)
            return coefficient;
    // An unlisted n fails the test, and the 0 returned makes the comparison fail as well.
    ADD_FAILURE() << "no coefficient written out for n = " << n;
    return 0.0f;
}

// True only for nonzero values smaller in magnitude than the smallest normal float.
bool IsSubnormal (float v) { return v != 0.0f && std::fabs (v) < std::numeric_limits<float>::min(); }

std::vector<float> Ramp (int n)
{
    std::vector<float> v (static_cast<size_t> (n));
    // Values run from 1 to n, never 0, so a zero output means nothing was delivered yet.
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t> (i)] = static_cast<float> (i + 1);
    return v;
}

TEST (SmootherCoefficient, ProductPrecisionDecidesTheSampleCount)
{
    // 0.01f is slightly below 0.01: the double product truncates to 440, the float one rounds to 441.
    EXPECT_EQ (SmootherCoefficient (0.01f, 44100.0), ExpectedCoefficient (440.0));
    // SmootherCoefficientSingle forms the product in float, which gives 441 samples here. 0.25 *
    // 48000 is exactly 12000 either way.
    EXPECT_EQ (SmootherCoefficientSingle (0.01f, 44100.0f), ExpectedCoefficient (441.0));
    EXPECT_EQ (SmootherCoefficient (0.25f, 48000.0), ExpectedCoefficient (12000.0));
}

TEST (SmootherCoefficient, IsOneBelowOneSample)
{
    EXPECT_EQ (SmootherCoefficient (0.0f, 48000.0), 1.0f);
    // 0.00002 * 44100 = 0.882 samples, less than one, so the coefficient is 1 and the smoother
    // jumps straight to its target.
    EXPECT_EQ (SmootherCoefficient (0.00002f, 44100.0), 1.0f); // n = 0.88
    EXPECT_EQ (SmootherCoefficientSingle (0.00002f, 44100.0f), 1.0f);
    EXPECT_EQ (SmootherCoefficientSingle (0.0f, 48000.0f), 1.0f);
}

TEST (Smoother, SnapsOnFirstTargetAndAfterSnap)
{
    Smoother s;
    s.coefficient = 0.01f;
    // The first target snaps current to it, so the first Tick already returns 3.
    s.SetTarget (3.0f);
    EXPECT_EQ (s.current, 3.0f);
    EXPECT_EQ (s.Tick(), 3.0f);

    s.SetTarget (5.0f); // no longer snapping: glides
    EXPECT_EQ (s.current, 3.0f);
    EXPECT_GT (s.Tick(), 3.0f);

    // Snap jumps to the pending target and snaps again on the next SetTarget, so -1 is reached at
    // once.
    s.Snap();
    EXPECT_EQ (s.current, 5.0f);
    s.SetTarget (-1.0f);
    EXPECT_EQ (s.current, -1.0f);
}

TEST (Smoother, CoefficientOneReachesTargetOnFirstTick)
{
    Smoother s;
    // A Tick before any target is set must not stop the first target from being reached in a
    // single Tick.
    s.Tick();
    s.SetTarget (0.75f);
    EXPECT_EQ (s.Tick(), 0.75f);
}

struct GlideCase
{
    float from, to, coefficient;
};

class SmootherGlide : public ::testing::TestWithParam<GlideCase>
{};

TEST_P (SmootherGlide, NeverDenormalAndEndsExactlyOnTarget)
{
    const GlideCase c = GetParam();
    Smoother s;
    s.coefficient = c.coefficient;
    s.SetTarget (c.from);
    // The first target snaps, so the glide starts exactly at c.from.
    s.Tick();
    s.SetTarget (c.to);

    float previous = c.from;
    int ticks = 0;
    // Each tick must move monotonically toward the target and never be subnormal. For example,
    // with 1e-30 to 0 at coefficient 0.5, halving would go subnormal after about 26 steps, so the
    // value has to land on 0 first. The cap of ten million ticks stops a glide that never arrives.
    while (s.current != c.to && ticks < 10000000)
    {
        const float v = s.Tick();
        ASSERT_FALSE (IsSubnormal (v)) << "tick " << ticks;
        ASSERT_TRUE (c.to > c.from ? v >= previous : v <= previous);
        previous = v;
        ++ticks;
    }
    EXPECT_EQ (s.current, c.to);
    // Once the target is reached, a further Tick must stay on it.
    EXPECT_EQ (s.Tick(), c.to);
}

INSTANTIATE_TEST_SUITE_P (Cases, SmootherGlide,
                          ::testing::Values (GlideCase { 0.0f, 1.0f, 0.001f }, GlideCase { 1.0f, 0.0f, 0.001f },
                                             GlideCase { 1.0e-30f, 0.0f, 0.5f },
                                             GlideCase { -2.0f, 0.5f, 0.63212055f }));

BasicDelay MakeDryDelay (int delay)
{
    // The ring holds 20 samples, so delays 0 to 19 fit; 20 is rejected in
    // IgnoresDelaysThatDoNotFit.
    BasicDelay d (20);
    d.delay.coefficient = 0.63212055f;
    d.SetDelaySamples (delay);
    d.Reset();
    return d;
}

class BasicDelayAmounts : public ::testing::TestWithParam<int>
{};

TEST_P (BasicDelayAmounts, DelaysByWholeSamples)
{
    const int delay = GetParam();
    BasicDelay d = MakeDryDelay (delay);
    const std::vector<float> input = Ramp (60);
    std::vector<float> io = input;
    d.Process (static_cast<int> (io.size()), io.data());
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ (io[static_cast<size_t> (i)], i < delay ? 0.0f : input[static_cast<size_t> (i - delay)])
            << "i = " << i;
}

INSTANTIATE_TEST_SUITE_P (Delays, BasicDelayAmounts, ::testing::Values (0, 1, 5, 19));

TEST (BasicDelay, IgnoresDelaysThatDoNotFit)
{
    BasicDelay d = MakeDryDelay (3);
    // 20 equals the buffer length and -1 is negative; both are ignored, so the requested delay and
    // the smoother target stay at 3.
    d.SetDelaySamples (20);
    d.SetDelaySamples (-1);
    EXPECT_EQ (d.GetRequestedDelaySamples(), 3);
    EXPECT_EQ (d.delay.target, 3.0f);
}

TEST (BasicDelay, ResetClearsPendingSamples)
{
    for (int split : { 7, 18, 25 }) // write index before and after a wrap of the 20-sample buffer
    {
        BasicDelay d = MakeDryDelay (5);
        std::vector<float> io = Ramp (split);
        d.Process (split, io.data());
        // Reset must clear the samples still waiting inside the delay, so ten zero inputs give ten
        // zero outputs.
        d.Reset();
        std::vector<float> after (10, 0.0f);
        d.Process (10, after.data());
        for (float v : after)
            EXPECT_EQ (v, 0.0f) << "split " << split;
    }
}

TEST (BasicDelay, ResetKeepsOlderSamples)
{
    BasicDelay d = MakeDryDelay (5);
    std::vector<float> io = Ramp (25);
    d.Process (25, io.data());
    d.Reset();
    d.SetDelaySamples (10); // jumps: Reset leaves the smoother snapping
    std::vector<float> after (8, 0.0f);
    d.Process (8, after.data());
    // After inputs 1 to 25, a delay of 10 first reads the value 16. Values 16 to 20 are older than
    // the 5-sample delay Reset cleared and survive. The slots that held 21 to 25 were cleared, and
    // the new inputs are zero.
    const float expected[8] { 16.0f, 17.0f, 18.0f, 19.0f, 20.0f, 0.0f, 0.0f, 0.0f };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (after[static_cast<size_t> (i)], expected[i]) << "i = " << i;
}

TEST (InterpolatedRead, DelaysBeyondTheBufferGoRoundTheRing)
{
    // Slot i holds 10 x (i + 1): every read names the slots and the fraction it used.
    const float ring[8] { 10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 60.0f, 70.0f, 80.0f };
    struct Case
    {
        int writeIndex;
        float delay;
        float expected;
    };
    // Traced: write index 1 with delay 16.75 sits 0.75 behind slot 1 (16.75 mod 8), at position
    // 0.25, a quarter of the way from 10 to 20, which gives 12.5. Write index 5 with delay 18.5
    // gives 5 - 18.5 + 16 = 2.5, half-way from 30 to 40, which gives 35.
    const Case cases[] = {
        { 5, 2.0f, 40.0f },   // within the ring: slot 3
        { 5, 10.0f, 40.0f },  // once round, the same slot
        { 5, 18.5f, 35.0f },  // twice round and a half: slots 2 and 3
        { 0, 25.0f, 80.0f },  // three times round from the first slot: slot 7
        { 1, 16.75f, 12.5f }, // slots 0 and 1, a quarter of the way
    };
    for (const auto& c : cases)
        EXPECT_EQ (ReadInterpolated (ring, 8, c.writeIndex, c.delay), c.expected)
            << "write index " << c.writeIndex << ", delay " << c.delay;
}

ModulatedDelay MakeStill (int base, float depth, bool sweepFromZero)
{
    ModulatedDelay m (48000, 64);
    m.SetSweepFromZero (sweepFromZero);
    m.SetDelaySamples (static_cast<float> (base));
    m.SetDepth (depth);
    return m;
}

TEST (ModulatedDelay, DepthZeroDelaysByBaseOrPassesThrough)
{
    ModulatedDelay dipping = MakeStill (7, 0.0f, false);
    ModulatedDelay sweeping = MakeStill (7, 0.0f, true);
    dipping.SetFrequencyHz (3.0f);
    sweeping.SetFrequencyHz (3.0f);
    const std::vector<float> input = Ramp (200);
    for (size_t i = 0; i < input.size(); ++i)
    {
        // At depth 0, dipping mode delays by the base of 7, while sweep-from-zero mode has zero
        // delay and passes the input through.
        EXPECT_EQ (dipping.ProcessSingle (input[i]), i < 7 ? 0.0f : input[i - 7]);
        EXPECT_EQ (sweeping.ProcessSingle (input[i]), input[i]);
    }
}

TEST (ModulatedDelay, DelayOfWholeBufferReadsNewestSample)
{
    ModulatedDelay m = MakeStill (0, 0.0f, false);
    ASSERT_EQ (m.GetBufferLength(), 128);
    // A delay equal to the 128-sample buffer wraps onto the sample just written, so each output
    // equals its input.
    m.SetDelaySamples (128.0f);
    for (float x : Ramp (300))
        EXPECT_EQ (m.ProcessSingle (x), x);
}

TEST (ModulatedDelay, PeekReadsLastDelayFromNextSlot)
{
    ModulatedDelay m = MakeStill (4, 0.0f, false);
    for (float x : Ramp (10))
        m.ProcessSingle (x);
    // Next slot is 10 (0-based); 4 behind it holds the 7th sample written, value 7.
    EXPECT_EQ (m.Peek(), 7.0f);
    // Peek writes nothing and does not advance the write index, so a second call returns the same
    // value.
    EXPECT_EQ (m.Peek(), 7.0f);
}

struct LfoCase
{
    float shape, phase, expected;
};

class LfoShapes : public ::testing::TestWithParam<LfoCase>
{};

TEST_P (LfoShapes, BlendsNeighbouringShapes)
{
    const LfoCase c = GetParam();
    // The fractional part of the shape blends neighbouring waveforms: shape 1.5 at phase 0 lies
    // half-way between 0.25 (shape 1) and 0.5 (shape 2, per LfoRepeatsAfterOnePeriod), which gives
    // 0.375.
    EXPECT_NEAR (ModulatedDelay::LfoValue (c.shape, c.phase), c.expected, 1.0e-6f);

    // The same value reaches the delay: depth 1 and sweepFromZero scale it by the base delay.
    ModulatedDelay m = MakeStill (100, 1.0f, true);
    m.SetShape (c.shape);
    m.SetPhaseOffset (c.phase);
    m.ProcessSingle (0.0f);
    // With depth 1 and sweepFromZero, the delay is the base times the LFO value, for example 100 *
    // 0.375 = 37.5.
    EXPECT_NEAR (m.GetCurrentDelay(), 100.0f * c.expected, 1.0e-4f);
}

INSTANTIATE_TEST_SUITE_P (Cases, LfoShapes,
                          ::testing::Values (LfoCase { 0.0f, 0.0f, 0.5f }, LfoCase { 0.0f, 0.25f, 1.0f },
                                             LfoCase { 0.0f, 0.75f, 0.0f }, LfoCase { 1.0f, 0.0f, 0.25f },
                                             LfoCase { 1.5f, 0.0f, 0.375f }, LfoCase { 2.0f, 0.5f, 0.5f },
                                             LfoCase { 2.5f, 0.25f, 0.5f }, LfoCase { 3.0f, 0.0f, 0.75f },
                                             LfoCase { 3.5f, 0.75f, 1.0f }, LfoCase { 4.0f, 0.25f, 0.0f },
                                             LfoCase { 7.2f, 0.4f, 0.0f }));

TEST (ModulatedDelay, LfoRepeatsAfterOnePeriod)
{
    ModulatedDelay m (1000, 64);
    m.SetDelaySamples (50.0f);
    m.SetDepth (1.0f);
    m.SetShape (2.0f);
    m.SetFrequencyHz (10.0f); // 100 samples per cycle
    std::vector<float> delays;
    // 201 samples cover two whole cycles, so samples 100 and 200 return to phase 0.
    for (int i = 0; i < 201; ++i)
    {
        m.ProcessSingle (0.0f);
        delays.push_back (m.GetCurrentDelay());
    }
    EXPECT_NEAR (delays[0], 25.0f, 1.0e-5f);  // triangle at phase 0
    EXPECT_NEAR (delays[25], 50.0f, 1.0e-4f); // its peak a quarter cycle later
    EXPECT_NEAR (delays[100], delays[0], 1.0e-4f);
    EXPECT_NEAR (delays[200], delays[0], 1.0e-4f);
}

TEST (WowDelay, DepthZeroDelaysByBaseFromTheFirstSample)
{
    WowDelay w (48000, 16);
    // The depth is never set, so the delay is exactly 5 samples from the first output.
    w.SetBaseDelaySamples (5);
    w.SetFrequencyHz (0.2f);
    const std::vector<float> input = Ramp (100);
    for (size_t i = 0; i < input.size(); ++i)
        EXPECT_EQ (w.ProcessSingle (input[i]), i < 5 ? 0.0f : input[i - 5]);
}

TEST (WowDelay, SweepStartsAtItsMinimum)
{
    WowDelay w (48000, 64);
    w.SetBaseDelaySamples (10);
    w.SetDepthSamples (40.0f);
    w.SetFrequencyHz (0.5f);
    std::vector<float> out;
    for (int i = 0; i < 12; ++i)
        out.push_back (w.ProcessSingle (i == 0 ? 1.0f : 0.0f));
    EXPECT_NEAR (out[10], 1.0f, 1.0e-3f); // lfo ~ 0 at first: the base delay alone
}
} // namespace
