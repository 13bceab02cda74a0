// lamentine-render's batch form: folders kept as folders, every core giving
// the same files as one, refusals that change nothing, and the report.

#include "support/TemporaryFolder.h"

#include "RenderFiles.h"
#include "RunRenderer.h"

using namespace render_files;

namespace
{
class RenderBatchTest : public render_files::InFolderTest
{
protected:
    RenderBatchTest()
        : InFolderTest ("lamentine-render-batch")
    {}

    void SetUp() override
    {
        InFolderTest::SetUp();
        if (HasFatalFailure())
            return;
        // A library as a sound designer has one: formats mixed, sub-folders,
        // and a file that is not audio.
        library().getChildFile ("doors/metal").createDirectory();
        write (library().getChildFile ("hit.wav"), noise (2, 12000, 0.4f, 1), 48000.0, 24);
        write (library().getChildFile ("doors/slam.flac"), noise (1, 9000, 0.4f, 2), 44100.0, 16);
        write (library().getChildFile ("doors/metal/creak.aiff"), noise (2, 7000, 0.4f, 3), 48000.0, 16);
        write (library().getChildFile ("doors/metal/clang.wav"), noise (2, 5000, 0.4f, 4), 96000.0, 32);
        library().getChildFile ("doors/notes.txt").replaceWithText ("recorded in the stairwell");
    }

    juce::File library() const { return folder.path().getChildFile ("library"); }
};
} // namespace

TEST_F (RenderBatchTest, RendersATreeTheSameOnOneCoreAsOnTwo)
{
    for (const auto* jobs : { "1", "2" })
    {
        const auto run = runRenderer ({ "--set", "Mind=60", "--jobs", jobs, "--format", "flac", "--output-dir",
                                        path (juce::String ("out") + jobs), library().getFullPathName() });
        EXPECT_EQ (run.exitCode, 0) << run.output;
        EXPECT_TRUE (run.output.contains ("skipped ")) << run.output;
        EXPECT_TRUE (run.output.contains ("notes.txt")) << run.output;
        EXPECT_TRUE (run.output.contains ("5 files: 4 rendered, 1 skipped, 0 failed")) << run.output;
        EXPECT_TRUE (run.output.contains ("peak ")) << run.output;
    }

    const auto one = snapshot (file ("out1")), two = snapshot (file ("out2"));
    const juce::StringArray expected {
        "hit.flac", "doors", "doors/slam.flac", "doors/metal", "doors/metal/creak.flac", "doors/metal/clang.flac"
    };
    EXPECT_EQ (one.size(), (size_t) expected.size());
    for (const auto& name : expected)
        EXPECT_EQ (one.count (name), 1u) << name;
    EXPECT_TRUE (one == two);

    // Each is what the two-file form makes of the same input.
    ASSERT_EQ (runRenderer ({ "--set", "Mind=60", library().getChildFile ("doors/slam.flac").getFullPathName(),
                              path ("single.flac") })
                   .exitCode,
               0);
    EXPECT_TRUE (snapshot (folder.path()).at ("single.flac") == one.at ("doors/slam.flac"));
}

TEST_F (RenderBatchTest, RefusalsLeaveEverythingAsItWas)
{
    const auto sources = library().getChildFile ("doors/metal");
    ASSERT_EQ (runRenderer ({ "--output-dir", path ("out"), sources.getFullPathName() }).exitCode, 0);
    const auto before = snapshot (folder.path());

    struct Case
    {
        juce::StringArray args;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        // The outputs exist: kept, and listed.
        { { "--output-dir", path ("out"), sources.getFullPathName() }, 0, "--overwrite replaces it" },
        // Into its own folder, as its own format: the output is the input.
        { { "--overwrite", "--output-dir", sources.getFullPathName(),
            sources.getChildFile ("clang.wav").getFullPathName() },
          1,
          "is this input itself" },
        // Two inputs onto one output name.
        { { "--output-dir", path ("elsewhere"), sources.getChildFile ("clang.wav").getFullPathName(),
            library().getChildFile ("doors/metal/../metal/clang.wav").getFullPathName() },
          1,
          "another input already renders to" },
        // A file the user named that cannot be read fails the run; the others still render.
        { { "--output-dir", path ("out"), library().getChildFile ("doors/notes.txt").getFullPathName() },
          1,
          "is not an audio file" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.args.joinIntoString (" "));
        const auto run = runRenderer (c.args);
        EXPECT_EQ (run.exitCode, c.exitCode) << run.output;
        EXPECT_TRUE (run.output.contains (c.message)) << run.output;
        file ("elsewhere").deleteRecursively();
        EXPECT_TRUE (snapshot (folder.path()) == before);
    }

    // --overwrite replaces outputs that are not inputs.
    const auto replaced =
        runRenderer ({ "--overwrite", "--set", "Mind=90", "--output-dir", path ("out"), sources.getFullPathName() });
    EXPECT_EQ (replaced.exitCode, 0) << replaced.output;
    EXPECT_FALSE (snapshot (folder.path()) == before);
}

TEST_F (RenderBatchTest, AFailedFileDoesNotStopTheOthers)
{
    const auto run = runRenderer (
        { "--output-dir", path ("out"), path ("missing.wav"), library().getChildFile ("hit.wav").getFullPathName() });
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_TRUE (run.output.contains ("no such file")) << run.output;
    EXPECT_TRUE (run.output.contains ("2 files: 1 rendered, 0 skipped, 1 failed")) << run.output;
    EXPECT_TRUE (file ("out/hit.wav").existsAsFile());
}

TEST_F (RenderBatchTest, WorkersMakeTheSameNewFoldersWithoutFailingEachOther)
{
    // Sixteen short files, each in a folder of its own under one new folder:
    // the workers create the shared parent at about the same moment.
    const auto tree = folder.path().getChildFile ("tree");
    for (int i = 0; i < 16; ++i)
    {
        const auto take = tree.getChildFile ("session/take" + juce::String (i) + "/take.wav");
        take.getParentDirectory().createDirectory();
        write (take, noise (1, 200, 0.4f, (unsigned) i), 48000.0, 16);
    }
    for (int round = 0; round < 4; ++round)
    {
        const auto out = path ("out" + juce::String (round));
        const auto run = runRenderer ({ "--tail", "0", "--jobs", "4", "--output-dir", out, tree.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.output;
        EXPECT_TRUE (run.output.contains ("16 files: 16 rendered, 0 skipped, 0 failed")) << run.output;
    }
}
