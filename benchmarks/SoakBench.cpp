// One hour of audio through one processor at the heaviest settings (three
// voices at full depth, the longest reverb, stereo), as a session left playing
// would: each minute 45 s of noise and 15 s of silence for the reverb to ring
// out into. Every five minutes of audio it reports the time per block (median
// and mean), the resident memory and the heap in use, and at the end whether
// they stayed flat. Exit status 0 when flat, 1 when not.
//
//   lamentine-soak [--minutes N] [--rate HZ] [--block SAMPLES]

#include "HostSimulation.h"
#include "MemoryUse.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace
{
struct Options
{
    double minutes = 60.0;
    double rate = 48000.0;
    int block = 512;
};

Options parse (int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp (argv[i], "--minutes") == 0)
            options.minutes = std::atof (argv[i + 1]);
        else if (std::strcmp (argv[i], "--rate") == 0)
            options.rate = std::atof (argv[i + 1]);
        else if (std::strcmp (argv[i], "--block") == 0)
            options.block = std::max (1, std::atoi (argv[i + 1]));
    }
    return options;
}

struct Segment
{
    double medianMicros = 0.0, meanMicros = 0.0, maxMicros = 0.0;
    size_t resident = 0, heap = 0;
};
} // namespace

int main (int argc, char** argv)
{
    const auto options = parse (argc, argv);
    juce::ScopedJuceInitialiser_GUI juceRuntime;

    GLOAudioProcessor processor;
    if (! robustness::prepare (processor, 2, options.rate, options.block))
        return 2;
    robustness::everythingOn (processor);

    // One second of noise, replayed; the input is made before the clock runs.
    const int rate = (int) options.rate;
    juce::AudioBuffer<float> noise (2, rate);
    std::mt19937 random (77u);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < rate; ++i)
            noise.setSample (c, i, uniform (random));

    const long blocksPerMinute = (long) std::llround (60.0 * options.rate / options.block);
    const long blocksPerSegment = 5 * blocksPerMinute;
    const long totalBlocks = (long) std::llround (options.minutes * (double) blocksPerMinute);
    const long noiseBlocksPerMinute = blocksPerMinute * 3 / 4;

    juce::AudioBuffer<float> block (2, options.block);
    juce::MidiBuffer midi;
    std::vector<double> times;
    times.reserve ((size_t) blocksPerSegment);
    std::vector<Segment> segments;
    segments.reserve ((size_t) (totalBlocks / blocksPerSegment + 2)); // its own growth is not the processor's
    long badBlocks = 0;
    long position = 0;

    std::printf ("soak: %.0f min at %.0f Hz in blocks of %d, stereo, 3 voices, Mind 100\n", options.minutes,
                 options.rate, options.block);
    std::printf ("%8s %12s %12s %12s %12s %14s\n", "minutes", "median us", "mean us", "max us", "resident MB",
                 "heap bytes");

    for (long n = 0; n < totalBlocks; ++n)
    {
        if (n % blocksPerMinute < noiseBlocksPerMinute)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < options.block; ++i)
                    block.setSample (c, i, noise.getSample (c, (int) ((position + i) % rate)));
        }
        else
        {
            block.clear();
        }
        position = (position + options.block) % rate;

        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (block, midi);
        const auto end = std::chrono::steady_clock::now();
        times.push_back (std::chrono::duration<double, std::micro> (end - start).count());

        for (int c = 0; c < 2; ++c)
        {
            const float* samples = block.getReadPointer (c);
            for (int i = 0; i < options.block; ++i)
                if (! std::isfinite (samples[i]) || std::fpclassify (samples[i]) == FP_SUBNORMAL)
                {
                    ++badBlocks;
                    break;
                }
        }

        if ((n + 1) % blocksPerSegment == 0 || n + 1 == totalBlocks)
        {
            Segment segment;
            double sum = 0.0;
            for (double t : times)
            {
                sum += t;
                segment.maxMicros = std::max (segment.maxMicros, t);
            }
            segment.meanMicros = sum / (double) times.size();
            std::nth_element (times.begin(), times.begin() + (long) times.size() / 2, times.end());
            segment.medianMicros = times[times.size() / 2];
            segment.resident = memory_use::residentBytes();
            segment.heap = memory_use::heapInUse();
            segments.push_back (segment);
            times.clear();

            std::printf ("%8.1f %12.2f %12.2f %12.1f %12.1f %14zu\n", (double) (n + 1) / (double) blocksPerMinute,
                         segment.medianMicros, segment.meanMicros, segment.maxMicros,
                         (double) segment.resident / 1048576.0, segment.heap);
            std::fflush (stdout);
        }
    }

    if (segments.empty())
        return 0;

    // Flat: after the first segment resident memory grows by less than a
    // megabyte and the heap by less than a page (no allocation per block or
    // per minute could stay under that for an hour), and the typical block
    // costs no more at the end than at the start (a quarter's margin for a
    // shared machine).
    const auto& first = segments.front();
    size_t residentGrowth = 0, heapGrowth = 0;
    for (const auto& s : segments)
    {
        residentGrowth = std::max (residentGrowth, s.resident > first.resident ? s.resident - first.resident : 0);
        heapGrowth = std::max (heapGrowth, s.heap > first.heap ? s.heap - first.heap : 0);
    }
    const double timeRatio = segments.back().medianMicros / first.medianMicros;

    const bool memoryFlat = residentGrowth <= 1024 * 1024 && heapGrowth <= 4096;
    const bool timeFlat = timeRatio <= 1.25;
    std::printf ("memory %s (resident +%zu bytes, heap +%zu bytes); time per block %s (last/first median %.3f); "
                 "%ld blocks with non-finite or subnormal output\n",
                 memoryFlat ? "flat" : "GROWS", residentGrowth, heapGrowth, timeFlat ? "flat" : "GROWS", timeRatio,
                 badBlocks);

    return memoryFlat && timeFlat && badBlocks == 0 ? 0 : 1;
}
