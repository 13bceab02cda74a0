// processBlock cost at 48 kHz stereo in 512-sample blocks, against a peer chain
// of JUCE's own chorus and reverb on the same buffers. Each benchmark runs on
// its own; Rounds.cpp compares them in alternation.

#include "AudioThreadHooks.h"
#include "BenchSetup.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace bench;

// The counter value blockSize, flagged as an iteration-invariant rate, is multiplied by the
// iteration count and divided by elapsed time, giving stereo samples per second; kInvert turns
// that into seconds per stereo sample. For example, 1000 iterations in 0.1 s give 5.12e6 per
// second, so about 195 ns.
void perStereoSample (benchmark::State& state)
{
    state.counters["per_stereo_sample"] = benchmark::Counter (
        (double) blockSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void runProcessor (benchmark::State& state, bool everythingOn)
{
    // Declared first so it is destroyed last, after the processor and buffers that use JUCE.
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    auto processor = makeProcessor (everythingOn);
    NoiseSource source;
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        // The noise copy sits inside the timed loop, as it does for the peer, so both figures
        // carry the same overhead.
        source.fill (block);
        processor->processBlock (block, midi);
        // Keeps the output observable, so the processing cannot be optimised away.
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    perStereoSample (state);
}

void BM_Default (benchmark::State& state) { runProcessor (state, false); }
void BM_EverythingOn (benchmark::State& state) { runProcessor (state, true); }

// Same loop as runProcessor, so the two figures differ only in what processes the block.
void BM_JucePeer (benchmark::State& state)
{
    JucePeer peer;
    NoiseSource source;
    juce::AudioBuffer<float> block (2, blockSize);

    for (auto _ : state)
    {
        source.fill (block);
        peer.process (block);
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

    // 0.5 s of noise: (int) 24000 / 512 = 46 blocks to fill the reverb.
    for (int i = 0; i < (int) (0.5 * sampleRate) / blockSize; ++i)
    {
        source.fill (block);
        processor->processBlock (block, midi);
    }
    // 25 s of silence: 1200000 / 512 = 2343 blocks, enough for the tail to reach subnormal levels
    // before timing starts.
    for (int i = 0; i < (int) (25.0 * sampleRate) / blockSize; ++i)
    {
        block.clear();
        processor->processBlock (block, midi);
    }

    // The silent case times the decaying tail; the noise case times the same number of blocks on
    // noise as the reference.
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
        // A fresh processor each iteration, so prepareToPlay starts from an unprepared instance.
        GLOAudioProcessor processor;
        audiothread::start();
        // range(0) is the sample rate passed through Arg, either 48000 or 192000.
        processor.prepareToPlay ((double) state.range (0), blockSize);
        bytes = audiothread::stop().newBytes;
    }
    state.counters["MiB"] = (double) bytes / (1024.0 * 1024.0);
}
} // namespace

BENCHMARK (BM_Default)->Name ("Lamentine/default")->MinTime (1.0);
BENCHMARK (BM_EverythingOn)->Name ("Lamentine/everything_on")->MinTime (1.0);
BENCHMARK (BM_JucePeer)->Name ("JucePeer/chorus+reverb")->MinTime (1.0);
BENCHMARK (BM_SilenceAfterBurst)->Name ("Lamentine/silence_after_burst")->Iterations (tailBlocks);
BENCHMARK (BM_NoiseSameLength)->Name ("Lamentine/noise_same_length")->Iterations (tailBlocks);
BENCHMARK (BM_PreparedMemory)
    ->Name ("Lamentine/prepare_memory")
    ->Arg (48000)
    ->Arg (192000)
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);
