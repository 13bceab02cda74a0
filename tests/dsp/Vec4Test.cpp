/*
 * Checks that vec::Floor floors each of four lanes to the same bits std::floor gives. Each row of
 * `groups` is loaded, floored and stored as one vector, and then it is compared lane by lane.
 */
#include "dsp/Vec4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// vec::Floor against std::floor, bit for bit: groups of phases (the short
// way), and groups holding anything else (the general way).
TEST (Vec4, FloorIsTheLibraryFloorLaneByLane)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float groups[][4] {
        { 0.0f, 0.25f, 0.999999f, 1.0f },
        { 1.5f, 3.0f, 8388607.5f, 1000.25f },
        { -0.0f, 0.5f, 0.75f, 0.1f },
        { -0.5f, -1.0f, -1.5f, -8388607.5f },
        { 8388608.0f, 1.0e20f, -1.0e20f, 2.5f },
        { nan, 0.5f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() },
    };
    for (const auto& group : groups)
    {
        float out[4];
        vec::Store (out, vec::Floor (vec::Load (group)));
        for (int i = 0; i < 4; ++i)
        {
            const float expected = std::floor (group[i]);
            // NaN is checked only as NaN, because a bitwise compare would also require the same
            // sign and payload.
            if (std::isnan (expected))
                EXPECT_TRUE (std::isnan (out[i]));
            else
                EXPECT_EQ (std::memcmp (&out[i], &expected, sizeof expected), 0) << group[i] << " -> " << out[i];
        }
    }
}
} // namespace
