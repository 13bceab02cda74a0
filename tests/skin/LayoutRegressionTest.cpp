// Layout texts that once overflowed the stack: reading "children" recurses once
// per level, and a file of a few hundred kilobytes nested that deep took the
// host down. Now such a text gives way to the built-in layout like any other
// text that cannot be read.

#include "skin/Layout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace
{
// Nests `depth` components, each the only child "c" of the one above it. Every level opens two
// objects and is closed by "}}". The innermost component carries bounds (1, 2, 3, 4) under the key
// "a" followed by `depth` copies of "-c".
std::string nestedChildren (int depth)
{
    std::string component;
    for (int i = 0; i < depth; ++i)
        component += R"({"children": {"c": )";
    component += R"({"bounds": {"x": 1, "y": 2, "w": 3, "h": 4}})";
    for (int i = 0; i < depth; ++i)
        component += "}}";
    // All four UI constants are present, so the text would read correctly if it were not so deeply
    // nested.
    return R"({"FileType": "LAYOUT", "Constants": {"UI WIDTH": 10, "UI HEIGHT": 20, "UI BORING HEIGHT": 1, "UI BANNER HEIGHT": 1},
               "Components": {"a": )"
        + component + "}}";
}

// A fresh Layout holds the built-in description, so matching its tables and sizes means the nested
// text was dropped.
bool holdsBuiltIn (const Layout& layout)
{
    Layout reference { std::make_shared<DroppedLayoutStore>() };
    return layout.bounds == reference.bounds && layout.constants == reference.constants
        && layout.uiWidth == reference.uiWidth && layout.uiHeight == reference.uiHeight;
}
} // namespace

TEST (LayoutRegressionTest, DeeplyNestedTextsFallBackToTheBuiltInLayout)
{
    // 100000 nested arrays in a constant's value, a path of deep nesting that does not go through
    // "children".
    const std::string deep = std::string (100000, '[') + std::string (100000, ']');
    const std::pair<const char*, std::string> cases[] = {
        { "children 20000 deep", nestedChildren (20000) },
        { "a constant's value 100000 deep",
          R"({"Constants": {"UI WIDTH": 10, "UI HEIGHT": 20, "UI BORING HEIGHT": 1, "UI BANNER HEIGHT": 1, "X": )"
              + deep + "}}" },
    };

    for (const auto& [what, text] : cases)
    {
        SCOPED_TRACE (what);
        Layout layout { std::make_shared<DroppedLayoutStore>() };
        layout.readLayout (text);
        EXPECT_TRUE (holdsBuiltIn (layout));
    }
}

TEST (LayoutRegressionTest, ADroppedDeepFileIsTakenButReadAsTheBuiltInLayout)
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("lamentine-deep-layout", ".json", false);
    ASSERT_TRUE (file.replaceWithText (nestedChildren (20000)));

    Layout layout { std::make_shared<DroppedLayoutStore>() };
    // The deep file is still accepted as a dropped file, even though what it yields is the
    // built-in layout.
    EXPECT_TRUE (layout.loadFromDroppedFiles ({ file.getFullPathName() }));
    EXPECT_TRUE (holdsBuiltIn (layout));
    file.deleteFile();
}

TEST (LayoutRegressionTest, ReasonableNestingStillReads)
{
    Layout layout { std::make_shared<DroppedLayoutStore>() };
    // Thirty levels must still read into the tables under their joined key.
    layout.readLayout (nestedChildren (30));

    std::string key = "a";
    for (int i = 0; i < 30; ++i)
        key += "-c";
    ASSERT_EQ (layout.bounds.count (key), 1u);
    EXPECT_EQ (layout.bounds.at (key), juce::Rectangle<int> (1, 2, 3, 4));
    EXPECT_EQ (layout.uiWidth, 10);
}
