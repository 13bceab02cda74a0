#pragma once

// Figures that only make sense side by side or over a long render: our cost
// over the JUCE peer chain's in alternated rounds, the slowest block of a long
// render, and the memory a prepared instance holds.

namespace bench
{
struct RoundsOptions
{
    int rounds = 15;              // alternated rounds; the median ratio is reported
    double secondsPerTurn = 0.03; // CPU time each contender gets per round, roughly
    double renderSeconds = 60.0;  // audio rendered for the worst-block figure
    bool baselineVectors = false; // keep our DSP off AVX2
};

/** Runs everything and prints the summary table. */
void runRoundsAndPrintSummary (const RoundsOptions& options);
} // namespace bench
