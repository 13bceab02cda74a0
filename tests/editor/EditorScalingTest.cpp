#include "EditorFixture.h"

#include "editor/WindowSize.h"
#include "prefs/Preferences.h"

namespace
{
class EditorScaling : public EditorFixture
{
protected:
    void writePreferences (const juce::String& text) const
    {
        const juce::File file (getPreferencesPath());
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
    }

    static juce::String preferencesText() { return juce::File (getPreferencesPath()).loadFileAsString(); }

    /** How many physical pixels one design unit takes, as JUCE works it out
        for the canvas (the user's size times the host's scale). */
    float physicalScaleOfCanvas() const
    {
        return juce::Component::getApproximateScaleFactorForComponent (&editor->canvas);
    }
};
} // namespace

TEST_F (EditorScaling, StartsAtTheRememberedSize)
{
    struct Case
    {
        const char* preferences;
        juce::Point<int> size;
        float scale;
    };
    const Case cases[] = {
        { R"({"UISCALE":200})", { 1458, 1502 }, 2.0f },   { R"({"UISCALE":75})", { 547, 563 }, 0.75f },
        { R"({"UISCALE":137})", { 999, 1029 }, 1.37f },   { R"({"UISCALE":250})", { 1823, 1878 }, 2.5f },
        { R"({"UISCALE":150.9})", { 1094, 1127 }, 1.5f }, // fractions truncate, as every preference does
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.preferences);
        editor.reset();
        writePreferences (c.preferences);
        auto& window = openEditor();
        EXPECT_EQ (juce::Point<int> (window.getWidth(), window.getHeight()), c.size);
        EXPECT_FLOAT_EQ (window.getUserScale(), c.scale);
        EXPECT_FLOAT_EQ (physicalScaleOfCanvas(), c.scale);
        // The children stay in design units whatever the size.
        EXPECT_EQ (window.canvas.getBounds(), juce::Rectangle<int> (0, 0, 729, 751));
        EXPECT_EQ (child ("Dry Knob")->getBounds(), juce::Rectangle<int> (107, 226, 72, 72));
    }
}

TEST_F (EditorScaling, UnusablePreferencesFallBackWithoutBeingRewritten)
{
    for (const char* preferences : { "", R"({"UISCALE":"150"})", R"({"UISCALE":59})", R"({"UISCALE":251})",
                                     R"({"UISCALE":true})", R"({"UISCALE":null})", "not json" })
    {
        SCOPED_TRACE (preferences);
        editor.reset();
        writePreferences (preferences);
        auto& window = openEditor();
        // 100 %, or 75 % where a small screen is attached (the choice itself is WindowSize's test).
        const int percent = juce::roundToInt (window.getUserScale() * 100.0f);
        EXPECT_TRUE (percent == 100 || percent == 75) << percent;
        EXPECT_EQ (preferencesText(), preferences) << "nothing is remembered until the user chooses";
    }
}

TEST_F (EditorScaling, MenuTicksTheCurrentSize)
{
    struct Case
    {
        const char* preferences;
        int tickedId;
    };
    for (const auto& c :
         { Case { R"({"UISCALE":150})", 203 }, Case { R"({"UISCALE":75})", 200 }, Case { R"({"UISCALE":137})", 0 } })
    {
        SCOPED_TRACE (c.preferences);
        editor.reset();
        writePreferences (c.preferences);
        auto& window = openEditor();
        std::vector<int> ticked;
        const auto sizes = window.buildWindowSizeMenu();
        for (juce::PopupMenu::MenuItemIterator it (sizes); it.next();)
            if (it.getItem().isTicked)
                ticked.push_back (it.getItem().itemID);
        EXPECT_EQ (ticked, c.tickedId == 0 ? std::vector<int> {} : std::vector<int> { c.tickedId });
    }
}

TEST_F (EditorScaling, ChoosingASizeResizesAndRemembersIt)
{
    writePreferences (R"({"FIRSTLAUNCH":1,"ZZZ":7})");
    auto& window = openEditor();
    window.handleMenuResult (GLOAudioProcessorEditor::firstWindowSizeItem + 3); // "150 %"

    EXPECT_EQ (juce::Point<int> (window.getWidth(), window.getHeight()), juce::Point<int> (1094, 1127));
    EXPECT_FLOAT_EQ (physicalScaleOfCanvas(), 1.5f);
    // Written at once, every other preference kept.
    EXPECT_EQ (preferencesText(), R"({"FIRSTLAUNCH":1,"UISCALE":150,"ZZZ":7})");

    // The next window, of any instance, starts there.
    editor.reset();
    processor = std::make_unique<GLOAudioProcessor>();
    EXPECT_EQ (openEditor().getWidth(), 1094);

    // An ID outside the submenu's range is not a size.
    EXPECT_FALSE (editor->handleWindowSizeResult (GLOAudioProcessorEditor::firstWindowSizeItem + 6));
    EXPECT_FALSE (editor->handleWindowSizeResult (GLOAudioProcessorEditor::firstWindowSizeItem - 1));
    EXPECT_EQ (editor->getWidth(), 1094);
}

TEST_F (EditorScaling, TheCornerKeepsTheAspectRatioAndIsRememberedWhenItSettles)
{
    writePreferences (R"({"UISCALE":100})");
    auto& window = openEditor();
    EXPECT_TRUE (window.isResizable());

    // Limits 437 x 451 and 1823 x 1878; the height follows the width at 729 : 751
    // (JUCE's constrainer rounds each on its own: a pixel either way).
    struct Case
    {
        juce::Rectangle<int> asked;
        juce::Point<int> limit;
    };
    for (const auto& c : { Case { { 0, 0, 3000, 3000 }, { 1823, 1878 } }, Case { { 0, 0, 100, 100 }, { 437, 451 } } })
    {
        SCOPED_TRACE (c.asked.toString());
        window.setBoundsConstrained (c.asked);
        EXPECT_NEAR (window.getWidth(), c.limit.x, 1);
        EXPECT_NEAR (window.getHeight(), c.limit.y, 1);
        EXPECT_NEAR (window.getHeight(), window.getWidth() * 751.0 / 729.0, 1.0);
    }

    // A size set from outside (the corner, or the host) shows the design at
    // the largest scale that fits it, and is written once it settles.
    window.setSize (1000, 1030);
    EXPECT_FLOAT_EQ (window.getUserScale(), 1030.0f / 751.0f);
    EXPECT_EQ (preferencesText(), R"({"UISCALE":100})");
    for (int tick = 0; tick < GLOAudioProcessorEditor::refreshRateHz; ++tick)
        window.timerCallback();
    EXPECT_EQ (preferencesText(), R"({"UISCALE":137})");
}

TEST_F (EditorScaling, TheHostScaleMultipliesTheUsersSize)
{
    struct Case
    {
        const char* preferences;
        float hostScale;
        juce::Rectangle<int> hostPixels;
        float physical;
    };
    const Case cases[] = {
        { R"({"UISCALE":100})", 2.0f, { 0, 0, 1458, 1502 }, 2.0f },
        { R"({"UISCALE":150})", 2.0f, { 0, 0, 2188, 2254 }, 3.0f },
        { R"({"UISCALE":75})", 1.5f, { 0, 0, 821, 845 }, 1.125f },
        { R"({"UISCALE":100})", 1.0f, { 0, 0, 729, 751 }, 1.0f },
        { R"({"UISCALE":100})", -3.0f, { 0, 0, 729, 751 }, 1.0f }, // nonsense from a host counts as none
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.preferences) + " at " + juce::String (c.hostScale));
        editor.reset();
        writePreferences (c.preferences);
        auto& window = openEditor();
        const auto logical = juce::Point<int> (window.getWidth(), window.getHeight());
        window.setScaleFactor (c.hostScale);

        // Applied once: the editor keeps its own size, the host's pixels are that times the scale.
        EXPECT_EQ (juce::Point<int> (window.getWidth(), window.getHeight()), logical);
        EXPECT_EQ (window.getBoundsInParent(), c.hostPixels);
        EXPECT_FLOAT_EQ (physicalScaleOfCanvas(), c.physical);
    }
}

TEST_F (EditorScaling, DrawsFromThe2xArtAbove1x)
{
    // The Mind knob (270, 66) at its default, frame 0, over the background,
    // drawn at twice the design size: pixel for pixel the 2x renderings.
    writePreferences (R"({"UISCALE":200})");
    auto& window = openEditor();
    window.lastParamLabel->setVisible (false);
    const auto snapshot = window.createComponentSnapshot ({ 540, 132, 144, 144 }, true, 1.0f);

    auto expected = ArtImage::named ("background.png").imageFor (2.0f).getClippedImage ({ 540, 132, 144, 144 });
    expected = expected.convertedToFormat (juce::Image::ARGB);
    {
        juce::Graphics g (expected);
        g.drawImageAt (
            ArtImage::named ("knob_filmstrip_72x72.png").imageFor (2.0f).getClippedImage ({ 0, 0, 144, 144 }), 0, 0);
    }
    int worst = 0;
    for (int y = 0; y < 144; ++y)
        for (int x = 0; x < 144; ++x)
        {
            const auto a = snapshot.getPixelAt (x, y), b = expected.getPixelAt (x, y);
            worst = std::max ({ worst, std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                std::abs (a.getBlue() - b.getBlue()) });
        }
    EXPECT_LE (worst, 2);
}

TEST_F (EditorScaling, ADroppedLayoutAppliesAtTheUsersSize)
{
    // Layouts stay in design units: one of another design size, dropped on a
    // window at 200 %, is shown at 200 % of its own size.
    writePreferences (R"({"UISCALE":200})");
    auto& window = openEditor();
    auto text = Layout::builtInText();
    text.replace (text.find ("\"UI WIDTH\": 729"), 15, "\"UI WIDTH\": 800");
    text.replace (text.find ("\"x\": 107"), 8, "\"x\": 117");
    const auto file = home.getChildFile ("wider.json");
    ASSERT_TRUE (file.replaceWithText (text));
    window.filesDropped ({ file.getFullPathName() }, 0, 0);

    EXPECT_EQ (window.canvas.getBounds(), juce::Rectangle<int> (0, 0, 800, 751));
    EXPECT_EQ (child ("Dry Knob")->getBounds(), juce::Rectangle<int> (117, 226, 72, 72));
    EXPECT_EQ (juce::Point<int> (window.getWidth(), window.getHeight()), juce::Point<int> (1600, 1502));
    EXPECT_FLOAT_EQ (physicalScaleOfCanvas(), 2.0f);
    EXPECT_DOUBLE_EQ (window.getConstrainer()->getFixedAspectRatio(), 800.0 / 751.0);
}
