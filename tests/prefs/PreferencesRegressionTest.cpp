// A preferences file nested deeply enough that writing it back once overflowed
// the stack (the JSON writer recurses once per level): now it reads as a file
// holding no preferences, and the next write replaces it.

#include "prefs/Preferences.h"
#include "support/TemporaryHome.h"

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
        ASSERT_TRUE (home.exists());
        file = juce::File (juce::String::fromUTF8 (getPreferencesPath().c_str()));
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
    }

    std::string contents() const { return file.loadFileAsString().toStdString(); }

    TemporaryHome home { "lamentine-prefs-home" };
    juce::File file;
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
