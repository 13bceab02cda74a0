// processBlock cost at 48 kHz stereo in 512-sample blocks, against a peer chain
// of JUCE's own chorus and reverb on the same buffers.

#include "AllocationCounter.h"

#include "processor/PluginProcessor.h"

#include <juce_dsp/juce_dsp.h>
#include <benchmark/benchmark.h>

#include <random>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** One second of stereo noise, replayed block by block as the input. */
struct NoiseSource
{
    NoiseSource() : audio (2, (int) sampleRate)
    {
        std::mt19937 engine (1234u);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (c, i, noise (engine));
    }

    void fill (juce::AudioBuffer<float>& block)
    {
        if (position + blockSize > audio.getNumSamples())
            position = 0;
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, audio, c, position, blockSize);
        position += blockSize;
    }

    juce::AudioBuffer<float> audio;
    int position = 0;
};

void setParameter (GLOAudioProcessor& p, juce::RangedAudioParameter* parameter, float value)
{
    juce::ignoreUnused (p);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void setEverythingOn (GLOAudioProcessor& p)
{
    setParameter (p, p.voiceCountParam, 3.0f);
    setParameter (p, p.mindParam, 100.0f);
    const float rates[] = { 0.23f, 0.61f, 0.97f };
    const float shapes[] = { 0.5f, 1.7f, 2.9f };
    for (size_t v = 0; v < 3; ++v)
    {
        setParameter (p, p.rateParams[v], rates[v]);
        setParameter (p, p.shapeParams[v], shapes[v]);
        setParameter (p, p.depthParams[v], 60.0f);
    }
}

std::unique_ptr<GLOAudioProcessor> makeProcessor (bool everythingOn)
{
    auto p = std::make_unique<GLOAudioProcessor>();
    if (everythingOn)
        setEverythingOn (*p);
    p->setRateAndBufferSizeDetails (sampleRate, blockSize);
    p->prepareToPlay (sampleRate, blockSize);
    return p;
}

void perStereoSample (benchmark::State& state)
{
    state.counters["per_stereo_sample"] = benchmark::Counter ((double) blockSize,
                                                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void runProcessor (benchmark::State& state, bool everythingOn)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    auto processor = makeProcessor (everythingOn);
    NoiseSource source;
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        source.fill (block);
        processor->processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    perStereoSample (state);
}

void BM_Default (benchmark::State& state) { runProcessor (state, false); }
void BM_EverythingOn (benchmark::State& state) { runProcessor (state, true); }

void BM_JucePeer (benchmark::State& state)
{
    juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) blockSize, 2 };
    juce::dsp::Chorus<float> chorus;
    juce::dsp::Reverb reverb;
    chorus.prepare (spec);
    reverb.prepare (spec);
    chorus.setRate (0.4f);
    chorus.setDepth (0.3f);
    chorus.setCentreDelay (10.0f);
    chorus.setMix (0.5f);
    juce::dsp::Reverb::Parameters parameters;
    parameters.roomSize = 0.9f;
    parameters.wetLevel = 0.5f;
    reverb.setParameters (parameters);

    NoiseSource source;
    juce::AudioBuffer<float> block (2, blockSize);

    for (auto _ : state)
    {
        juce::ScopedNoDenormals noDenormals;
        source.fill (block);
        juce::dsp::AudioBlock<float> audio (block);
        juce::dsp::ProcessContextReplacing<float> context (audio);
        chorus.process (context);
        reverb.process (context);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    perStereoSample (state);
}

// A reverb tail decays towards subnormal floats some 25 s after the input
// stops; without flush-to-zero those blocks would cost far more than noise.
constexpr int tailBlocks = 400;

void runAfterBurst (benchmark::State& state, bool silent)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    auto processor = makeProcessor (true);
    NoiseSource source;
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (int i = 0; i < (int) (0.5 * sampleRate) / blockSize; ++i)
    {
        source.fill (block);
        processor->processBlock (block, midi);
    }
    for (int i = 0; i < (int) (25.0 * sampleRate) / blockSize; ++i)
    {
        block.clear();
        processor->processBlock (block, midi);
    }

    for (auto _ : state)
    {
        if (silent)
            block.clear();
        else
            source.fill (block);
        processor->processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    perStereoSample (state);
}

void BM_SilenceAfterBurst (benchmark::State& state) { runAfterBurst (state, true); }
void BM_NoiseSameLength (benchmark::State& state) { runAfterBurst (state, false); }

void BM_PreparedMemory (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        GLOAudioProcessor processor;
        AllocationCounter::start();
        processor.prepareToPlay (state.range (0), blockSize);
        bytes = AllocationCounter::stop();
    }
    state.counters["MiB"] = (double) bytes / (1024.0 * 1024.0);
}
} // namespace

BENCHMARK (BM_Default)->Name ("Lamentine/default")->MinTime (1.0);
BENCHMARK (BM_EverythingOn)->Name ("Lamentine/everything_on")->MinTime (1.0);
BENCHMARK (BM_JucePeer)->Name ("JucePeer/chorus+reverb")->MinTime (1.0);
BENCHMARK (BM_SilenceAfterBurst)->Name ("Lamentine/silence_after_burst")->Iterations (tailBlocks);
BENCHMARK (BM_NoiseSameLength)->Name ("Lamentine/noise_same_length")->Iterations (tailBlocks);
BENCHMARK (BM_PreparedMemory)->Name ("Lamentine/prepare_memory")->Arg (48000)->Arg (192000)->Iterations (1)->Unit (benchmark::kMillisecond);
