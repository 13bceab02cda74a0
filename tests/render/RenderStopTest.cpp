// lamentine-render stopped by Ctrl-C or SIGTERM part-way through a render,
// and --tail auto: how a render ends.

#include "support/TemporaryFolder.h"

#include "RenderFiles.h"
#include "RunRenderer.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

using namespace render_files;

extern char** environ;

namespace
{
class RenderStopTest : public render_files::InFolderTest
{
protected:
    RenderStopTest()
        : InFolderTest ("lamentine-render-stop")
    {}

    int temporaryFiles() const { return folder.path().findChildFiles (juce::File::findFiles, true, "*_temp*").size(); }

    /** Starts the renderer as a direct child (a shell's background job would
        ignore SIGINT), waits until its temporary output exists, sends
        `signal` and returns the exit status. */
    int renderAndStop (const juce::StringArray& args, int signal)
    {
        std::vector<std::string> strings { LAMENTINE_RENDER_PATH };
        for (const auto& a : args)
            strings.push_back (a.toStdString());
        std::vector<char*> argv;
        for (auto& s : strings)
            argv.push_back (s.data());
        argv.push_back (nullptr);

        pid_t child = 0;
        EXPECT_EQ (posix_spawn (&child, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        for (int waited = 0; temporaryFiles() == 0 && waited < 2000; ++waited)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        EXPECT_GT (temporaryFiles(), 0) << "the render never started writing";
        kill (child, signal);
        int status = 0;
        waitpid (child, &status, 0);
        return WIFEXITED (status) ? WEXITSTATUS (status) : -WTERMSIG (status);
    }
};
} // namespace

TEST_F (RenderStopTest, AStopRemovesTheTemporaryFilesAndSaysWhichSignal)
{
    write (file ("in.wav"), noise (2, 4800), 48000.0, 16);
    ASSERT_TRUE (file ("kept.wav").replaceWithText ("an earlier output"));
    struct Case
    {
        juce::StringArray args;
        int signal, exitCode;
    };
    // An hour of tail: far longer than the test waits.
    const Case cases[] = {
        { { "--tail", "3600", path ("in.wav"), path ("kept.wav") }, SIGINT, 130 },
        { { "--tail", "3600", path ("in.wav"), path ("new.flac") }, SIGTERM, 143 },
        { { "--tail", "3600", "--jobs", "2", "--output-dir", path ("batch"), path ("in.wav") }, SIGINT, 130 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.args.joinIntoString (" "));
        EXPECT_EQ (renderAndStop (c.args, c.signal), c.exitCode);
        EXPECT_EQ (temporaryFiles(), 0);
        EXPECT_EQ (file ("kept.wav").loadFileAsString(), "an earlier output");
        EXPECT_FALSE (file ("new.flac").exists());
        EXPECT_FALSE (file ("batch/in.wav").exists());
    }
}

TEST_F (RenderStopTest, AutomaticTailEndsWhenTheSoundHasDiedAwayAndNoSooner)
{
    const auto burst = noise (2, 4800);
    write (file ("in.wav"), burst, 48000.0, 32);
    struct Case
    {
        const char* mind;
        double longestSeconds; // the automatic end must come before this
    };
    // Mind 0: no reverb, the chorus alone rings briefly; Mind 100: the longest decay.
    for (const auto& c : { Case { "0", 0.3 }, Case { "100", 3.0 } })
    {
        SCOPED_TRACE (c.mind);
        ASSERT_EQ (
            runRenderer ({ "--set", juce::String ("Mind=") + c.mind, path ("in.wav"), path ("full.wav") }).exitCode, 0);
        ASSERT_EQ (runRenderer ({ "--set", juce::String ("Mind=") + c.mind, "--tail", "auto", path ("in.wav"),
                                  path ("auto.wav") })
                       .exitCode,
                   0);
        const auto full = read (file ("full.wav")).samples;
        const auto automatic = read (file ("auto.wav")).samples;
        ASSERT_LE (automatic.getNumSamples(), full.getNumSamples());
        EXPECT_LT (automatic.getNumSamples(), 4800 + (int) (c.longestSeconds * 48000));

        // The same audio up to its end, and nothing audible cut after it.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < automatic.getNumSamples(); ++i)
                ASSERT_EQ (automatic.getSample (ch, i), full.getSample (ch, i)) << i;
        const int rest = full.getNumSamples() - automatic.getNumSamples();
        if (rest > 0)
            EXPECT_LT (full.getMagnitude (automatic.getNumSamples(), rest), 3.2e-5f) << "-90 dBFS";
    }

    // With the plug-in bypassed there is nothing to ring out.
    ASSERT_EQ (runRenderer ({ "--bypass", path ("in.wav"), path ("bypassed.wav") }).exitCode, 0);
    EXPECT_EQ (read (file ("bypassed.wav")).samples.getNumSamples(), 4800);
}
