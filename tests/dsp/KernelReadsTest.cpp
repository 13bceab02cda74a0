// The vector read loops against the one-sample formula they stand for, bit
// for bit, with every variant this processor runs: runs that take the short
// way (one wrap for the whole run), runs that cannot, and reads at the float
// just below a power of two, whose second tap is not the next slot.

#include "Noise.h"
#include "dsp/InterpolatedRead.h"
#include "dsp/Kernels.h"
#include "dsp/MoistVerbNetwork.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace
{
std::vector<kernels::Variant> Variants()
{
    std::vector<kernels::Variant> variants { kernels::Baseline() };
    if (kernels::Widest().lanes != variants[0].lanes)
        variants.push_back (kernels::Widest());
    return variants;
}

bool SameBits (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; }

struct RunCase
{
    const char* name;
    int length, firstWrite;
    float (*delay) (int k);
};

void PrintTo (const RunCase& c, std::ostream* os) { *os << c.name; }

constexpr int runLength = 64;

const RunCase runCases[] {
    { "drifting, no read wraps", 4096, 2000, [] (int k) { return 300.0f + 0.07f * static_cast<float> (k); } },
    { "drifting, every read wraps", 4096, 100, [] (int k) { return 1000.0f - 0.05f * static_cast<float> (k); } },
    { "some reads wrap", 4096, 20, [] (int k) { return 40.0f + 0.01f * static_cast<float> (k); } },
    { "the write index wraps", 256, 230, [] (int k) { return 40.0f + 0.1f * static_cast<float> (k); } },
    { "one group beyond the longest delay", 4096, 2000, [] (int k) { return k >= 16 && k < 24 ? 5000.0f : 300.0f; } },
    // Write index 1005 - (493 + 2^-15) is 512 - 2^-15, the float below 512:
    // its second tap rounds up to slot 513. The other reads sit half-way.
    { "a read just below 512", 4096, 1000, [] (int k) { return k == 5 ? 493.0f + 0x1p-15f : 493.5f; } },
    // 20 - (124 + 2^-12), wrapped by 4200, is 4096 - 2^-12: second tap in slot 4097.
    { "every read wraps, one just below 4096", 4200, 15, [] (int k) { return k == 5 ? 124.0f + 0x1p-12f : 124.5f; } },
};

class RingRuns : public ::testing::TestWithParam<RunCase>
{};

TEST_P (RingRuns, ReadAsOneSampleAtATime)
{
    const RunCase& c = GetParam();
    const int firstWrite = c.firstWrite;
    const std::vector<float> ringA = Noise (static_cast<size_t> (c.length), 1);
    const std::vector<float> ringB = Noise (static_cast<size_t> (c.length), 2);
    std::vector<float> delays (runLength);
    for (int k = 0; k < runLength; ++k)
        delays[static_cast<size_t> (k)] = c.delay (k);
    const float shortest = 1.0f, longest = static_cast<float> (c.length - runLength - 3);

    for (const kernels::Variant& variant : Variants())
    {
        std::vector<float> outA (runLength, 99.0f), outB (runLength, 99.0f);
        std::vector<unsigned char> done (runLength / static_cast<size_t> (variant.lanes), 7);
        variant.ringReads (ringA.data(), ringB.data(), c.length, firstWrite, delays.data(), shortest, longest,
                           outA.data(), outB.data(), done.data(), runLength);
        for (int k = 0; k < runLength; ++k)
        {
            const size_t group = static_cast<size_t> (k / variant.lanes);
            bool inRange = true;
            for (int i = 0; i < variant.lanes; ++i)
            {
                const float d = delays[group * static_cast<size_t> (variant.lanes) + static_cast<size_t> (i)];
                inRange = inRange && d >= shortest && d <= longest;
            }
            ASSERT_EQ (done[group], inRange ? 1 : 0) << variant.lanes << " lanes, sample " << k;
            if (! inRange)
                continue;
            const int w = (firstWrite + k) % c.length;
            const size_t at = static_cast<size_t> (k);
            EXPECT_TRUE (SameBits (outA[at], ReadInterpolated (ringA.data(), c.length, w, delays[at])))
                << variant.lanes << " lanes, sample " << k;
            EXPECT_TRUE (SameBits (outB[at], ReadInterpolated (ringB.data(), c.length, w, delays[at])))
                << variant.lanes << " lanes, sample " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Runs, RingRuns, ::testing::ValuesIn (runCases), [] (const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p != '\0'; ++p)
        name += std::isalnum (static_cast<unsigned char> (*p)) ? *p : '_';
    return name;
});

// A network of sixteen lines whose line 0 reads, at sample 3 of the span,
// at 8192 - 2^-11 (the float below 8192, second tap two slots on) while the
// rest of its span is plain; the other lines are ordinary. The span must
// equal the samples one by one, in its outputs and in every ring.
TEST (ReverbSpan, EqualsTheSamplesOneByOneWhereASecondTapSkipsASlot)
{
    constexpr int lines = MoistVerbNetwork::numLines;
    constexpr float base0 = 8208.0f;
    // The scale whose product with the base is 17 - 2^-11: delay 8191 + 2^-11.
    float scale = (17.0f - 0x1p-11f) / base0;
    for (int step = 0; step < 64 && scale * base0 != 17.0f - 0x1p-11f; ++step)
        scale = std::nextafter (scale, scale * base0 < 17.0f - 0x1p-11f ? 1.0f : 0.0f);
    ASSERT_EQ (scale * base0, 17.0f - 0x1p-11f);

    MoistVerbNetwork net;
    int total = 0;
    for (int j = 0; j < lines; ++j)
    {
        net.lengths[static_cast<size_t> (j)] = j == 0 ? 8300 : 600 + 40 * j;
        net.baseDelays[static_cast<size_t> (j)] = j == 0 ? base0 : static_cast<float> (600 + 40 * j - 2);
        net.lengthsAsFloat[static_cast<size_t> (j)] = static_cast<float> (net.lengths[static_cast<size_t> (j)]);
        net.starts[static_cast<size_t> (j)] = total;
        net.writeIndices[static_cast<size_t> (j)] = j == 0 ? 8080 : 37 * j;
        net.feedbackGains[static_cast<size_t> (j)] = 0.7f;
        total += net.lengths[static_cast<size_t> (j)];
    }
    const float position = (8083.0f - (base0 - scale * base0)) + 8300.0f;
    ASSERT_EQ (position, 8192.0f - 0x1p-11f);

    const std::vector<float> rings = Noise (static_cast<size_t> (total), 3);
    const std::vector<float> left = Noise (runLength, 4), right = Noise (runLength, 5);
    const std::vector<float> scales (runLength, scale), dry (runLength, 0.8f), wet (runLength, 0.6f);

    std::vector<float> expectedRings = rings, expectedLeft = left, expectedRight = right;
    MoistVerbNetwork stepped = net;
    stepped.rings = expectedRings.data();
    for (size_t k = 0; k < runLength; ++k)
        kernels::ReverbSample (stepped, scale, dry[k], wet[k], &expectedLeft[k], &expectedRight[k]);

    for (const kernels::Variant& variant : Variants())
    {
        std::vector<float> spanRings = rings, spanLeft = left, spanRight = right;
        MoistVerbNetwork spanned = net;
        spanned.rings = spanRings.data();
        variant.reverbSpan (spanned, scales.data(), dry.data(), wet.data(), spanLeft.data(), spanRight.data(),
                            runLength);
        EXPECT_EQ (std::memcmp (spanLeft.data(), expectedLeft.data(), sizeof (float) * runLength), 0)
            << variant.lanes << " lanes";
        EXPECT_EQ (std::memcmp (spanRight.data(), expectedRight.data(), sizeof (float) * runLength), 0)
            << variant.lanes << " lanes";
        EXPECT_EQ (std::memcmp (spanRings.data(), expectedRings.data(), sizeof (float) * rings.size()), 0)
            << variant.lanes << " lanes";
        EXPECT_EQ (spanned.writeIndices, stepped.writeIndices) << variant.lanes << " lanes";
    }
}
} // namespace
