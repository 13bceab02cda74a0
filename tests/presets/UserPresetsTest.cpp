// User presets as files: where they live, what they hold, and what happens
// to files that are not presets.

#include "processor/ProcessorFixture.h"

#include "engine/FactoryPresets.h"
#include "presets/UserPresets.h"
#include "processor/StateText.h"
#include "support/TemporaryDataHome.h"

namespace
{
// Wraps attributes in the shape of a preset file: an XML declaration and one self-closing
// Moist_XML element.
juce::String presetText (const juce::String& attributes)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Moist_XML " + attributes + "/>\n";
}
} // namespace

// Adds a temporary data home to ProcessorFixture's processor; folder is fixed once in SetUp and
// used by every test.
class UserPresetsTest : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        ProcessorFixture::SetUp();
        // Taken after the base setup, while dataHome is in place, so folder matches
        // dataHome.presets().
        folder = user_presets::folder();
    }

    /** Saves the processor's sound as the window does. */
    juce::File save (const juce::String& name)
    {
        // fileFor maps the name to a path inside folder, and textFor wraps the processor's state
        // element together with the name; a failed write is recorded but does not stop the test.
        const auto file = user_presets::fileFor (folder, name);
        EXPECT_TRUE (
            user_presets::writeAtomically (file, user_presets::textFor (name, *processor->createStateElement())));
        return file;
    }

    TemporaryDataHome dataHome;
    juce::File folder;
};

TEST_F (UserPresetsTest, LiveInTheDataHomeUnderTheCompanyAndProduct)
{
    EXPECT_EQ (folder, dataHome.presets());

    // A relative XDG_DATA_HOME is to be ignored (XDG base directories).
    ::setenv ("XDG_DATA_HOME", "relative/data", 1);
    // A relative XDG_DATA_HOME gives the same folder under the home's .local/share as having none
    // set.
    EXPECT_EQ (user_presets::folder(), juce::File ("~/.local/share/Gloamery/Lamentine/Presets"));
    ::unsetenv ("XDG_DATA_HOME");
    EXPECT_EQ (user_presets::folder(), juce::File ("~/.local/share/Gloamery/Lamentine/Presets"));
}

TEST_F (UserPresetsTest, SaveListAndLoadGiveBackTheSoundButNotTheLevels)
{
    processor->setCurrentProgram (9);
    set (processor->mindParam, 42.17f);
    set (processor->shapeParams[1], 1.2345f);
    const auto saved = valuesOf (*processor);
    const auto file = save ("My Swirl");
    EXPECT_EQ (file.getFileName(), "My Swirl.xml");

    // Readable XML: the name and one attribute per parameter.
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.contains ("Preset_Name=\"My Swirl\"")) << text;
    // 42.17f is stored as 42.16999..., so the file holds the float's own decimal digits, not the
    // typed value.
    EXPECT_TRUE (text.contains ("Mind=\"42.16999")) << text;

    const auto listing = user_presets::list (folder);
    ASSERT_EQ (listing.presets.size(), 1u);
    EXPECT_TRUE (listing.problems.isEmpty());
    EXPECT_EQ (listing.presets[0].preset.name, "My Swirl");
    EXPECT_EQ (listing.presets[0].file, file);

    // A fresh processor with its own Dry and Wet shows that applying the preset keeps those two
    // levels and takes every other value from the file.
    GLOAudioProcessor other;
    set (other.dryParam, -12.0f);
    set (other.wetParam, 1.5f);
    other.applyPresetValues (listing.presets[0].preset.values);
    auto expected = saved;
    expected[parameter_index::dry] = -12.0f;
    expected[parameter_index::wet] = 1.5f;
    EXPECT_EQ (valuesOf (other), expected);
}

TEST_F (UserPresetsTest, AreListedByNameAndTakeTheFileNameWhenTheyHaveNone)
{
    save ("beta");
    save ("Alpha");
    // Written by hand with no Preset_Name, one value far out of range and one that is not a
    // number.
    ASSERT_TRUE (folder.getChildFile ("Hand Made.xml")
                     .replaceWithText (presetText ("Mind=\"77\" Voice_1_Rate=\"5e77\" Voice_2_Depth=\"-inf\"")));

    const auto listing = user_presets::list (folder);
    ASSERT_EQ (listing.presets.size(), 3u);
    // The order ignores letter case: a byte-wise sort would put Hand Made before beta.
    EXPECT_EQ (listing.presets[0].preset.name, "Alpha");
    EXPECT_EQ (listing.presets[1].preset.name, "beta");
    EXPECT_EQ (listing.presets[2].preset.name, "Hand Made");
    // A value left out is the parameter's default, as in a saved state.
    EXPECT_EQ (listing.presets[2].preset.values[parameter_index::mind], 77.0f);
    EXPECT_EQ (listing.presets[2].preset.values[parameter_index::Rate (1)], 0.5f);
    // Out of range into it, not a number at all the default.
    EXPECT_EQ (listing.presets[2].preset.values[parameter_index::Rate (0)], 1.0f);
    EXPECT_EQ (listing.presets[2].preset.values[parameter_index::Depth (1)], 15.0f);
}

TEST_F (UserPresetsTest, ValuesAreReadAsTheirLeadingNumberIntoTheirRange)
{
    struct Case
    {
        const char* attribute;
        const char* text;
        int index;
        float value;
    };
    const Case cases[] = {
        { "Mind", "  +55", parameter_index::mind, 55.0f },
        { "Mind", "62,5", parameter_index::mind, 62.0f }, // a decimal comma ends the number
        { "Mind", "12.5 percent", parameter_index::mind, 12.5f },
        { "Mind", "abc", parameter_index::mind, 0.0f },   // not a number: the default
        { "Mind", "1e400", parameter_index::mind, 0.0f }, // beyond a double: the default
        { "Mind", "4e0000000041000000000000", parameter_index::mind, 0.0f },
        { "Mind", "-3", parameter_index::mind, 0.0f },               // into the range
        { "Voice_Count", "2.7", parameter_index::voiceCount, 2.0f }, // the whole part
        { "Voice_Count", "7", parameter_index::voiceCount, 3.0f },
        { "Voice_1_Rate", "nan", parameter_index::Rate (0), 0.4f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.attribute) + "=" + c.text);
        const auto text = presetText (juce::String (c.attribute) + "=\"" + c.text + "\"");
        juce::String problem;
        // parse takes bytes and a length, and when it gives no preset it fills problem with the
        // reason, which is printed if the assertion fails.
        const auto preset = user_presets::parse (text.toRawUTF8(), (int) text.getNumBytesAsUTF8(), problem);
        ASSERT_TRUE (preset.has_value()) << problem;
        EXPECT_EQ (preset->values[(size_t) c.index], c.value);
    }
}

TEST_F (UserPresetsTest, FilesThatAreNotPresetsAreSkippedWithTheReason)
{
    save ("Good");
    // \xc3 opens a two-byte UTF-8 sequence, but a quote follows it, so the name is not valid
    // UTF-8.
    const std::string invalidUtf8 = "<Moist_XML Preset_Name=\"\xc3\" Mind=\"5\"/>";
    juce::MemoryBlock juceStateBlob;
    // The processor's binary state blob, saved under a .xml name, checks that non-text bytes are
    // refused.
    processor->getStateInformation (juceStateBlob);

    struct Case
    {
        const char* file;
        juce::MemoryBlock bytes;
        const char* reason;
    };
    // The length comes from getNumBytesAsUTF8, so text with multi-byte characters is copied whole.
    const auto text = [] (const juce::String& t) { return juce::MemoryBlock (t.toRawUTF8(), t.getNumBytesAsUTF8()); };
    // entities.xml defines an entity that refers to itself twice; oversized.xml is a valid preset
    // padded with 70000 characters, so only its size makes it unusable.
    const Case cases[] = {
        { "empty.xml", {}, "not a Lamentine preset" },
        { "truncated.xml", text ("<?xml version=\"1.0\"?>\n<Moist_XML Mind=\"5"), "not a Lamentine preset" },
        { "foreign.xml", text ("<?xml version=\"1.0\"?>\n<svg width=\"10\"/>"), "not a Lamentine preset" },
        { "binary.xml", juceStateBlob, "not a Lamentine preset" },
        { "invalid-utf8.xml", juce::MemoryBlock (invalidUtf8.data(), invalidUtf8.size()), "not a Lamentine preset" },
        { "entities.xml",
          text ("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"&e;&e;\">]><Moist_XML Mind=\"&e;\"/>"),
          "not a Lamentine preset" },
        { "oversized.xml", text (presetText ("Mind=\"5\" Junk=\"" + juce::String::repeatedString ("x", 70000) + "\"")),
          "too large to be a preset" },
    };

    // An empty block is exempt from this check, and empty.xml is then made by create, so it exists
    // with zero bytes.
    for (const auto& c : cases)
        ASSERT_TRUE (folder.getChildFile (c.file).replaceWithData (c.bytes.getData(), c.bytes.getSize())
                     || c.bytes.isEmpty());
    folder.getChildFile ("empty.xml").create();
    // Not a preset's name at all: never listed, never reported.
    ASSERT_TRUE (folder.getChildFile ("notes.txt").replaceWithText ("hello"));

    const auto listing = user_presets::list (folder);
    ASSERT_EQ (listing.presets.size(), 1u);
    EXPECT_EQ (listing.presets[0].preset.name, "Good");
    // Exactly one problem per bad file, in the form name: reason; notes.txt adds none.
    ASSERT_EQ (listing.problems.size(), (int) std::size (cases));
    for (const auto& c : cases)
        EXPECT_TRUE (listing.problems.contains (juce::String (c.file) + ": " + c.reason))
            << c.file << "\n"
            << listing.problems.joinIntoString ("\n");
}

TEST_F (UserPresetsTest, NamesMakeFilesInsideTheFolderOnly)
{
    struct Case
    {
        const char* name;
        bool usable;
    };
    // Path separators and ~ are stripped down to the last part and padding is trimmed, so usable
    // names still land directly in folder; names that end up empty, .., ~, or this 70-character
    // one are refused.
    const Case cases[] = {
        { "Plain", true },
        { "  Padded  ", true },
        { "a/b\\c:d", true },
        { "../../escape", true },
        { "~/escape", true },
        { "~", false },
        { "..", false },
        { "", false },
        { "   ", false },
        { ".hidden", true },
        { "0123456789012345678901234567890123456789012345678901234567890123456789", false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (user_presets::isUsableName (c.name), c.usable) << c.name;
        if (c.usable)
            EXPECT_EQ (user_presets::fileFor (folder, c.name).getParentDirectory(), folder) << c.name;
    }
    EXPECT_EQ (user_presets::fileFor (folder, "  Padded  ").getFileName(), "Padded.xml");
    EXPECT_EQ (user_presets::fileFor (folder, "../../escape").getFileName(), "escape.xml");
    EXPECT_EQ (user_presets::fileFor (folder, "~/escape").getFileName(), "escape.xml");
}

TEST_F (UserPresetsTest, APresetFileIsAlsoAStateForTheStateReader)
{
    processor->setCurrentProgram (3);
    // textFor's output must also parse with the state reader.
    const auto text = user_presets::textFor ("Seasick Copy", *processor->createStateElement());
    const auto element = parseStateText (text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
    ASSERT_NE (element, nullptr);
    // One attribute per parameter plus Preset_Name, so the state reader sees the name as one extra
    // attribute.
    EXPECT_EQ (element->getNumAttributes(), numParameters + 1);
}
