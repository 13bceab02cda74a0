#include "editor/WaveShapeDraw.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator it (path);
    while (it.next())
        points.emplace_back (it.x1, it.y1);
    return points;
}

float expectedY (float shape, int x)
{
    auto value = [] (int k, float t) -> float
    {
        switch (k)
        {
            case 0: return 0.5f * std::sin (2.0f * 3.14159f * t) + 0.5f;
            case 1: return t < 0.05f ? 0.0f : 1.0f - t;
            case 2: return t < 0.5f ? 1.0f : 0.0f;
            default: return t > 0.95f ? 0.0f : t;
        }
    };
    const int a = (int) shape;
    const int b = a < 3 ? a + 1 : a;
    const float f = shape - (float) a;
    const float t = (float) x / 44.0f;
    return 13.0f * (1.0f - (value (a, t) * (1.0f - f) + value (b, t) * f)) + 3.0f;
}
} // namespace

TEST (WaveShapeDraw, PathFollowsTheBlendedShapes)
{
    for (const float shape : { 0.0f, 1.5f, 2.0f, 3.0f, 2.999f })
    {
        SCOPED_TRACE (shape);
        const auto points = pointsOf (WaveShapeDraw::makePath (shape, 45, 18));
        ASSERT_EQ (points.size(), 45u);
        for (int x = 0; x < 45; ++x)
        {
            EXPECT_EQ (points[(size_t) x].x, (float) x);
            EXPECT_NEAR (points[(size_t) x].y, expectedY (shape, x), 1e-4f) << "x = " << x;
        }
    }

    const auto sine = pointsOf (WaveShapeDraw::makePath (0.0f, 45, 18));
    EXPECT_NEAR (sine.front().y, 9.5f, 1e-4f);
    EXPECT_NEAR (sine.back().y, 9.5f, 1e-3f);
    const auto top = std::min_element (sine.begin(), sine.end(), [] (auto a, auto b) { return a.y < b.y; });
    EXPECT_EQ (top->x, 11.0f);

    const auto square = pointsOf (WaveShapeDraw::makePath (2.0f, 45, 18));
    EXPECT_EQ (square[21].y, 3.0f);
    EXPECT_EQ (square[22].y, 16.0f);

    // 2.999 is almost, but not exactly, the ramp up.
    const auto rampUp = pointsOf (WaveShapeDraw::makePath (3.0f, 45, 18));
    const auto almost = pointsOf (WaveShapeDraw::makePath (2.999f, 45, 18));
    EXPECT_NE (rampUp[10].y, almost[10].y);
    EXPECT_NEAR (rampUp[10].y, almost[10].y, 0.02f);

    EXPECT_TRUE (WaveShapeDraw::makePath (1.0f, 0, 18).isEmpty());
    EXPECT_EQ (WaveShapeDraw().shape, 10.0f);
}
