#include "dsp/DelaySweep.h"
#include "dsp/Kernels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
struct SweepCase
{
    float shape;
    bool fromZero;
};

DelaySweep MakeSteadySweep (const SweepCase& c)
{
    DelaySweep sweep;
    sweep.depth.RestAt (0.6f);
    sweep.delaySamples.RestAt (371.25f);
    sweep.shape.RestAt (c.shape);
    sweep.phaseOffset.RestAt (0.8f); // with the phase, crosses the wrap of WithOffset
    sweep.sweepFromZero = c.fromZero;
    sweep.lfo.SetFrequencyHz (97.0f, 48000.0f); // several cycles in a render
    sweep.lfo.phase = 0.93;
    return sweep;
}

class SteadySweeps : public ::testing::TestWithParam<SweepCase>
{};

// The vector loops for steady settings (every shape pair, blended or not,
// swinging from zero or dipping from the base) against the delays computed
// one sample at a time, bit for bit, with each variant of the processor.
TEST_P (SteadySweeps, RenderGivesTheDelaysOfNext)
{
    std::vector<kernels::SweepDelays> loops { kernels::SweepDelaysX4 };
    if (kernels::Avx2Available())
        loops.push_back (kernels::SweepDelaysX8);
    for (const kernels::SweepDelays loop : loops)
    {
        DelaySweep rendered = MakeSteadySweep (GetParam());
        DelaySweep stepped = MakeSteadySweep (GetParam());
        ASSERT_TRUE (rendered.IsSteady());
        constexpr int length = 1500; // pieces of 64 and an odd tail
        std::vector<float> delays (length), expected (length);
        rendered.Render (delays.data(), length, loop);
        for (float& d : expected)
            d = stepped.Next();
        EXPECT_EQ (std::memcmp (delays.data(), expected.data(), sizeof (float) * length), 0);
        EXPECT_TRUE (rendered.SameStateAs (stepped));
    }
}

INSTANTIATE_TEST_SUITE_P (Shapes, SteadySweeps,
                          ::testing::Values (SweepCase { 0.0f, true }, SweepCase { 0.0f, false },
                                             SweepCase { 0.4f, true }, SweepCase { 1.0f, false },
                                             SweepCase { 1.7f, true }, SweepCase { 2.0f, true },
                                             SweepCase { 2.5f, false }, SweepCase { 3.0f, true },
                                             SweepCase { 3.6f, false }, SweepCase { -0.5f, true },
                                             SweepCase { 4.5f, false }));
} // namespace
