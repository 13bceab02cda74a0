// Benchmark entry point. Runs the Google Benchmark cases (each on its own),
// then the figures that only make sense side by side: our cost over the JUCE
// peer chain's as the median of alternated rounds, the worst block of a long
// render and the memory of a prepared instance (Rounds.cpp).
//
//     lamentine-bench [--rounds=N] [--render-seconds=S] [--summary-only] [--baseline-vectors]
//                     [Google Benchmark flags]

#include "Rounds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main (int argc, char** argv)
{
    // Our own flags first; the rest goes to Google Benchmark.
    bench::RoundsOptions options;
    bool summaryOnly = false;
    std::vector<char*> rest { argv[0] };
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg.rfind ("--rounds=", 0) == 0)
            options.rounds = std::max (1, std::atoi (arg.c_str() + 9));
        else if (arg.rfind ("--render-seconds=", 0) == 0)
            options.renderSeconds = std::max (1.0, std::atof (arg.c_str() + 17));
        else if (arg == "--summary-only")
            summaryOnly = true;
        else if (arg == "--baseline-vectors")
            options.baselineVectors = true;
        else
            rest.push_back (argv[i]);
    }

    if (! summaryOnly)
    {
        int restCount = (int) rest.size();
        benchmark::Initialize (&restCount, rest.data());
        if (benchmark::ReportUnrecognizedArguments (restCount, rest.data()))
            return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        std::printf ("\n");
    }

    bench::runRoundsAndPrintSummary (options);
    return 0;
}
