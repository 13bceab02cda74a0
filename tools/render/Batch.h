#pragma once

#include "RenderJob.h"

/** The batch form: every input file, and every file under every input
    folder, rendered into the output folder on `--jobs` threads, one line per
    file on stderr and a summary. Returns the exit code: 0 when nothing
    failed (skipped files do not count), 1 when something did, 128 + the
    signal when stopped. */
int runBatch (const RenderSetup& setup);

/** Whether two paths lead to one existing file (through links too). */
bool isSameFile (const juce::File& a, const juce::File& b);
