// Golden outputs of the JUCE-free DSP: the chorus and the reverb alone on
// fixed test signals, compared with recordings in tests/golden/. The chorus
// must reproduce its recording bit for bit; the reverb may differ by at most
// 1e-5 (summation order inside its mixing matrix is the one thing a faster
// implementation may change), and prints when it is not bit-identical.

#include "dsp/ChorusMultiVoice.h"
#include "dsp/MoistVerb.h"
#include "support/GoldenFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace golden;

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
