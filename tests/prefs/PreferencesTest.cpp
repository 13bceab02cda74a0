/*
 * Tests the preferences file through getPreferencesPath, readPreference and writePreference, each
 * run against a fresh temporary home so every test starts with no file. The fixture's write helper
 * puts raw text at the preferences path, so reads and writes can be checked against hand-made
 * contents, including broken JSON and JSON that is not an object. The checks cover the path, a
 * first read creating an empty file, compact output ordered by key, how read values are converted
 * or refused, the replacement of unusable files, and that a reader running alongside the writes
 * only ever sees a whole document.
 */
#include "prefs/Preferences.h"
#include "support/TemporaryHome.h"

#include <juce_core/juce_core.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace
{
/** Points the user's application-data folder at a fresh temporary home. */
class PreferencesTest : public ::testing::Test
{
protected:
    // Declared before home, because members are built in declaration order and home binds a
    // reference to this member's path.
    TemporaryHome temporaryHome { "lamentine-prefs" };
    const juce::File& home = temporaryHome.path();

    void SetUp() override { ASSERT_TRUE (temporaryHome.exists()); }

    // Built again from getPreferencesPath on each call.
    juce::File file() const { return juce::File (getPreferencesPath()); }
    // The folder is created first because nothing exists in a fresh home; false, false, nullptr
    // ask JUCE for plain UTF-8 with no byte-order mark and unchanged line endings, so the file
    // holds exactly the given text.
    void write (const juce::String& text) const
    {
        ASSERT_TRUE (file().getParentDirectory().createDirectory());
        ASSERT_TRUE (file().replaceWithText (text, false, false, nullptr));
    }
};
} // namespace

TEST_F (PreferencesTest, PathIsInTheGloameryFolder)
{
    EXPECT_EQ (getPreferencesPath(), home.getFullPathName().toStdString() + "/.config/Gloamery/Lamentine_pref.json");
}

TEST_F (PreferencesTest, FirstUseCreatesAnEmptyFileAndFindsNothing)
{
    // 123 is a sentinel: a read that finds nothing must leave the caller's value as it was.
    int value = 123;
    EXPECT_FALSE (readPreference ("FIRSTLAUNCH", value));
    EXPECT_EQ (value, 123);
    EXPECT_TRUE (file().existsAsFile());
    EXPECT_EQ (file().getSize(), 0);
}

TEST_F (PreferencesTest, WritesCompactSortedObjects)
{
    // No spaces, and keys in order: ALPHA comes before FIRSTLAUNCH though it was written after it,
    // and rewriting FIRSTLAUNCH replaces its value instead of adding a second key.
    writePreference ("FIRSTLAUNCH", 1);
    EXPECT_EQ (file().loadFileAsString(), "{\"FIRSTLAUNCH\":1}");

    writePreference ("ALPHA", -7);
    writePreference ("FIRSTLAUNCH", 2);
    EXPECT_EQ (file().loadFileAsString(), "{\"ALPHA\":-7,\"FIRSTLAUNCH\":2}");

    int value = 0;
    EXPECT_TRUE (readPreference ("FIRSTLAUNCH", value));
    EXPECT_EQ (value, 2);
    EXPECT_FALSE (readPreference ("firstlaunch", value)) << "keys are case-sensitive";
}

TEST_F (PreferencesTest, ReadingConvertsOrRefuses)
{
    struct Case
    {
        const char* text;
        bool found;
        int value;
    };
    // Worked numbers: 2.9 and -2.9 truncate toward zero to 2 and -2; true and false read as 1 and
    // 0; 4294967297 is 2^32 + 1 and reads as 1; 1e300 is refused, as are strings, null, arrays, a
    // top-level array, comments, and broken or empty text.
    const Case cases[] = {
        { "{\"FIRSTLAUNCH\":2.9}", true, 2 },
        { "{\"FIRSTLAUNCH\":-2.9}", true, -2 },
        { "{\"FIRSTLAUNCH\":true}", true, 1 },
        { "{\"FIRSTLAUNCH\":false}", true, 0 },
        { "{\"FIRSTLAUNCH\":4294967297}", true, 1 },
        { "{\"FIRSTLAUNCH\":1e300}", false, 0 },
        { "{\"FIRSTLAUNCH\":\"1\"}", false, 0 },
        { "{\"FIRSTLAUNCH\":null}", false, 0 },
        { "{\"FIRSTLAUNCH\":[1]}", false, 0 },
        { "[1, 2]", false, 0 },
        { "{\"FIRSTLAUNCH\":1 // comment\n}", false, 0 },
        { "{ broken", false, 0 },
        { "", false, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        write (c.text);
        // -99 shows that a refused read leaves the value untouched.
        int value = -99;
        EXPECT_EQ (readPreference ("FIRSTLAUNCH", value), c.found);
        EXPECT_EQ (value, c.found ? c.value : -99);
        EXPECT_EQ (file().loadFileAsString(), juce::String (c.text)) << "a read never changes the file";
    }
}

TEST_F (PreferencesTest, UnreadableOrNonObjectFilesAreReplacedOnWrite)
{
    // Broken JSON, an array, a string and a number are each overwritten by a whole one-key object.
    for (const char* text : { "{ broken", "[1, 2]", "\"text\"", "42" })
    {
        SCOPED_TRACE (text);
        write (text);
        writePreference ("FIRSTLAUNCH", 1);
        EXPECT_EQ (file().loadFileAsString(), "{\"FIRSTLAUNCH\":1}");
    }
}

TEST_F (PreferencesTest, AReaderNeverSeesAHalfWrittenFile)
{
    // Writes once first so that the file exists: a read of an absent file gives empty text, which
    // would count as a bad read.
    writePreference ("A", 0);
    std::atomic<bool> writing { true };
    std::atomic<int> badReads { 0 };

    // Another process reading while we write: it must always find a whole document.
    std::thread reader ([&] {
        const auto path = file();
        while (writing)
        {
            const auto text = path.loadFileAsString();
            // A whole document here always starts with { and ends with }; a cut-short or empty
            // read fails one of these checks.
            if (! text.startsWith ("{") || ! text.endsWith ("}"))
                ++badReads;
        }
    });

    // KEY0 to KEY6 plus A make eight keys, so the object grows and is then rewritten many times
    // while the reader runs.
    for (int i = 0; i < 300; ++i)
        writePreference ("KEY" + std::to_string (i % 7), i);

    writing = false;
    reader.join();
    EXPECT_EQ (badReads, 0);
    // A single file in the folder means no temporary file from the writes was left behind.
    EXPECT_EQ (file().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1)
        << "no temporary files left";
}
