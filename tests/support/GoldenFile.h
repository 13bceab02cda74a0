#pragma once

// What every golden-output test shares, free of JUCE (the engine's tests are
// also built for aarch64 and run under qemu): the test signals, block-wise
// runs, the golden file format and the comparison with it.
//
// To re-record after an intended change of sound:
//     LAMENTINE_REGENERATE_GOLDEN=1 build/bin/lamentine-tests --gtest_filter='GoldenOutput*'
// then review and commit the changed files under tests/golden/.

#include "dsp/Kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace golden
{
using Channels = std::vector<std::vector<float>>;

// ---------------------------------------------------------------------------
// Test signals

/** Deterministic white noise in [-level, level), independent of the standard library. */
inline std::vector<float> WhiteNoise (size_t n, uint32_t seed, float level)
{
    std::vector<float> v (n);
    uint32_t state = seed * 2654435761u + 1u;
    for (float& x : v)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        x = level * (static_cast<float> (state >> 8) * (2.0f / 16777216.0f) - 1.0f);
    }
    return v;
}

/** Noise, then a sine, an impulse and silence: every part of the sound gets a turn. */
inline std::vector<float> Composite (size_t n, uint32_t seed, double sineHz, double rate, size_t impulseAt)
{
    std::vector<float> v = WhiteNoise (n, seed, 0.3f);
    const size_t sineFrom = n / 3, silentFrom = (2 * n) / 3;
    for (size_t i = sineFrom; i < n; ++i)
        v[i] = i < silentFrom
            ? static_cast<float> (0.5 * std::sin (6.283185307179586 * sineHz * static_cast<double> (i) / rate))
            : 0.0f;
    if (impulseAt < n)
        v[impulseAt] = 1.0f;
    return v;
}

/** Composite signals in one or two channels, each with its own seed, tone and impulse. */
inline Channels CompositeInput (int channels, size_t n, double rate)
{
    Channels audio;
    audio.push_back (Composite (n, 3u, 330.0, rate, n / 2));
    if (channels == 2)
        audio.push_back (Composite (n, 4u, 440.0, rate, n / 2 + 1234));
    return audio;
}

/** The renderer tests' noise: mt19937 seeded with 11, uniform in [-0.5, 0.5). */
inline Channels RendererNoise (int channels, int samples)
{
    Channels audio (static_cast<size_t> (channels), std::vector<float> (static_cast<size_t> (samples)));
    std::mt19937 engine (11u);
    std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
    for (auto& channel : audio)
        for (float& x : channel)
            x = dist (engine);
    return audio;
}

inline Channels WithTail (Channels audio, size_t tail)
{
    for (auto& channel : audio)
        channel.resize (channel.size() + tail, 0.0f);
    return audio;
}

/** Block lengths that vary, so odd sizes and block edges get exercised. */
inline std::vector<int> VaryingBlocks (int maxBlock) { return { maxBlock, 100, 37, 1, 256, 3, maxBlock, 129, 64, 7 }; }

/** What one block of a run does: its first sample's index, its channels (the
    one channel twice when mono) and its length. */
using BlockStep = std::function<void (size_t firstSample, float* const* channels, size_t length)>;

/** Runs `audio` through `step` in place, in blocks of the lengths of `blocks`
    taken in turn, over and over, and returns it. */
inline Channels ProcessInBlocks (Channels audio, const std::vector<int>& blocks, const BlockStep& step)
{
    const size_t n = audio[0].size();
    size_t start = 0;
    for (size_t b = 0; start < n; ++b)
    {
        const size_t length = std::min (static_cast<size_t> (blocks[b % blocks.size()]), n - start);
        float* pointers[2] { audio.front().data() + start, audio.back().data() + start };
        step (start, pointers, length);
        start += length;
    }
    return audio;
}

// ---------------------------------------------------------------------------
// Golden file: per channel an FNV-1a hash of every sample's bits, the sum of
// squares, and every `stride`-th sample. Little-endian, as written by this test.

struct Golden
{
    uint32_t stride = 1;
    uint32_t numSamples = 0;
    std::vector<uint64_t> hashes;
    std::vector<double> energies;
    Channels samples;
};

inline uint64_t HashBits (const std::vector<float>& channel)
{
    uint64_t h = 1469598103934665603ull;
    for (float x : channel)
    {
        uint32_t bits;
        std::memcpy (&bits, &x, sizeof bits);
        for (int b = 0; b < 4; ++b)
        {
            h ^= (bits >> (8 * b)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
    return h;
}

inline double Energy (const std::vector<float>& channel)
{
    double sum = 0.0;
    for (float x : channel)
        sum += static_cast<double> (x) * static_cast<double> (x);
    return sum;
}

inline std::string GoldenPath (const std::string& name)
{
    return std::string (LAMENTINE_GOLDEN_DIR) + "/" + name + ".golden";
}

inline constexpr char kMagic[4] { 'L', 'G', 'O', '1' };

inline void WriteGolden (const std::string& name, const Channels& audio, uint32_t stride)
{
    std::ofstream out (GoldenPath (name), std::ios::binary);
    ASSERT_TRUE (out.good()) << GoldenPath (name);
    const uint32_t channels = static_cast<uint32_t> (audio.size());
    const uint32_t n = static_cast<uint32_t> (audio[0].size());
    out.write (kMagic, 4);
    out.write (reinterpret_cast<const char*> (&channels), 4);
    out.write (reinterpret_cast<const char*> (&n), 4);
    out.write (reinterpret_cast<const char*> (&stride), 4);
    for (const auto& channel : audio)
    {
        const uint64_t h = HashBits (channel);
        const double e = Energy (channel);
        out.write (reinterpret_cast<const char*> (&h), 8);
        out.write (reinterpret_cast<const char*> (&e), 8);
        for (size_t i = 0; i < channel.size(); i += stride)
            out.write (reinterpret_cast<const char*> (&channel[i]), 4);
    }
}

inline bool ReadGolden (const std::string& name, Golden& g)
{
    std::ifstream in (GoldenPath (name), std::ios::binary);
    char magic[4] {};
    uint32_t channels = 0;
    in.read (magic, 4);
    in.read (reinterpret_cast<char*> (&channels), 4);
    in.read (reinterpret_cast<char*> (&g.numSamples), 4);
    in.read (reinterpret_cast<char*> (&g.stride), 4);
    if (! in || std::memcmp (magic, kMagic, 4) != 0 || channels == 0 || channels > 2 || g.stride == 0)
        return false;
    g.hashes.resize (channels);
    g.energies.resize (channels);
    g.samples.assign (channels, std::vector<float> ((g.numSamples + g.stride - 1) / g.stride));
    for (uint32_t c = 0; c < channels; ++c)
    {
        in.read (reinterpret_cast<char*> (&g.hashes[c]), 8);
        in.read (reinterpret_cast<char*> (&g.energies[c]), 8);
        in.read (reinterpret_cast<char*> (g.samples[c].data()), static_cast<std::streamsize> (4 * g.samples[c].size()));
    }
    return static_cast<bool> (in);
}

inline bool Regenerating()
{
    const char* flag = std::getenv ("LAMENTINE_REGENERATE_GOLDEN");
    return flag != nullptr && *flag != '\0' && std::strcmp (flag, "0") != 0;
}

enum class Exactness
{
    bitIdentical,
    within1e5
};

/** Compares with the recording, or records when asked to. */
/** Whether every recording must be matched bit for bit, the ones allowed 1e-5
    included (LAMENTINE_GOLDEN_EXACT=1): for the runs on other processors and
    other variants of the C library, which must give the same bits.
*/
inline bool AlwaysExact()
{
    const char* flag = std::getenv ("LAMENTINE_GOLDEN_EXACT");
    return flag != nullptr && *flag != '\0' && std::strcmp (flag, "0") != 0;
}

inline void CheckAgainstGolden (const std::string& name, const Channels& audio, uint32_t stride, Exactness exactness)
{
    if (AlwaysExact())
        exactness = Exactness::bitIdentical;
    if (Regenerating())
    {
        WriteGolden (name, audio, stride);
        GTEST_SKIP() << "recorded " << GoldenPath (name);
    }

    Golden g;
    ASSERT_TRUE (ReadGolden (name, g)) << "missing or unreadable " << GoldenPath (name);
    ASSERT_EQ (g.hashes.size(), audio.size());
    ASSERT_EQ (g.numSamples, audio[0].size());

    for (size_t c = 0; c < audio.size(); ++c)
    {
        SCOPED_TRACE ("channel " + std::to_string (c));
        const bool identical = HashBits (audio[c]) == g.hashes[c];
        float worst = 0.0f;
        size_t worstAt = 0;
        for (size_t k = 0; k < g.samples[c].size(); ++k)
        {
            const float expected = g.samples[c][k];
            const float actual = audio[c][k * g.stride];
            if (exactness == Exactness::bitIdentical)
                ASSERT_EQ (std::memcmp (&expected, &actual, 4), 0)
                    << "sample " << k * g.stride << ": " << actual << " instead of " << expected;
            const float difference = std::fabs (actual - expected);
            if (! (difference <= worst))
            {
                worst = difference;
                worstAt = k * g.stride;
            }
        }
        if (exactness == Exactness::bitIdentical)
            EXPECT_TRUE (identical) << "the recorded samples match but other samples changed";
        else
        {
            EXPECT_LE (worst, 1.0e-5f) << "largest difference at sample " << worstAt;
            EXPECT_NEAR (Energy (audio[c]), g.energies[c], 1.0e-4 * std::max (1.0, g.energies[c]));
        }
        if (! identical)
            std::printf ("[ golden   ] %s channel %zu: not bit-identical, largest difference %g\n", name.c_str(), c,
                         static_cast<double> (worst));
    }
}

// ---------------------------------------------------------------------------
// The reverb and the chorus reads compute several samples side by side, eight
// at a time where the processor has AVX2 and four otherwise; both must give
// the recorded sound.

/** Runs a check once with every vector width this machine offers. */
inline void ForEachVectorWidth (const std::function<void()>& check)
{
    for (const bool avx2 : { true, false })
    {
        kernels::AllowAvx2 (avx2);
        {
            SCOPED_TRACE (avx2 ? "widest vectors" : "baseline vectors");
            check();
        }
        kernels::AllowAvx2 (true);
        // Without AVX2 (on ARM, say) the widest vectors are the baseline ones.
        if (Regenerating() || ::testing::Test::HasFatalFailure() || ! kernels::Avx2Available())
            return;
    }
}
} // namespace golden
