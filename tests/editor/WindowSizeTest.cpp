#include "editor/WindowSize.h"

#include <gtest/gtest.h>

namespace
{
const juce::Point<int> design { 729, 751 };
} // namespace

TEST (WindowSize, StartingPercent)
{
    using Area = std::optional<juce::Rectangle<int>>;
    const Area laptop = juce::Rectangle<int> (1366, 768), fullHd = juce::Rectangle<int> (1920, 1080),
               uhd = juce::Rectangle<int> (3840, 2160), tiny = juce::Rectangle<int> (1024, 600),
               wxga = juce::Rectangle<int> (1440, 900), noScreen;
    struct Case
    {
        std::optional<int> remembered;
        float hostScale;
        Area screen;
        int expected;
        const char* why;
    };
    // 100 % needs 751 + 96 = 847 pixels of height, 75 % 563 + 96 = 659.
    const Case cases[] = {
        { 150, 1.0f, laptop, 150, "a usable value is used as it is, fitting or not" },
        { 60, 1.0f, laptop, 60, "the smallest usable value" },
        { 250, 1.0f, laptop, 250, "the largest usable value" },
        { 137, 1.0f, fullHd, 137, "a dragged size between the listed ones" },
        { 59, 1.0f, fullHd, 100, "below the range: 100 where it fits" },
        { 251, 1.0f, fullHd, 100, "above the range" },
        { -100, 1.0f, fullHd, 100, "negative" },
        { std::nullopt, 1.0f, fullHd, 100, "missing" },
        { std::nullopt, 1.0f, wxga, 100, "847 of 900: 100 % still fits" },
        { std::nullopt, 1.0f, laptop, 75, "847 of 768: the largest listed size that fits" },
        { 0, 1.0f, laptop, 75, "zero is out of range" },
        { std::nullopt, 1.0f, tiny, 75, "nothing fits 600: the smallest listed size" },
        { std::nullopt, 1.0f, noScreen, 100, "no screen known" },
        { std::nullopt, 2.0f, fullHd, 75, "at a 2x display 100 % needs 1598 of 1080, 75 % 1223: the smallest" },
        { std::nullopt, 2.0f, uhd, 100, "and fits 2160" },
        { std::nullopt, 1.25f, fullHd, 100, "at a 1.25x display 100 % needs 939 + 96 of 1080" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        EXPECT_EQ (window_size::startingPercent (c.remembered, design, c.hostScale, c.screen), c.expected);
    }
}

TEST (WindowSize, EditorSizesAndTicks)
{
    struct Case
    {
        float scale;
        juce::Point<int> size;
        int ticked, remembered;
    };
    // 729 and 751 times the scale, rounded to the nearest pixel.
    const Case cases[] = {
        { 0.75f, { 547, 563 }, 75, 75 },      { 1.0f, { 729, 751 }, 100, 100 },    { 1.25f, { 911, 939 }, 125, 125 },
        { 1.5f, { 1094, 1127 }, 150, 150 },   { 1.75f, { 1276, 1314 }, 175, 175 }, { 2.0f, { 1458, 1502 }, 200, 200 },
        { 1.503f, { 1096, 1129 }, 150, 150 }, { 1.37f, { 999, 1029 }, 0, 137 },    { 0.6f, { 437, 451 }, 0, 60 },
        { 2.5f, { 1823, 1878 }, 0, 250 },     { 3.0f, { 2187, 2253 }, 0, 250 },    { 0.1f, { 73, 75 }, 0, 60 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        EXPECT_EQ (window_size::editorSizeFor (design, c.scale), c.size);
        EXPECT_EQ (window_size::listedPercentFor (c.scale), c.ticked);
        EXPECT_EQ (window_size::rememberedPercentFor (c.scale), c.remembered);
    }
}

TEST (WindowSize, ScaleOfASizeTheCornerOrTheHostChose)
{
    struct Case
    {
        juce::Point<int> size;
        float scale;
    };
    const Case cases[] = {
        { { 1458, 1502 }, 2.0f },
        { { 1000, 2000 }, 1000.0f / 729.0f }, // the width limits: the whole design stays visible
        { { 2000, 1000 }, 1000.0f / 751.0f },
        { { 100, 100 }, 0.6f }, // clamped to the range
        { { 5000, 5000 }, 2.5f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (window_size::scaleForSize (c.size, design), c.scale) << c.size.toString();
}

TEST (WindowSize, CornerKeepsTheAspectRatioWithinTheRange)
{
    juce::ComponentBoundsConstrainer constrainer;
    window_size::constrain (constrainer, design);
    EXPECT_EQ (constrainer.getMinimumWidth(), 437);
    EXPECT_EQ (constrainer.getMinimumHeight(), 451);
    EXPECT_EQ (constrainer.getMaximumWidth(), 1823);
    EXPECT_EQ (constrainer.getMaximumHeight(), 1878);
    EXPECT_DOUBLE_EQ (constrainer.getFixedAspectRatio(), 729.0 / 751.0);
}
