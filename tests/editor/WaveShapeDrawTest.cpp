#include "editor/WaveShapeDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

// The path of a 45 x 18 picture, y = (18 - 5)(1 - v) + 3 at x = 0 … 44, where
// v blends the two shapes either side of the shape number (ramp up alone at 3)
// at t = x / 44:
//   sine       0.5 sin (2 · 3.14159 t) + 0.5
//   ramp down  0 for t < 0.05, else 1 - t
//   square     1 for t < 0.5, else 0
//   ramp up    0 for t > 0.95, else t
// Worked out once in double precision, to five decimals.
struct ExpectedPath
{
    float shape;
    double y[45];
};

const ExpectedPath expectedPaths[] = {
    { 0.0f, { 9.5,      8.57495,  7.66874,  6.7998,   5.98584,  5.24341,  4.58763,  4.03186,  3.58739,
              3.2633,   3.06616,  3.0,      3.06616,  3.26329,  3.58739,  4.03185,  4.58762,  5.2434,
              5.98582,  6.79979,  7.66872,  8.57494,  9.49998,  10.42503, 11.33124, 12.20018, 13.01415,
              13.75658, 14.41236, 14.96814, 15.4126,  15.7367,  15.93384, 16.0,     15.93384, 15.73671,
              15.41262, 14.96816, 14.41239, 13.75662, 13.01419, 12.20023, 11.33129, 10.42508, 9.50003 } },
    { 1.5f, { 9.5,      9.5,      9.5,      3.44318,  3.59091,  3.73864,  3.88636,  4.03409,  4.18182,
              4.32955,  4.47727,  4.625,    4.77273,  4.92045,  5.06818,  5.21591,  5.36364,  5.51136,
              5.65909,  5.80682,  5.95455,  6.10227,  12.75,    12.89773, 13.04545, 13.19318, 13.34091,
              13.48864, 13.63636, 13.78409, 13.93182, 14.07955, 14.22727, 14.375,   14.52273, 14.67045,
              14.81818, 14.96591, 15.11364, 15.26136, 15.40909, 15.55682, 15.70455, 15.85227, 16.0 } },
    { 2.0f, { 3.0,  3.0,  3.0,  3.0,  3.0,  3.0,  3.0,  3.0,  3.0,  3.0,  3.0,  3.0,  3.0,  3.0,  3.0,
              3.0,  3.0,  3.0,  3.0,  3.0,  3.0,  3.0,  16.0, 16.0, 16.0, 16.0, 16.0, 16.0, 16.0, 16.0,
              16.0, 16.0, 16.0, 16.0, 16.0, 16.0, 16.0, 16.0, 16.0, 16.0, 16.0, 16.0, 16.0, 16.0, 16.0 } },
    { 3.0f, { 16.0,     15.70455, 15.40909, 15.11364, 14.81818, 14.52273, 14.22727, 13.93182, 13.63636,
              13.34091, 13.04545, 12.75,    12.45455, 12.15909, 11.86364, 11.56818, 11.27273, 10.97727,
              10.68182, 10.38636, 10.09091, 9.79545,  9.5,      9.20455,  8.90909,  8.61364,  8.31818,
              8.02273,  7.72727,  7.43182,  7.13636,  6.84091,  6.54545,  6.25,     5.95455,  5.65909,
              5.36364,  5.06818,  4.77273,  4.47727,  4.18182,  3.88636,  16.0,     16.0,     16.0 } },
    { 2.999f, { 15.987,   15.69184, 15.39668, 15.10152, 14.80636, 14.51121, 14.21605, 13.92089, 13.62573,
                13.33057, 13.03541, 12.74025, 12.44509, 12.14993, 11.85477, 11.55961, 11.26446, 10.9693,
                10.67414, 10.37898, 10.08382, 9.78866,  9.5065,   9.21134,  8.91618,  8.62102,  8.32586,
                8.0307,   7.73554,  7.44039,  7.14523,  6.85007,  6.55491,  6.25975,  5.96459,  5.66943,
                5.37427,  5.07911,  4.78395,  4.48879,  4.19364,  3.89848,  16.0,     16.0,     16.0 } },
};
} // namespace

TEST (WaveShapeDraw, PathFollowsTheBlendedShapes)
{
    for (const auto& expected : expectedPaths)
    {
        SCOPED_TRACE (expected.shape);
        const auto points = pointsOf (WaveShapeDraw::makePath (expected.shape, 45, 18));
        ASSERT_EQ (points.size(), 45u);
        for (int x = 0; x < 45; ++x)
        {
            EXPECT_EQ (points[(size_t) x].x, (float) x);
            EXPECT_NEAR (points[(size_t) x].y, expected.y[x], 1e-4f) << "x = " << x;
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
