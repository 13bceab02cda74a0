// Golden outputs of the whole chain around long silences: a burst, 30 s of
// nothing, a second burst. The silence is where the chain saves its work, so
// these recordings (made before it did) prove that the sound that follows
// any length of silence is bit for bit what the full computation gives, with
// settings that change while the tail decays, while everything is silent and
// just before the sound returns.

#include "engine/ProcessingChain.h"
#include "support/GoldenFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace golden;

constexpr double burstSeconds = 0.1;
constexpr double silenceSeconds = 30.0;
constexpr double endTailSeconds = 1.5;

/** A burst of noise, 30 s of silence, a second burst and a short tail. */
Channels BurstSilenceBurst (int channels, double rate)
{
    const auto samples = [rate] (double seconds) { return static_cast<size_t> (seconds * rate); };
    const size_t burst = samples (burstSeconds), silence = samples (silenceSeconds);
    Channels audio;
    for (int c = 0; c < channels; ++c)
    {
        std::vector<float> channel (2 * burst + silence + samples (endTailSeconds), 0.0f);
        const std::vector<float> first = WhiteNoise (burst, 21u + static_cast<uint32_t> (c), 0.5f);
        const std::vector<float> second = WhiteNoise (burst, 31u + static_cast<uint32_t> (c), 0.4f);
        std::copy (first.begin(), first.end(), channel.begin());
        std::copy (second.begin(), second.end(), channel.begin() + static_cast<std::ptrdiff_t> (burst + silence));
        audio.push_back (std::move (channel));
    }
    return audio;
}

void SetEverythingOn (ChainSettings& s)
{
    s.voiceCount = 3;
    s.mindPercent = 100.0f;
    const float rates[] { 0.23f, 0.61f, 0.97f };
    const float shapes[] { 0.5f, 1.7f, 2.9f };
    const float phases[] { 0.0f, 120.0f, 240.0f };
    const float depths[] { 60.0f, 100.0f, 25.0f };
    for (size_t v = 0; v < 3; ++v)
        s.voices[v] = { phases[v], depths[v], rates[v], shapes[v] };
}

/** The settings in force at a moment of the run, and whether the effect is on. */
struct Moment
{
    ChainSettings settings;
    bool active = true;
};

/** What the settings are at `seconds`: each change holds from its mark on.
    Changes come while the first tail decays (0.6 s, 3 s), deep in the silence
    (12 s, 28 s, with a bypass from 26 to 27 s for everything on) and just
    before the second burst (30.08 s), so glides are under way when it arrives.
*/
Moment At (double seconds, bool everythingOn)
{
    Moment m;
    if (everythingOn)
        SetEverythingOn (m.settings);
    ChainSettings& s = m.settings;
    if (seconds >= 0.6)
    {
        s.mindPercent = everythingOn ? 85.0f : 30.0f;
        s.voiceCount = everythingOn ? 2 : 2;
    }
    if (seconds >= 3.0)
    {
        s.voices[0].rateHz = 0.9f;
        s.voices[1].shape = 2.2f;
        s.wetDb = -3.0f;
    }
    if (seconds >= 12.0)
    {
        s.mindPercent = everythingOn ? 100.0f : 55.0f;
        s.voices[2].depthPercent = 80.0f;
        s.voices[0].phaseDegrees = 200.0f;
    }
    if (everythingOn && seconds >= 26.0 && seconds < 27.0)
        m.active = false;
    if (seconds >= 28.0)
    {
        s.voiceCount = 3;
        s.dryDb = -12.0f;
        s.voices[1].rateHz = 0.05f;
    }
    if (seconds >= burstSeconds + silenceSeconds - 0.02)
    {
        s.mindPercent = everythingOn ? 70.0f : 0.0f;
        s.wetDb = 1.5f;
        s.voiceCount = 1;
        s.voices[2].shape = 1.0f;
    }
    return m;
}

Channels RunChain (Channels audio, double rate, int maxBlock, bool everythingOn, bool skipSilence)
{
    const int channels = static_cast<int> (audio.size());
    ProcessingChain chain;
    chain.setSilenceSkipping (skipSilence);
    chain.prepare (rate, maxBlock, channels);
    double skippedSeconds = 0.0;
    Channels out = ProcessInBlocks (
        std::move (audio), VaryingBlocks (maxBlock), [&] (size_t start, float* const* pointers, size_t length) {
            const Moment m = At (static_cast<double> (start) / rate, everythingOn);
            chain.process (pointers, channels, static_cast<int> (length), m.settings, m.active);
            if (chain.lastSliceWasSkipped())
                skippedSeconds += static_cast<double> (length) / rate;
        });
    // The recordings must cover seconds of skipped silence, settings changing in it.
    if (skipSilence)
        EXPECT_GT (skippedSeconds, 2.0);
    else
        EXPECT_EQ (skippedSeconds, 0.0);
    return out;
}

struct SilenceCase
{
    const char* name;
    int channels;
    double rate;
    int maxBlock;
    bool everythingOn;
};

const SilenceCase silenceCases[] {
    { "silence_default_stereo_48k", 2, 48000.0, 512, false },
    { "silence_everything_stereo_48k", 2, 48000.0, 512, true },
    { "silence_default_mono_44k", 1, 44100.0, 300, false },
    { "silence_everything_mono_44k", 1, 44100.0, 300, true },
};

TEST (GoldenOutput, LongSilenceChain)
{
    for (const SilenceCase& c : silenceCases)
        for (const bool skipSilence : { true, false })
        {
            SCOPED_TRACE (std::string (c.name) + (skipSilence ? ", silence skipped" : ", everything computed"));
            ForEachVectorWidth ([&] {
                const Channels out =
                    RunChain (BurstSilenceBurst (c.channels, c.rate), c.rate, c.maxBlock, c.everythingOn, skipSilence);
                CheckAgainstGolden (c.name, out, 61, Exactness::bitIdentical);
            });
            if (Regenerating() || ::testing::Test::HasFatalFailure())
                return;
        }
}
} // namespace
