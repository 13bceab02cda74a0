// Renders blocks of noise through a prepared processor for callgrind to count
// instructions in. Only processBlock is collected: the driver switches
// collection on right before each call and off right after, so set-up, input
// copies and JUCE start-up never reach the count.
//
//     valgrind --tool=callgrind --collect-atstart=no lamentine-callgrind-driver [everything|default] [blocks]
//         [baseline|widest] [noise|tail|silence] [seconds]
//
// "baseline" keeps the DSP on the baseline vector instructions (no AVX2).
// The input is noise throughout, or silence after a 0.1 s burst of it:
// counted from 1 s on ("tail": the reverb still rings) or from 40 s on
// ("silence": long after the tail has died away), or from `seconds` on.
//
// benchmarks/callgrind.sh runs this and turns the count into instructions per
// stereo sample.

#include "BenchSetup.h"

#include "dsp/Kernels.h"

#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main (int argc, char** argv)
{
    const bool everythingOn = argc < 2 || std::strcmp (argv[1], "default") != 0;
    const int blocks = argc >= 3 ? std::max (1, std::atoi (argv[2])) : 200;
    const bool baseline = argc >= 4 && std::strcmp (argv[3], "baseline") == 0;
    const char* input = argc >= 5 ? argv[4] : "noise";
    const bool silent = std::strcmp (input, "noise") != 0;
    const double countFromSeconds =
        argc >= 6 ? std::atof (argv[5]) : (std::strcmp (input, "silence") == 0 ? 40.0 : 1.0);
    kernels::AllowAvx2 (! baseline);

    juce::ScopedJuceInitialiser_GUI juceRuntime;
    auto processor = bench::makeProcessor (everythingOn);
    bench::NoiseSource source;
    juce::AudioBuffer<float> block (2, bench::blockSize);
    juce::MidiBuffer midi;

    // Past the first glides (output gain, voice fades), as in a running session;
    // for silence, a burst of noise and then silence up to the counted blocks.
    const int burstBlocks = static_cast<int> (0.1 * bench::sampleRate) / bench::blockSize;
    const int warmUpBlocks = silent ? static_cast<int> (countFromSeconds * bench::sampleRate) / bench::blockSize : 50;
    const auto fillBlock = [&] (int index) {
        if (silent && index >= burstBlocks)
            block.clear();
        else
            source.fill (block);
    };
    for (int i = 0; i < warmUpBlocks; ++i)
    {
        fillBlock (i);
        processor->processBlock (block, midi);
    }

    float check = 0.0f;
    for (int i = 0; i < blocks; ++i)
    {
        fillBlock (warmUpBlocks + i);
        CALLGRIND_TOGGLE_COLLECT;
        processor->processBlock (block, midi);
        CALLGRIND_TOGGLE_COLLECT;
        check += block.getSample (0, 0);
    }

    std::printf ("%s%s, %s: %d blocks of %d stereo samples (check %g)\n", everythingOn ? "everything" : "default",
                 baseline ? ", baseline vectors" : "", input, blocks, bench::blockSize, (double) check);
    return 0;
}
