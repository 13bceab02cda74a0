// A preferences file nested deeply enough that writing it back once overflowed
// the stack (the JSON writer recurses once per level): now it reads as a file
// holding no preferences, and the next write replaces it.

#include "prefs/Preferences.h"

#include <juce_core/juce_core.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace
{
class PreferencesRegressionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("lamentine-prefs-home", "", false);
        ASSERT_TRUE (home.createDirectory());
        if (const char* previous = std::getenv ("HOME"))
            savedHome = previous;
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        file = juce::File (juce::String::fromUTF8 (getPreferencesPath().c_str()));
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
    }

    void TearDown() override
    {
        ::setenv ("HOME", savedHome.c_str(), 1);
        home.deleteRecursively();
    }

    std::string contents() const { return file.loadFileAsString().toStdString(); }

    juce::File home, file;
    std::string savedHome;
};
} // namespace

TEST_F (PreferencesRegressionTest, ADeeplyNestedFileHoldsNothingAndIsReplacedByTheNextWrite)
{
    const int depth = 200000;
    const std::string text = "{\"FIRSTLAUNCH\":1,\"deep\":" + std::string (depth, '[') + std::string (depth, ']') + "}";
    ASSERT_TRUE (file.replaceWithText (text));

    int value = 7;
    EXPECT_FALSE (readPreference ("FIRSTLAUNCH", value));
    EXPECT_EQ (value, 7);
    EXPECT_EQ (contents(), text);

    writePreference ("FIRSTLAUNCH", 2);
    EXPECT_EQ (contents(), "{\"FIRSTLAUNCH\":2}");
}

TEST_F (PreferencesRegressionTest, OrdinaryNestingIsStillKeptByAWrite)
{
    ASSERT_TRUE (file.replaceWithText ("{\"a\":[[[[1]]]],\"b\":{\"c\":{\"d\":true}}}"));
    writePreference ("FIRSTLAUNCH", 1);
    EXPECT_EQ (contents(), "{\"FIRSTLAUNCH\":1,\"a\":[[[[1]]]],\"b\":{\"c\":{\"d\":true}}}");
}
