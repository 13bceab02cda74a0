// lamentine-render's --set as people write it: units, any case, shape names,
// clamping with a warning, --strict, and --list --json.

#include "support/TemporaryFolder.h"

#include "RunRenderer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
/** The parameters as --list --json prints them after the given --set. */
nlohmann::json listedAfter (const juce::StringArray& settings, RenderRun& run)
{
    // Each setting becomes its own "--set" pair, followed by "--list --json". For example
    // {"Mind=50"} becomes --set Mind=50 --list --json.
    juce::StringArray args;
    for (const auto& setting : settings)
        args.addArray ({ "--set", setting });
    args.addArray ({ "--list", "--json" });
    run = runRenderer (args);
    try
    {
        // Warning lines can come before the JSON, for instance after a clamped value, so parsing
        // starts at the first '['.
        return nlohmann::json::parse (run.output.fromFirstOccurrenceOf ("[", true, false).toStdString());
    }
    catch (const std::exception&)
    {
        // Unparsable output gives an empty json value. Its size of 0 then fails the callers' size
        // check instead of throwing.
        return {};
    }
}

// Looks entries up by display name. A missing name records a failure and returns 0, so the
// remaining cases still run.
double valueOf (const nlohmann::json& list, const std::string& name)
{
    for (const auto& entry : list)
        if (entry.at ("name") == name)
            return entry.at ("value").get<double>();
    ADD_FAILURE() << "no parameter " << name;
    return 0;
}
} // namespace

// Units are accepted with or without a space and in any case. Names are accepted in any case and
// with underscores for spaces. Shapes are given by name or as a plain number.
TEST (RenderSettingsTest, AcceptsTheFormsPeopleWrite)
{
    struct Case
    {
        const char* setting;
        const char* name;
        double value;
    };
    const Case cases[] = {
        { "Mind=50%", "Mind", 50 },
        { "Mind=50 %", "Mind", 50 },
        { "mind=50", "Mind", 50 },
        { "Dry=-6dB", "Dry", -6 },
        { "Dry=-6 dB", "Dry", -6 },
        { "WET=-3db", "Wet", -3 },
        { "Voice 1 Rate=0.5Hz", "Voice 1 Rate", 0.5 },
        { "voice 1 rate=0.25 hz", "Voice 1 Rate", 0.25 },
        { "Voice 1 Phase=90\xc2\xb0", "Voice 1 Phase", 90 },
        { "Voice 1 Phase=45 deg", "Voice 1 Phase", 45 },
        { "Voice_2_Depth=20 %", "Voice 2 Depth", 20 },
        { "Voice 2 Shape=SQUARE", "Voice 2 Shape", 2 },
        { "voice 2 shape=ramp down", "Voice 2 Shape", 1 },
        { "Voice 3 Shape=Ramp_Up", "Voice 3 Shape", 3 },
        { "Voice 3 Shape=1.5", "Voice 3 Shape", 1.5 },
        { "VOICE COUNT=3", "Voice Count", 3 },
        { "Voice Count=2 voices", "Voice Count", 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.setting);
        RenderRun run;
        // fromUTF8 keeps the non-ASCII unit symbol intact on its way to the renderer.
        const auto list = listedAfter ({ juce::String::fromUTF8 (c.setting) }, run);
        ASSERT_EQ (run.exitCode, 0) << run.output;
        // All sixteen parameters are listed whatever was set.
        ASSERT_EQ (list.size(), 16u) << run.output;
        EXPECT_NEAR (valueOf (list, c.name), c.value, 1e-5);
        // A value that is in range prints no warning at all.
        EXPECT_FALSE (run.output.contains ("warning")) << run.output;
    }
}

TEST (RenderSettingsTest, RefusesAWrongUnitOrShape)
{
    struct Case
    {
        const char* setting;
        const char* message;
    };
    const Case cases[] = {
        { "Mind=5dB", "cannot read '5dB' as a value for 'Mind' (a number in %)" },
        { "Voice 1 Shape=TRIANGLE", "SINE, RAMP DOWN, SQUARE or RAMP UP" },
        { "Dry=loud", "cannot read 'loud'" },
        { "Voice 4 Rate=1", "unknown parameter 'Voice 4 Rate'" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.setting);
        const auto run = runRenderer ({ "--set", c.setting, "--list" });
        // Exit code 2 marks a refused setting. The message names the text it could not read and,
        // where it applies, the unit or shapes that were expected.
        EXPECT_EQ (run.exitCode, 2);
        EXPECT_TRUE (run.output.contains (c.message)) << run.output;
    }
}

TEST (RenderSettingsTest, OutOfRangeIsClampedWithAWarningOrRefusedWhenStrict)
{
    struct Case
    {
        const char* setting;
        const char* name;
        double used;
        const char* warning;
    };
    const Case cases[] = {
        { "Mind=150%", "Mind", 100, "'Mind=150%' is outside 0 .. 100 %; using 100" },
        { "Dry=-40 dB", "Dry", -18, "using -18" },
        { "Voice 1 Rate=5Hz", "Voice 1 Rate", 1, "using 1" },
        { "Voice Count=7", "Voice Count", 3, "using 3" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.setting);
        RenderRun run;
        const auto list = listedAfter ({ c.setting }, run);
        // A clamped value is not an error: the run exits 0 and the list shows the clamped value.
        EXPECT_EQ (run.exitCode, 0);
        EXPECT_TRUE (run.output.contains ("warning: ") && run.output.contains (c.warning)) << run.output;
        EXPECT_NEAR (valueOf (list, c.name), c.used, 1e-5);

        const auto strict = runRenderer ({ "--strict", "--set", c.setting, "--list" });
        EXPECT_EQ (strict.exitCode, 2);
        EXPECT_TRUE (strict.output.contains ("(--strict)")) << strict.output;
        // Voice 3 Shape is the last listed parameter. Its absence shows that nothing was listed
        // after the refusal.
        EXPECT_FALSE (strict.output.contains ("Voice 3 Shape")) << "nothing listed after the error";
    }

    // The range's ends themselves are inside, in the parameter's own precision.
    const auto edge =
        runRenderer ({ "--strict", "--set", "Voice 1 Phase=359.9", "--set", "Voice 1 Rate=0.01", "--list" });
    // Both values are accepted even under --strict, so neither one counts as out of range.
    EXPECT_EQ (edge.exitCode, 0) << edge.output;
}

TEST (RenderSettingsTest, ListsTheParametersAsJson)
{
    RenderRun run;
    // With no settings, every entry shows its default.
    const auto list = listedAfter ({}, run);
    ASSERT_EQ (run.exitCode, 0);
    ASSERT_EQ (list.size(), 16u);
    EXPECT_EQ (list[0].at ("name"), "Dry");
    EXPECT_EQ (list[0].at ("unit"), "dB");
    EXPECT_DOUBLE_EQ (list[0].at ("minimum").get<double>(), -18.0);
    EXPECT_DOUBLE_EQ (list[0].at ("default").get<double>(), -5.0);
    // Entries come in the same order as plain --list. Entry 3 is the integer parameter whose text
    // line mentions voices, and entry 7 is a shape parameter.
    EXPECT_EQ (list[3].at ("kind"), "integer");
    EXPECT_EQ (list[7].at ("kind"), "shape");
    // A shape entry carries the four shape names and the current one as its text.
    EXPECT_EQ (list[7].at ("shapes").size(), 4u);
    EXPECT_EQ (list[7].at ("text"), "SINE");
}
