// Golden outputs: the processor, the chorus and the reverb on fixed test
// signals, compared with recordings in tests/golden/ made before the DSP was
// restructured for speed. They catch any change in the sound, however small.
//
// The chorus must reproduce its recording bit for bit. The full chain and the
// reverb may differ by at most 1e-5 (summation order inside the reverb's
// mixing matrix is the one thing a faster implementation may change).
//
// To re-record after an intended change of sound:
//     LAMENTINE_REGENERATE_GOLDEN=1 build/bin/lamentine-tests --gtest_filter='GoldenOutput*'
// then review and commit the changed files under tests/golden/.

#include "processor/PluginProcessor.h"
#include "dsp/ChorusMultiVoice.h"
#include "dsp/Kernels.h"
#include "dsp/MoistVerb.h"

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

namespace
{
using Channels = std::vector<std::vector<float>>;

// ---------------------------------------------------------------------------
// Test signals

/** Deterministic white noise in [-level, level), independent of the standard library. */
std::vector<float> WhiteNoise (size_t n, uint32_t seed, float level)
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
std::vector<float> Composite (size_t n, uint32_t seed, double sineHz, double rate, size_t impulseAt)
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

/** The renderer tests' noise: mt19937 seeded with 11, uniform in [-0.5, 0.5). */
Channels RendererNoise (int channels, int samples)
{
    Channels audio (static_cast<size_t> (channels), std::vector<float> (static_cast<size_t> (samples)));
    std::mt19937 engine (11u);
    std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
    for (auto& channel : audio)
        for (float& x : channel)
            x = dist (engine);
    return audio;
}

Channels WithTail (Channels audio, size_t tail)
{
    for (auto& channel : audio)
        channel.resize (channel.size() + tail, 0.0f);
    return audio;
}

/** Block lengths that vary, so odd sizes and block edges get exercised. */
std::vector<int> VaryingBlocks (int maxBlock) { return { maxBlock, 100, 37, 1, 256, 3, maxBlock, 129, 64, 7 }; }

/** What one block of a run does: its first sample's index, its channels (the
    one channel twice when mono) and its length. */
using BlockStep = std::function<void (size_t firstSample, float* const* channels, size_t length)>;

/** Runs `audio` through `step` in place, in blocks of the lengths of `blocks`
    taken in turn, over and over, and returns it. */
Channels ProcessInBlocks (Channels audio, const std::vector<int>& blocks, const BlockStep& step)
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

uint64_t HashBits (const std::vector<float>& channel)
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

double Energy (const std::vector<float>& channel)
{
    double sum = 0.0;
    for (float x : channel)
        sum += static_cast<double> (x) * static_cast<double> (x);
    return sum;
}

std::string GoldenPath (const std::string& name) { return std::string (LAMENTINE_GOLDEN_DIR) + "/" + name + ".golden"; }

constexpr char kMagic[4] { 'L', 'G', 'O', '1' };

void WriteGolden (const std::string& name, const Channels& audio, uint32_t stride)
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

bool ReadGolden (const std::string& name, Golden& g)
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

bool Regenerating()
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
void CheckAgainstGolden (const std::string& name, const Channels& audio, uint32_t stride, Exactness exactness)
{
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
void ForEachVectorWidth (const std::function<void()>& check)
{
    for (const bool avx2 : { true, false })
    {
        kernels::AllowAvx2 (avx2);
        {
            SCOPED_TRACE (avx2 ? "widest vectors" : "baseline vectors");
            check();
        }
        kernels::AllowAvx2 (true);
        if (Regenerating() || ::testing::Test::HasFatalFailure())
            return;
    }
}

// ---------------------------------------------------------------------------
// The processor

void Set (juce::RangedAudioParameter* parameter, float plain)
{
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

void SetEverythingOn (GLOAudioProcessor& p)
{
    Set (p.voiceCountParam, 3.0f);
    Set (p.mindParam, 100.0f);
    const float rates[] { 0.23f, 0.61f, 0.97f };
    const float shapes[] { 0.5f, 1.7f, 2.9f };
    const float phases[] { 0.0f, 120.0f, 240.0f };
    const float depths[] { 60.0f, 100.0f, 25.0f };
    for (size_t v = 0; v < 3; ++v)
    {
        Set (p.rateParams[v], rates[v]);
        Set (p.shapeParams[v], shapes[v]);
        Set (p.phaseParams[v], phases[v]);
        Set (p.depthParams[v], depths[v]);
    }
}

/** Called before each block with the block's first sample index. */
using Automation = std::function<void (GLOAudioProcessor&, size_t firstSample, bool& bypassed)>;

Channels RunProcessor (Channels audio, double rate, int maxBlock, const std::vector<int>& blocks,
                       const std::function<void (GLOAudioProcessor&)>& configure, const Automation& automate)
{
    GLOAudioProcessor processor;
    const int channels = static_cast<int> (audio.size());
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    EXPECT_TRUE (processor.setBusesLayout (layout));
    if (configure)
        configure (processor);
    processor.setRateAndBufferSizeDetails (rate, maxBlock);
    processor.prepareToPlay (rate, maxBlock);

    juce::MidiBuffer midi;
    return ProcessInBlocks (std::move (audio), blocks, [&] (size_t start, float* const* pointers, size_t length) {
        bool bypassed = false;
        if (automate)
            automate (processor, start, bypassed);
        juce::AudioBuffer<float> view (pointers, channels, static_cast<int> (length));
        if (bypassed)
            processor.processBlockBypassed (view, midi);
        else
            processor.processBlock (view, midi);
    });
}

Channels CompositeInput (int channels, size_t n, double rate)
{
    Channels audio;
    audio.push_back (Composite (n, 3u, 330.0, rate, n / 2));
    if (channels == 2)
        audio.push_back (Composite (n, 4u, 440.0, rate, n / 2 + 1234));
    return audio;
}

/** Voice count, shapes, rates, Mind and levels change while the sound runs. */
void AutomateEverything (GLOAudioProcessor& p, size_t at, bool&)
{
    const auto crossed = [at] (size_t mark) { return at >= mark && at < mark + 1100; };
    if (crossed (4000))
        Set (p.voiceCountParam, 1.0f);
    if (crossed (6000))
        Set (p.voiceCountParam, 2.0f);
    if (crossed (7000))
    {
        Set (p.shapeParams[0], 2.3f);
        Set (p.shapeParams[1], 0.0f);
    }
    if (crossed (9000))
    {
        Set (p.rateParams[2], 0.05f);
        Set (p.phaseParams[0], 300.0f);
        Set (p.depthParams[1], 0.0f);
    }
    if (crossed (11000))
    {
        Set (p.mindParam, 35.0f);
        Set (p.dryParam, -17.0f);
        Set (p.wetParam, 2.0f);
    }
    if (crossed (14000))
    {
        Set (p.voiceCountParam, 3.0f);
        Set (p.shapeParams[2], 3.0f);
        Set (p.mindParam, 72.0f);
    }
}

TEST (GoldenOutput, ChainDefaultStereo48k)
{
    ForEachVectorWidth ([&] {
        const Channels out =
            RunProcessor (WithTail (CompositeInput (2, 12000, 48000.0), 6000), 48000.0, 512, { 512 }, {}, {});
        CheckAgainstGolden ("chain_default_stereo_48k", out, 8, Exactness::within1e5);
    });
}

TEST (GoldenOutput, ChainEverythingStereo48k)
{
    ForEachVectorWidth ([&] {
        const Channels out = RunProcessor (WithTail (CompositeInput (2, 18000, 48000.0), 6000), 48000.0, 512,
                                           VaryingBlocks (512), SetEverythingOn, AutomateEverything);
        CheckAgainstGolden ("chain_everything_stereo_48k", out, 5, Exactness::within1e5);
    });
}

TEST (GoldenOutput, ChainEverythingMono44k)
{
    ForEachVectorWidth ([&] {
        const Channels out = RunProcessor (WithTail (CompositeInput (1, 18000, 44100.0), 6000), 44100.0, 300,
                                           VaryingBlocks (300), SetEverythingOn, AutomateEverything);
        CheckAgainstGolden ("chain_everything_mono_44k", out, 5, Exactness::within1e5);
    });
}

TEST (GoldenOutput, ChainBypassAndBackStereo44k)
{
    ForEachVectorWidth ([&] {
        const auto automate = [] (GLOAudioProcessor& p, size_t at, bool& bypassed) {
            bypassed = at >= 5000 && at < 9000;
            AutomateEverything (p, at, bypassed);
        };
        const Channels out = RunProcessor (WithTail (CompositeInput (2, 14000, 44100.0), 4000), 44100.0, 1024,
                                           { 1024, 333 }, SetEverythingOn, automate);
        CheckAgainstGolden ("chain_bypass_stereo_44k", out, 8, Exactness::within1e5);
    });
}

// The renderer tests' signals and settings, run in process.

TEST (GoldenOutput, RendererDefaultStereo48k)
{
    ForEachVectorWidth ([&] {
        const Channels out = RunProcessor (RendererNoise (2, 5000), 48000.0, 512, { 512 }, {}, {});
        CheckAgainstGolden ("render_default_stereo_48k", out, 4, Exactness::within1e5);
    });
}

TEST (GoldenOutput, RendererMind80WithTailStereo48k)
{
    ForEachVectorWidth ([&] {
        const int tail = static_cast<int> (std::llround (GLOAudioProcessor::longestTailSeconds * 48000.0));
        const auto configure = [] (GLOAudioProcessor& p) {
            *p.mindParam = 80.0f;
            *p.voiceCountParam = 3;
            *p.shapeParams[1] = 1.5f;
        };
        const Channels out = RunProcessor (WithTail (RendererNoise (2, 2000), static_cast<size_t> (tail)), 48000.0, 512,
                                           { 512 }, configure, {});
        CheckAgainstGolden ("render_mind80_stereo_48k", out, 32, Exactness::within1e5);
    });
}

TEST (GoldenOutput, RendererMono44k)
{
    ForEachVectorWidth ([&] {
        const Channels out = RunProcessor (WithTail (RendererNoise (1, 3000), 22050), 44100.0, 512, { 512 }, {}, {});
        CheckAgainstGolden ("render_mono_44k", out, 12, Exactness::within1e5);
    });
}

// ---------------------------------------------------------------------------
// The chorus alone: bit for bit.

Channels RunChorus (
    Channels audio, float rate, const std::vector<int>& blocks,
    const std::function<void (ChorusMultiVoice&, size_t firstSample, unsigned& channelsToProcess)>& automate)
{
    const unsigned channels = static_cast<unsigned> (audio.size());
    ChorusMultiVoice chorus (channels, rate, 3);
    return ProcessInBlocks (std::move (audio), blocks, [&] (size_t start, float* const* pointers, size_t length) {
        unsigned toProcess = channels;
        automate (chorus, start, toProcess);
        chorus.Process (pointers, static_cast<unsigned> (length), toProcess);
    });
}

void AutomateChorus (ChorusMultiVoice& chorus, size_t at, unsigned& toProcess)
{
    const auto crossed = [at] (size_t mark) { return at >= mark && at < mark + 1100; };
    if (at == 0)
    {
        const float rates[] { 0.9f, 0.37f, 0.011f };
        const float shapes[] { 0.0f, 1.25f, 3.0f };
        for (unsigned v = 0; v < 3; ++v)
        {
            chorus.SetModFrequencyHz (v, rates[v]);
            chorus.SetShape (v, shapes[v]);
            chorus.SetDepth (v, 18.0f + 30.0f * static_cast<float> (v));
            chorus.SetPhase (v, 45.0f * static_cast<float> (v));
        }
        chorus.SetActiveVoices (2);
    }
    if (crossed (3000))
    {
        chorus.SetActiveVoices (3);
        chorus.SetShape (0, 2.6f);
        chorus.SetShape (2, 0.4f);
    }
    if (crossed (5000))
    {
        chorus.SetModFrequencyHz (1, 1.0f);
        chorus.SetPhase (1, 359.9f);
        chorus.SetDepth (0, 100.0f);
    }
    if (crossed (6500))
    {
        chorus.SetBaseDelaySeconds (2, 0.05f);
        chorus.SetBaseDelaySeconds (1, 0.3f);
    }
    if (crossed (8000))
    {
        chorus.SetActiveVoices (1);
        chorus.SetShape (1, 4.5f);
    }
    if (crossed (10000))
        chorus.SetActiveVoices (3);
    // A caller may hand over fewer channels than the chorus was built for.
    if (at >= 12000 && at < 13000)
        toProcess = 1;
}

TEST (GoldenOutput, ChorusStereo48k)
{
    ForEachVectorWidth ([&] {
        const Channels out = RunChorus (WithTail (CompositeInput (2, 15000, 48000.0), 3000), 48000.0f,
                                        VaryingBlocks (512), AutomateChorus);
        CheckAgainstGolden ("chorus_stereo_48k", out, 8, Exactness::bitIdentical);
    });
}

TEST (GoldenOutput, ChorusMono44kLongBlocks)
{
    ForEachVectorWidth ([&] {
        // Blocks longer than the chorus's own pieces (256 samples) go through piece by piece.
        const Channels out = RunChorus (WithTail (CompositeInput (1, 15000, 44100.0), 3000), 44100.0f,
                                        { 700, 256, 5, 1000 }, AutomateChorus);
        CheckAgainstGolden ("chorus_mono_44k", out, 8, Exactness::bitIdentical);
    });
}

// ---------------------------------------------------------------------------
// The reverb alone, at several rates (the shortest line is only a few samples
// long at the lowest).

Channels RunReverb (Channels audio, unsigned rate, const std::vector<int>& blocks)
{
    const int channels = static_cast<int> (audio.size());
    MoistVerb reverb (rate, channels);
    reverb.dryGain.SetTarget (0.5f);
    reverb.wetGain.SetTarget (1.0f);
    reverb.SetDecayMs (1800.0f);
    const size_t n = audio[0].size();
    return ProcessInBlocks (std::move (audio), blocks, [&] (size_t start, float* const* pointers, size_t length) {
        if (start >= n / 2)
        {
            reverb.SetDecayMs (400.0f);
            reverb.wetGain.SetTarget (0.3f);
            reverb.dryGain.SetTarget (0.0f);
        }
        reverb.Process (static_cast<unsigned> (length), pointers);
    });
}

TEST (GoldenOutput, ReverbStereo48k)
{
    ForEachVectorWidth ([&] {
        const Channels out =
            RunReverb (WithTail (CompositeInput (2, 15000, 48000.0), 9000), 48000, VaryingBlocks (512));
        CheckAgainstGolden ("reverb_stereo_48k", out, 8, Exactness::within1e5);
    });
}

TEST (GoldenOutput, ReverbMono96k)
{
    ForEachVectorWidth ([&] {
        const Channels out = RunReverb (WithTail (CompositeInput (1, 20000, 96000.0), 10000), 96000, { 480, 17 });
        CheckAgainstGolden ("reverb_mono_96k", out, 10, Exactness::within1e5);
    });
}

TEST (GoldenOutput, ReverbStereoLowRates)
{
    ForEachVectorWidth ([&] {
        for (unsigned rate : { 8000u, 2000u })
        {
            SCOPED_TRACE (rate);
            const Channels out = RunReverb (WithTail (CompositeInput (2, 4000, static_cast<double> (rate)), 2000), rate,
                                            VaryingBlocks (64));
            CheckAgainstGolden ("reverb_stereo_" + std::to_string (rate), out, 3, Exactness::within1e5);
        }
    });
}
} // namespace
