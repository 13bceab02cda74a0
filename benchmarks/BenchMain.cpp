// Benchmark entry point: runs every benchmark, then prints the figures that
// only make sense side by side (our cost over the JUCE peer chain's).

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

std::atomic<bool> AllocationCounter::counting { false };
std::atomic<std::size_t> AllocationCounter::bytes { 0 };

void* operator new (std::size_t size)
{
    if (AllocationCounter::counting.load (std::memory_order_relaxed))
        AllocationCounter::bytes += size;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }

namespace
{
/** Prints as usual and remembers each benchmark's time per iteration. */
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.run_name.function_name] = run.real_accumulated_time / (double) run.iterations;
    }

    std::map<std::string, double> seconds;
};
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();

    auto ratio = [&] (const char* ours, const char* peer)
    {
        const auto a = reporter.seconds.find (ours), b = reporter.seconds.find (peer);
        if (a != reporter.seconds.end() && b != reporter.seconds.end() && b->second > 0)
            std::printf ("%-28s %.2fx the JUCE chorus + reverb\n", ours, a->second / b->second);
    };

    std::printf ("\n");
    ratio ("Lamentine/default", "JucePeer/chorus+reverb");
    ratio ("Lamentine/everything_on", "JucePeer/chorus+reverb");
    ratio ("Lamentine/silence_after_burst", "Lamentine/noise_same_length");
    return 0;
}
