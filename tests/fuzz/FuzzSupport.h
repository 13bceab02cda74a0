#pragma once

// What every fuzz program shares: JUCE's runtime, a private home and temporary
// folder, and the way a broken invariant is reported.

#include "support/TemporaryFolder.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace fuzz
{
/** JUCE's runtime for the whole process: the processor, the editor and JUCE's
    file classes expect it. Never destroyed: libFuzzer ends the process with
    exit(), and tearing JUCE down behind its back helps nobody. */
inline void startJuceRuntime()
{
    static auto* runtime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (runtime);
}

/** Makes `folder` the user's home, so what a program writes there (the
    preferences file) never reaches the real user's files. */
inline void useAsHome (const juce::File& folder) { ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1); }

/** Makes `file` hold exactly `size` bytes, none included: JUCE's own
    replaceWithData deletes a file it is given nothing for. */
inline bool writeFile (const juce::File& file, const void* data, size_t size)
{
    std::ofstream out (file.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
    out.write (static_cast<const char*> (data), (std::streamsize) size);
    out.close();
    return out.good();
}

/** A broken invariant: say which, then abort, which libFuzzer reports as a
    crash and keeps the input. */
[[noreturn]] inline void fail (const char* condition, const char* file, int line, const std::string& detail)
{
    std::fprintf (stderr, "\n==== invariant broken at %s:%d: %s\n%s\n", file, line, condition, detail.c_str());
    std::fflush (stderr);
    std::abort();
}
} // namespace fuzz

#define FUZZ_CHECK(condition, detail)                                                                                  \
    do                                                                                                                 \
    {                                                                                                                  \
        if (! (condition))                                                                                             \
            ::fuzz::fail (#condition, __FILE__, __LINE__, (detail));                                                   \
    } while (false)
