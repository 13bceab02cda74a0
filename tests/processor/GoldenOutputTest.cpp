// Golden outputs of the processor: the whole plug-in on fixed test signals,
// compared with recordings in tests/golden/ made before the DSP was
// restructured for speed. They catch any change in the sound, however small.
// The chain may differ from its recordings by at most 1e-5 (summation order
// inside the reverb's mixing matrix is the one thing a faster implementation
// may change). The engine's own recordings are in tests/engine.

#include "processor/PluginProcessor.h"
#include "support/GoldenFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
using namespace golden;

// ---------------------------------------------------------------------------
// The processor

void Set (juce::RangedAudioParameter* parameter, float plain)
{
    // Converts the plain value to the 0…1 scale through the parameter's own range and sets it with
    // setValueNotifyingHost, so the processor hears the change the way it hears host automation.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

// Three voices and Mind at 100, with each voice given its own rate, shape, phase and depth. The
// phases are 120 degrees apart, so no two voices sweep together and every voice path shapes the
// recorded output.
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

// Builds a fresh processor for every run, so no state passes from one run or vector width to the
// next. The bus layout follows the channel count of the audio: one channel gives mono in and out,
// and any other count gives stereo. The configure step runs after the layout is set and before
// prepareToPlay, so its settings are in place when preparation runs.
Channels RunProcessor (Channels audio, double rate, int maxBlock, const std::vector<int>& blocks,
                       const std::function<void (GLOAudioProcessor&)>& configure, const Automation& automate)
{
    GLOAudioProcessor processor;
    const int channels = static_cast<int> (audio.size());
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    // EXPECT rather than ASSERT, so a rejected layout is reported and the run still produces
    // output to compare.
    EXPECT_TRUE (processor.setBusesLayout (layout));
    if (configure)
        configure (processor);
    // The rate and maximum block are given to the base class first and then to prepareToPlay, in
    // the order a host uses.
    processor.setRateAndBufferSizeDetails (rate, maxBlock);
    processor.prepareToPlay (rate, maxBlock);

    juce::MidiBuffer midi;
    return ProcessInBlocks (std::move (audio), blocks, [&] (size_t start, float* const* pointers, size_t length) {
        // The flag starts false on every block, so an automation must set it again on each block
        // it wants bypassed.
        bool bypassed = false;
        if (automate)
            automate (processor, start, bypassed);
        // This AudioBuffer constructor refers to the existing channel data without copying it, so
        // processBlock writes its result straight into the audio that ProcessInBlocks returns.
        juce::AudioBuffer<float> view (pointers, channels, static_cast<int> (length));
        if (bypassed)
            processor.processBlockBypassed (view, midi);
        else
            processor.processBlock (view, midi);
    });
}

/** Voice count, shapes, rates, Mind and levels change while the sound runs. */
void AutomateEverything (GLOAudioProcessor& p, size_t at, bool&)
{
    // Each change fires while a block starts in the 1100 samples after its mark, so it fires for
    // any block length up to 1100. With blocks of 1024 and 333, the starts run 0, 1024, 1357,
    // 2381, 2714, 3738, 4071, and 4071 falls in the window for 4000. Several starts can land in
    // one window. Setting the same value again is then repeated but harmless.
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
    // The check sits inside the lambda, so every invocation is compared against the same
    // recording.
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
        // Blocks that start from 5000 up to 8999 are bypassed. The automation still runs, so the
        // changes at 6000 and 7000 arrive while the chain is bypassed and must be in effect when
        // processing resumes.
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
        // The tail covers the longest decay the processor reports, rounded to whole samples at 48
        // kHz.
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
        // 22050 samples is half a second at 44.1 kHz.
        const Channels out = RunProcessor (WithTail (RendererNoise (1, 3000), 22050), 44100.0, 512, { 512 }, {}, {});
        CheckAgainstGolden ("render_mono_44k", out, 12, Exactness::within1e5);
    });
}
} // namespace
