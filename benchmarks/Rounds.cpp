/*
 * Measures three things side by side, all on this thread's CPU clock: our cost against the JUCE
 * peer chain, the spread of block times over a long render, and the bytes prepareToPlay allocates.
 * A Contender pairs a processing callback with its own NoiseSource and buffer, so each side
 * replays its noise from its own position. runRoundsAndPrintSummary warms every contender up and
 * sizes a turn from the peer's speed. It then runs alternated rounds and times two long renders
 * block by block. Finally it measures prepared memory at two rates and prints medians, ratios and
 * percentiles.
 */
#include "Rounds.h"

#include "AudioThreadHooks.h"
#include "BenchSetup.h"

#include "dsp/Kernels.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace bench
{
namespace
{
/** CPU time of this thread: unlike wall time it does not count the time other
    programs on a shared machine take the core away.
*/
double threadSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

// With an even count it averages the two middle values, so {1, 3, 2, 4} gives 2.5; an empty vector
// gives 0.
double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : (n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]));
}

/** One contender: something that processes a block of noise in place. */
struct Contender
{
    std::function<void (juce::AudioBuffer<float>&)> process;
    NoiseSource source;
    juce::AudioBuffer<float> block { 2, blockSize };

    /** Seconds of CPU per stereo sample over `blocks` blocks (noise copies included, as for every contender). */
    double run (int blocks)
    {
        const double start = threadSeconds();
        for (int i = 0; i < blocks; ++i)
        {
            source.fill (block);
            process (block);
        }
        // Divides by stereo samples, not blocks: for example 100 blocks are 51200 samples.
        return (threadSeconds() - start) / ((double) blocks * blockSize);
    }
};

struct BlockTimes
{
    double averageMicroseconds = 0.0;
    double worstMicroseconds = 0.0;
    double p999Microseconds = 0.0; // 99.9th percentile: the worst block bar a few
    double worstWallMicroseconds = 0.0;
};

BlockTimes renderAndTimeBlocks (Contender& contender, double seconds)
{
    // With the default 60 s this gives 60 × 48000 / 512 = 5625 blocks; the floor of 1 keeps the
    // vector non-empty.
    const int blocks = std::max (1, (int) (seconds * sampleRate / blockSize));
    std::vector<double> cpu ((size_t) blocks);
    BlockTimes times;
    double total = 0.0;
    for (int i = 0; i < blocks; ++i)
    {
        // Here the noise copy stays outside the timed span, unlike in Contender::run.
        contender.source.fill (contender.block);
        const double wallStart = juce::Time::getMillisecondCounterHiRes();
        const double start = threadSeconds();
        contender.process (contender.block);
        cpu[(size_t) i] = (threadSeconds() - start) * 1.0e6;
        // The millisecond counter difference times 1e3 gives microseconds; wall time also includes
        // time the thread was descheduled.
        const double wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) * 1.0e3;
        total += cpu[(size_t) i];
        times.worstWallMicroseconds = std::max (times.worstWallMicroseconds, wall);
    }
    times.averageMicroseconds = total / blocks;
    std::sort (cpu.begin(), cpu.end());
    times.worstMicroseconds = cpu.back();
    // The index is clamped to the last element: for 5625 blocks it is (size_t) 5619.375 = 5619.
    times.p999Microseconds = cpu[std::min (cpu.size() - 1, (size_t) (0.999 * (double) cpu.size()))];
    return times;
}

double preparedMebibytes (double rate)
{
    GLOAudioProcessor processor;
    audiothread::start();
    processor.prepareToPlay (rate, blockSize);
    return (double) audiothread::stop().newBytes / (1024.0 * 1024.0);
}
} // namespace

void runRoundsAndPrintSummary (const RoundsOptions& options)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    juce::MidiBuffer midi;
    kernels::AllowAvx2 (! options.baselineVectors);

    auto everything = makeProcessor (true);
    auto defaults = makeProcessor (false);
    JucePeer peer;

    // The lambdas capture by reference; everything, defaults, peer and midi are declared earlier,
    // so they outlive the contenders.
    Contender ours { [&] (juce::AudioBuffer<float>& b) { everything->processBlock (b, midi); } };
    Contender oursDefault { [&] (juce::AudioBuffer<float>& b) { defaults->processBlock (b, midi); } };
    Contender juce { [&] (juce::AudioBuffer<float>& b) { peer.process (b); } };

    // Warm up (first glides, caches, clock) and size the turns to about the same time each.
    ours.run (100);
    oursDefault.run (100);
    // The peer's warm-up result, in seconds per stereo sample, sizes every turn.
    const double peerSeconds = juce.run (100);
    // If the peer takes 50 ns per stereo sample, 0.03 / (50e-9 × 512) ≈ 1171 blocks per turn; at
    // least 20 blocks per turn are always run.
    const int blocksPerTurn = std::max (20, (int) (options.secondsPerTurn / (peerSeconds * blockSize)));

    std::vector<double> oursTimes, defaultTimes, peerTimes, ratios, defaultRatios;
    for (int r = 0; r < options.rounds; ++r)
    {
        // Alternate the order too, so neither side always follows the other.
        double o, d, p;
        if (r % 2 == 0)
        {
            o = ours.run (blocksPerTurn);
            p = juce.run (blocksPerTurn);
            d = oursDefault.run (blocksPerTurn);
        }
        else
        {
            d = oursDefault.run (blocksPerTurn);
            p = juce.run (blocksPerTurn);
            o = ours.run (blocksPerTurn);
        }
        oursTimes.push_back (o);
        defaultTimes.push_back (d);
        peerTimes.push_back (p);
        // Ratios are taken within each round and their median is reported, so a slow round affects
        // both sides of its own ratio.
        ratios.push_back (o / p);
        defaultRatios.push_back (d / p);
        std::printf (
            "round %2d: everything on %6.1f ns, default %6.1f ns, JUCE %6.1f ns per stereo sample -> %.2fx, %.2fx\n",
            r + 1, o * 1e9, d * 1e9, p * 1e9, o / p, d / p);
    }

    // Only the everything-on processor and the peer are timed block by block.
    const BlockTimes oursBlocks = renderAndTimeBlocks (ours, options.renderSeconds);
    const BlockTimes peerBlocks = renderAndTimeBlocks (juce, options.renderSeconds);

    const double mib48 = preparedMebibytes (48000.0);
    const double mib192 = preparedMebibytes (192000.0);

    // Reports "baseline" both when it was requested and when AVX2 is not available.
    std::printf ("\nSummary (48 kHz stereo, %d-sample blocks; times are this thread's CPU time; %s vectors)\n",
                 blockSize, options.baselineVectors || ! kernels::Avx2Available() ? "baseline" : "AVX2");
    std::printf ("  median of %d alternated rounds, %d blocks per turn:\n", options.rounds, blocksPerTurn);
    std::printf ("    everything on: %6.1f ns per stereo sample vs JUCE chorus + reverb %6.1f ns: %.2fx\n",
                 median (oursTimes) * 1e9, median (peerTimes) * 1e9, median (ratios));
    std::printf ("    default:       %6.1f ns per stereo sample vs JUCE chorus + reverb %6.1f ns: %.2fx\n",
                 median (defaultTimes) * 1e9, median (peerTimes) * 1e9, median (defaultRatios));
    std::printf ("  %.0f s render, per %d-sample block (everything on): average %.1f us, 99.9th percentile %.1f us, "
                 "worst %.1f us (worst wall time %.1f us)\n",
                 options.renderSeconds, blockSize, oursBlocks.averageMicroseconds, oursBlocks.p999Microseconds,
                 oursBlocks.worstMicroseconds, oursBlocks.worstWallMicroseconds);
    std::printf ("  same render through the JUCE chain: average %.1f us, 99.9th percentile %.1f us, worst %.1f us "
                 "(worst wall time %.1f us)\n",
                 peerBlocks.averageMicroseconds, peerBlocks.p999Microseconds, peerBlocks.worstMicroseconds,
                 peerBlocks.worstWallMicroseconds);
    std::printf ("  memory allocated by prepareToPlay: %.3f MiB at 48 kHz, %.3f MiB at 192 kHz\n", mib48, mib192);
}
} // namespace bench
