#pragma once

// Runs the built lamentine-render as a user would, and keeps what it printed.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

struct RenderRun
{
    int exitCode;
    juce::String output;
};

inline RenderRun runRenderer (juce::StringArray args)
{
    args.insert (0, LAMENTINE_RENDER_PATH);
    juce::ChildProcess child;
    if (! child.start (args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return { -1, "could not start " LAMENTINE_RENDER_PATH };
    const auto output = child.readAllProcessOutput();
    child.waitForProcessToFinish (60000);
    return { (int) child.getExitCode(), output };
}

/** A refused command: a non-zero exit, and one line that names the reason. */
inline void expectRefusal (const RenderRun& run, const juce::String& reason)
{
    EXPECT_NE (run.exitCode, 0);
    EXPECT_TRUE (run.output.contains (reason)) << run.output;
    EXPECT_EQ (juce::StringArray::fromLines (run.output.trim()).size(), 1) << run.output;
}
