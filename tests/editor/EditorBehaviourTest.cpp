/*
 * Drives the real editor headlessly through its own entry points: update(point, buttonHeld) as the
 * timer would call it, buttonClicked, buildMenu with handleMenuResult, and filesDropped. It then
 * checks the readout labels, overlays, menu rows and parameter changes that result. Parameters are
 * set through the fixture's set(), which converts plain values to the host's 0..1 range.
 */
#include "EditorFixture.h"

using EditorBehaviour = EditorFixture;

TEST_F (EditorBehaviour, ReadoutFollowsThePointer)
{
    auto& window = openEditor();
    // With wet at -18, the Wet row below requires the readout to show "-inf dB".
    set (processor->wetParam, -18.0f);
    const juce::String degree (juce::CharPointer_UTF8 ("\xc2\xb0"));

    struct Case
    {
        const char* knob;
        const char* name;
        juce::String value;
        // True where the readout draws the wave shape instead of a text value, so `value` is
        // empty.
        bool shapeShown;
    };
    const Case cases[] = {
        { "Dry Knob", "DRY", "-5.00dB", false },
        { "Wet Knob", "WET", "-inf dB", false },
        { "Voice 2 Rate Knob", "VOICE 2 RATE", "0.50hz", false },
        { "Voice 3 Phase Knob", "VOICE 3 PHASE", "180.00" + degree, false },
        { "Voice 1 Depth Knob", "VOICE 1 DEPTH", "15.00%", false },
        { "Voice 2 Shape Knob", "VOICE 2 SHAPE", "", true },
        { "Mind Knob", "MIND", "0.00%", false },
    };
    // Order matters: each hover replaces the readout, and the last row (Mind) leaves "MIND"
    // showing for the checks after the loop.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.knob);
        window.update (centreOf (c.knob), false);
        EXPECT_EQ (window.lastParamLabel->getText(), c.name);
        EXPECT_EQ (window.lastValueLabel->getText(), c.value);
        EXPECT_EQ (window.waveShapeDraw->isVisible(), c.shapeShown);
    }

    // Empty space keeps the readout; a held button keeps the knob being handled.
    window.update ({ 5, 5 }, false);
    EXPECT_EQ (window.lastParamLabel->getText(), "MIND");
    // Pressing the button over Dry while Mind is the current knob keeps Mind as the knob being
    // handled.
    window.update (centreOf ("Dry Knob"), true);
    EXPECT_EQ (window.lastParamLabel->getText(), "MIND");
    // While the button is held, the value is read again on every update, even with the pointer
    // over empty space, so 42 shows at once.
    set (processor->mindParam, 42.0f);
    window.update ({ 5, 5 }, true);
    EXPECT_EQ (window.lastValueLabel->getText(), "42.00%");
}

TEST_F (EditorBehaviour, ShapeDisplayTakesTheVoicesShape)
{
    auto& window = openEditor();
    // Index 2 is Voice 3, the knob hovered next.
    set (processor->shapeParams[2], 2.25f);
    window.update (centreOf ("Voice 3 Shape Knob"), false);
    EXPECT_FLOAT_EQ (window.waveShapeDraw->shape, 2.25f);
}

TEST_F (EditorBehaviour, VoiceCountAutomationSwitchesOverlaysAndButtons)
{
    *processor->voiceCountParam = 3;
    auto& window = openEditor();
    set (processor->voiceCountParam, 1.0f);
    window.update ({}, false);
    EXPECT_TRUE (window.voice1OverlayX->isVisible());
    EXPECT_FALSE (window.voice2OverlayX->isVisible());
    // Button index is count minus one: a count of 1 toggles voiceButtons[0] only.
    EXPECT_TRUE (window.voiceButtons[0]->getToggleState());
    EXPECT_FALSE (window.voiceButtons[2]->getToggleState());
}

namespace
{
// Records value changes and gesture begin/end as characters, so their order can be compared as one
// string.
struct GestureLog : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { log += "v"; }
    void parameterGestureChanged (int, bool starting) override { log += starting ? "[" : "]"; }
    std::string log;
};
} // namespace

TEST_F (EditorBehaviour, VoiceButtonSetsTheCountInsideOneGesture)
{
    auto& window = openEditor();
    GestureLog gestures;
    processor->voiceCountParam->addListener (&gestures);
    // voiceButtons[1] sets a count of 2. The log "[v]" requires exactly one value change inside a
    // single begin/end pair, and the null click adds nothing to it.
    window.buttonClicked (window.voiceButtons[1].get());
    window.buttonClicked (nullptr); // not a voice button: ignored
    processor->voiceCountParam->removeListener (&gestures);

    EXPECT_EQ (processor->voiceCountParam->get(), 2);
    EXPECT_EQ (gestures.log, "[v]");
}

TEST_F (EditorBehaviour, MenuItemsAndRequests)
{
    auto& window = openEditor();
    auto menu = window.buildMenu();

    struct Row
    {
        int id;
        const char* text;
        bool enabled;
    };
    // Separators have ID 0 and empty text. Submenu headers also have ID 0 but carry text. Items 3
    // to 5 are listed disabled.
    const Row rows[] = { { 1, "Reset All to Default", true },
                         { 2, "Fuck Me Up", true },
                         { 3, "Haunt Someone", false },
                         { 0, "", true },
                         { 4, "Honk at a slow car", false },
                         { 5, "Feel Pure Joy", false },
                         { 0, "", true },
                         { 0, "Software We Use", true },
                         { 0, "", true },
                         { 0, "Window Size", true },
                         { 0, "", true },
                         { 0, "Presets", true } };
    // Credits use IDs 90 to 95, and window sizes use 200 to 205, one ID per size in menu order.
    const std::vector<std::pair<int, juce::String>> credits { { 90, "JUCE" },           { 91, "VST3 by Steinberg" },
                                                              { 92, "nlohmann/json" },  { 93, "Inter font" },
                                                              { 94, "Sixtyfour font" }, { 95, "LV2" } };
    const std::vector<std::pair<int, juce::String>> sizes { { 200, "75 %" },  { 201, "100 %" }, { 202, "125 %" },
                                                            { 203, "150 %" }, { 204, "175 %" }, { 205, "200 %" } };
    auto itemsOf = [] (const juce::PopupMenu& submenu) {
        std::vector<std::pair<int, juce::String>> found;
        for (juce::PopupMenu::MenuItemIterator it (submenu); it.next();)
            found.push_back ({ it.getItem().itemID, it.getItem().text });
        return found;
    };

    juce::PopupMenu::MenuItemIterator items (menu);
    for (const auto& row : rows)
    {
        // ASSERT stops the test if the menu is shorter than the table; the check after the loop
        // catches a longer one.
        ASSERT_TRUE (items.next());
        const auto& item = items.getItem();
        SCOPED_TRACE (row.text);
        EXPECT_EQ (item.itemID, row.id);
        EXPECT_EQ (item.text, row.text);
        EXPECT_EQ (item.isEnabled, row.enabled);
        EXPECT_EQ (item.isSeparator, row.id == 0 && juce::String (row.text).isEmpty());
        // The Presets submenu depends on files on disk and is checked in EditorPresetsTest.
        if (item.subMenu != nullptr && item.text != "Presets") // EditorPresetsTest
            EXPECT_EQ (itemsOf (*item.subMenu), item.text == "Window Size" ? sizes : credits);
    }
    EXPECT_FALSE (items.next());
    EXPECT_EQ (window.lookAndFeel.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff454545));

    // A request changes nothing until the next audio block serves it.
    set (processor->mindParam, 77.0f);
    // Item 1 only queues a reset. Mind stays at 77 until processBlock runs, after prepareToPlay. A
    // zero-sample buffer is enough to serve the request, and it brings Mind to 0.
    window.handleMenuResult (1);
    EXPECT_EQ (processor->mindParam->get(), 77.0f);
    processor->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    processor->processBlock (empty, midi);
    EXPECT_EQ (processor->mindParam->get(), 0.0f);

    // Item 2 only raises randomizeRequested in instanceStorage.
    window.handleMenuResult (2);
    EXPECT_TRUE (processor->instanceStorage->randomizeRequested);
    // ID 0 and the disabled item 3 are passed in with no check afterwards; the test only needs
    // them to return.
    window.handleMenuResult (0);
    window.handleMenuResult (3);
}

TEST_F (EditorBehaviour, DroppedLayoutReplacesTheWindowsGeometry)
{
    auto& window = openEditor();
    // An empty file list is refused, and any non-empty list is accepted before its contents are
    // read.
    EXPECT_FALSE (window.isInterestedInFileDrag ({}));
    EXPECT_TRUE (window.isInterestedInFileDrag ({ "/any/file" }));

    auto text = Layout::builtInText();
    // The replaced lengths match the search strings: 23 characters for the font-size entry, 8 for
    // `"x": 107`. Only the first match of each is changed, which the test expects to be the Dry
    // knob.
    text.replace (text.find ("\"READOUT FONT SIZE\": 21"), 23, "\"READOUT FONT SIZE\": 30");
    text.replace (text.find ("\"x\": 107"), 8, "\"x\": 117");
    const auto file = home.getChildFile ("my-layout.json");
    ASSERT_TRUE (file.replaceWithText (text));

    window.filesDropped ({ file.getFullPathName() }, 10, 10);
    EXPECT_EQ (window.dryKnob->getX(), 117);
    EXPECT_EQ (window.readoutFont.getHeight(), 30.0f);
    EXPECT_EQ (window.lastValueLabel->getFont().getHeight(), 30.0f);
    // The width stays 729 because the dropped layout leaves the design width unchanged.
    EXPECT_EQ (window.getWidth(), 729);
}

TEST_F (EditorBehaviour, HoverAreasFollowAReloadedLayout)
{
    // A dropped layout moves Voice 1 Rate from (121, 358) to an empty corner.
    auto& window = openEditor();
    auto text = Layout::builtInText();
    // The search text copies the built-in layout's exact indentation, and ASSERT_NE confirms it
    // matched before anything is replaced.
    const std::string from = "\"Voice 1 Rate Knob\": {\n            \"bounds\": {\n                \"x\": 121,\n"
                             "                \"y\": 358";
    const std::string to = "\"Voice 1 Rate Knob\": {\n            \"bounds\": {\n                \"x\": 620,\n"
                           "                \"y\": 60";
    ASSERT_NE (text.find (from), std::string::npos);
    text.replace (text.find (from), from.size(), to);
    const auto file = home.getChildFile ("moved.json");
    ASSERT_TRUE (file.replaceWithText (text));
    window.filesDropped ({ file.getFullPathName() }, 0, 0);
    ASSERT_EQ (window.rateKnobs[0]->getPosition(), juce::Point<int> (620, 60));

    // Pointing at its new place shows it; its old place is empty space now.
    window.update ({ 656, 96 }, false);
    EXPECT_EQ (window.lastParamLabel->getText(), "VOICE 1 RATE");
    // Hovering Mind first changes the readout, so the next line can show that the old centre (121
    // + 36, 358 + 36) no longer selects Voice 1 Rate.
    window.update (centreOf ("Mind Knob"), false);
    window.update ({ 157, 394 }, false);
    EXPECT_EQ (window.lastParamLabel->getText(), "MIND");
}
