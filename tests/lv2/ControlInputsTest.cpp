#include "lv2/ControlInputs.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
/** Sixteen host control ports at their defaults, connected. */
struct Ports
{
    ParameterValues port = defaultParameterValues();
    ControlInputs inputs;
    Ports()
    {
        for (int i = 0; i < numParameters; ++i)
            inputs.connect (i, &port[(size_t) i]);
    }
};

constexpr int mind = parameter_index::mind;
constexpr int dry = parameter_index::dry;
} // namespace

TEST (ControlInputsTest, FollowTheirPortsAssignedAsAHostAssigns)
{
    Ports p;
    p.port[mind] = 50.004f;
    p.port[dry] = 99.0f;
    p.inputs.update();
    EXPECT_FLOAT_EQ (p.inputs.values()[mind], 50.0f);
    EXPECT_FLOAT_EQ (p.inputs.values()[dry], 3.0f);
    EXPECT_FALSE (p.inputs.heldOverPort (mind).has_value());
}

// A session of the JUCE-built releases: the host restores the ports to their
// defaults and the state holds the real values. They stay until the host
// moves a port, and are what a new save holds.
TEST (ControlInputsTest, RestoredValuesStayUntilTheirPortMoves)
{
    Ports p;
    auto restored = defaultParameterValues();
    restored[mind] = 62.5f;
    restored[dry] = -7.5f;
    p.inputs.restore (restored);

    for (int block = 0; block < 3; ++block)
        p.inputs.update();
    EXPECT_EQ (p.inputs.values()[mind], 62.5f);
    EXPECT_EQ (p.inputs.values()[dry], -7.5f);
    EXPECT_EQ (p.inputs.heldOverPort (mind), 62.5f);

    p.port[mind] = 10.0f; // the user turns Mind in the host
    p.inputs.update();
    EXPECT_EQ (p.inputs.values()[mind], 10.0f);
    EXPECT_FALSE (p.inputs.heldOverPort (mind).has_value());
    EXPECT_EQ (p.inputs.values()[dry], -7.5f);
    EXPECT_EQ (p.inputs.heldOverPort (dry), -7.5f);
}

// The first values the host gives before any state count as changes; after a
// restore the port's value at the next block is only its new starting point,
// even when it differs from the one before.
TEST (ControlInputsTest, APortsValueAfterARestoreIsItsStartingPoint)
{
    Ports p;
    p.port[mind] = 20.0f;
    p.inputs.update();
    EXPECT_EQ (p.inputs.values()[mind], 20.0f);

    p.inputs.restore (mind, 70.0f);
    p.port[mind] = 30.0f; // written by the host along with the state
    p.inputs.update();
    EXPECT_EQ (p.inputs.values()[mind], 70.0f);
    p.inputs.update();
    EXPECT_EQ (p.inputs.values()[mind], 70.0f);
}

TEST (ControlInputsTest, IgnoreNonNumbersAndUnconnectedPorts)
{
    ControlInputs inputs;
    float nan = std::numeric_limits<float>::quiet_NaN();
    inputs.connect (mind, &nan);
    inputs.update();
    inputs.update();
    EXPECT_EQ (inputs.values(), defaultParameterValues());
}

// A saved value is one a parameter held: it comes back bit for bit; a
// damaged state brings values into their ranges and nothing else.
TEST (ControlInputsTest, RestoreSavedValuesAsTheyWereOrIntoTheirRange)
{
    const int shape2 = parameter_index::Shape (1), voiceCount = parameter_index::voiceCount;
    ControlInputs inputs;
    inputs.restore (shape2, 2.1234567f);
    inputs.restore (mind, 250.0f);
    inputs.restore (voiceCount, 2.4f);
    inputs.restore (dry, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (inputs.values()[(size_t) shape2], 2.1234567f);
    EXPECT_EQ (inputs.values()[mind], 100.0f);
    EXPECT_EQ (inputs.values()[voiceCount], 2.0f);
    EXPECT_EQ (inputs.values()[dry], -5.0f);
    EXPECT_FALSE (inputs.heldOverPort (dry).has_value());
}
