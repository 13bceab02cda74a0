// lamentine-render's presets: --preset, --list-presets, --state with a preset
// file, and --save-state without audio files.

#include "engine/FactoryPresets.h"
#include "presets/UserPresets.h"
#include "processor/PluginProcessor.h"
#include "support/TemporaryDataHome.h"
#include "support/TemporaryFolder.h"

#include "RunRenderer.h"

#include <gtest/gtest.h>

namespace
{
// Each test gets its own temporary data home and temporary folder. Presets written by userPreset
// go into the data home's presets folder, where the spawned renderer looks for them by name.
class RenderPresetsTest : public ::testing::Test
{
protected:
    // Names a path inside the per-test folder without creating it, so a test can check afterwards
    // whether the renderer wrote it.
    juce::File file (const juce::String& name) const { return folder.path().getChildFile (name); }

    /** The values of a state file the renderer wrote. */
    static std::unique_ptr<juce::XmlElement> stateIn (const juce::File& stateFile)
    {
        juce::MemoryBlock data;
        // A missing or unreadable file yields null, which the callers' ASSERT_NE on nullptr turns
        // into a failure instead of a crash.
        if (! stateFile.loadFileAsData (data))
            return {};
        // The file is parsed the way the processor reads a host's saved state. Its attributes are
        // therefore parameter IDs such as Mind, Dry and Voice_1_Rate, not display names.
        return GLOAudioProcessor::readStateElement (data.getData(), (int) data.getSize());
    }

    /** Writes a user preset with these settings into the (temporary) presets folder. */
    juce::File userPreset (const juce::String& name, float mind, float dry)
    {
        // A fresh processor gives a complete state: every parameter keeps its default except the
        // two set here.
        GLOAudioProcessor processor;
        *processor.mindParam = mind;
        *processor.dryParam = dry;
        // The path comes from the preset's name. A failed write is only reported as a failure, and
        // the path is returned anyway.
        const auto target = user_presets::fileFor (user_presets::folder(), name);
        EXPECT_TRUE (
            user_presets::writeAtomically (target, user_presets::textFor (name, *processor.createStateElement())));
        return target;
    }

    TemporaryDataHome dataHome; // inherited by the renderer
    TemporaryFolder folder { "lamentine-render-presets" };
};
} // namespace

TEST_F (RenderPresetsTest, ListsFactoryAndUserPresetsAndSaysWhatItSkipped)
{
    userPreset ("Pocket Hall", 70.0f, -5.0f);
    // A stray file in the presets folder that is not a preset. The listing must name it as skipped
    // and still exit 0.
    ASSERT_TRUE (user_presets::folder().getChildFile ("junk.xml").replaceWithText ("junk"));

    // Each factory preset is listed as two spaces, its name, " - " and its description. A user
    // preset is listed by name alone on its own line.
    const auto run = runRenderer ({ "--list-presets" });
    EXPECT_EQ (run.exitCode, 0);
    for (const auto& preset : factoryPresets)
        EXPECT_TRUE (run.output.contains (juce::String ("  ") + preset.name + " - " + preset.description))
            << preset.name;
    EXPECT_TRUE (run.output.contains ("  Pocket Hall\n")) << run.output;
    // The listing also prints where user presets are kept.
    EXPECT_TRUE (run.output.contains (user_presets::folder().getFullPathName())) << run.output;
    EXPECT_TRUE (run.output.contains ("skipped junk.xml: not a Lamentine preset")) << run.output;
}

// Settings apply in command-line order. Voice 2 Rate, set after the preset, overrides it; Voice 1
// Rate keeps the factory value. Dry, set before the preset, survives because a preset leaves the
// levels alone.
TEST_F (RenderPresetsTest, SaveStateAloneWritesThePresetAndTheSettingsAfterIt)
{
    // A factory preset by name (any case), then --set on top; Dry keeps its value.
    const auto stateFile = file ("hall.state");
    const auto run = runRenderer ({ "--set", "Dry=-9", "--preset", "haunted hall", "--set", "Voice 2 Rate=0.33",
                                    "--save-state", stateFile.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    const auto state = stateIn (stateFile);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getDoubleAttribute ("Mind"), 100.0);
    EXPECT_EQ (state->getIntAttribute ("Voice_Count"), 3);
    // The test takes factoryPresets[5] as the preset that "haunted hall" names; the lookup ignores
    // case.
    EXPECT_NEAR (state->getDoubleAttribute ("Voice_1_Rate"), factoryPresets[5].voices[0].rateHz, 1e-6);
    EXPECT_NEAR (state->getDoubleAttribute ("Voice_2_Rate"), 0.33, 1e-6);
    EXPECT_EQ (state->getDoubleAttribute ("Dry"), -9.0);
}

TEST_F (RenderPresetsTest, UserPresetsByNameOrFileLeaveTheLevelsAloneButAsAStateSetThem)
{
    // The preset stores Dry -12, while the default Dry is -5. Loading it as a preset therefore
    // shows -5 and loading it as a state shows -12.
    const auto preset = userPreset ("Pocket Hall", 70.0f, -12.0f);
    struct Case
    {
        juce::StringArray args;
        double mind, dry;
    };
    const Case cases[] = {
        { { "--preset", "Pocket Hall" }, 70.0, -5.0 },
        { { "--preset", preset.getFullPathName() }, 70.0, -5.0 },
        // As a state, the file is applied whole, levels included.
        { { "--state", preset.getFullPathName() }, 70.0, -12.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.args.joinIntoString (" "));
        // Every case writes to the same out.state, overwriting the previous case's file.
        const auto stateFile = file ("out.state");
        auto args = c.args;
        args.addArray ({ "--save-state", stateFile.getFullPathName() });
        const auto run = runRenderer (args);
        ASSERT_EQ (run.exitCode, 0) << run.output;
        const auto state = stateIn (stateFile);
        ASSERT_NE (state, nullptr);
        EXPECT_EQ (state->getDoubleAttribute ("Mind"), c.mind);
        EXPECT_EQ (state->getDoubleAttribute ("Dry"), c.dry);
    }
}

TEST_F (RenderPresetsTest, BadPresetsGetOneClearLine)
{
    // Well-formed XML that is not a preset, so the refusal must come from the format check and not
    // from the parser.
    ASSERT_TRUE (file ("foreign.xml").replaceWithText ("<svg/>"));
    struct Case
    {
        juce::StringArray args;
        const char* message;
    };
    const Case cases[] = {
        { { "--preset", "No Such Sound", "--save-state", file ("s").getFullPathName() },
          "unknown preset 'No Such Sound'" },
        { { "--preset", file ("foreign.xml").getFullPathName(), "--save-state", file ("s").getFullPathName() },
          "not a Lamentine preset" },
        { { "--preset", file ("missing.xml").getFullPathName(), "--list" }, "missing" },
        { { "--preset" }, "needs a value" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.args.joinIntoString (" "));
        expectRefusal (runRenderer (c.args), c.message);
        // No refused preset may leave a state file behind.
        EXPECT_FALSE (file ("s").exists());
    }
}
