// The window's "Presets" submenu and the readout that names a loaded preset.

#include "EditorFixture.h"

#include "engine/FactoryPresets.h"
#include "presets/UserPresets.h"

namespace
{
// One menu row reduced to the fields the tests compare, so a whole menu can be checked with a
// single EXPECT_EQ.
struct Item
{
    int id;
    juce::String text;
    bool enabled, ticked;
    bool operator== (const Item& o) const
    {
        return id == o.id && text == o.text && enabled == o.enabled && ticked == o.ticked;
    }
};

// Lets gtest print a readable row when the vectors differ.
std::ostream& operator<< (std::ostream& out, const Item& item)
{
    return out << item.id << " \"" << item.text << "\"" << (item.enabled ? "" : " disabled")
               << (item.ticked ? " ticked" : "");
}

// Lists only the top level of `menu`. Separators get the text "-" so they stand out in failure
// output.
std::vector<Item> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<Item> found;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        found.push_back ({ item.itemID, item.isSeparator ? "-" : item.text, item.isEnabled, item.isTicked });
    }
    return found;
}
} // namespace

class EditorPresets : public EditorFixture
{
protected:
    // Menu IDs of the first factory and first user preset, taken from the editor. Later presets
    // follow on from them one by one.
    static constexpr int firstFactory = GLOAudioProcessorEditor::firstFactoryPresetItem;
    static constexpr int firstUser = GLOAudioProcessorEditor::firstUserPresetItem;

    juce::File presetsFolder() const { return temporaryDataHome.presets(); }

    /** Timer ticks, with the pointer resting on empty space. */
    void tick (int ticks)
    {
        // Each update is one timer tick with no button held, so the readout is left to its own
        // timing.
        for (int i = 0; i < ticks; ++i)
            editor->update ({ 5, 5 }, false);
    }
};

TEST_F (EditorPresets, TheSubmenuListsFactoryThenUserPresetsThenSkippedFilesThenTheActions)
{
    auto& window = openEditor();
    // Selecting program 2 should tick exactly that factory row.
    processor->setCurrentProgram (2);
    ASSERT_EQ (window.savePreset ("Mine", false), GLOAudioProcessorEditor::SaveResult::saved);
    // The unreadable file is listed as a disabled row with ID -1 naming the reason, between the
    // user presets and the actions.
    ASSERT_TRUE (presetsFolder().getChildFile ("broken.xml").replaceWithText ("<Moist_XML"));

    std::vector<Item> expected;
    // Factory rows follow the order of factoryPresets, with consecutive IDs.
    for (int i = 0; i < (int) factoryPresets.size(); ++i)
        expected.push_back ({ firstFactory + i, factoryPresets[(size_t) i].name, true, i == 2 });
    expected.push_back ({ 0, "-", true, false });
    expected.push_back ({ firstUser, "Mine", true, false });
    expected.push_back ({ -1, "Skipped broken.xml: not a Lamentine preset", false, false });
    expected.push_back ({ 0, "-", true, false });
    expected.push_back ({ 300, juce::String::fromUTF8 ("Save Preset\xe2\x80\xa6"), true, false });
    expected.push_back ({ 301, "Open Presets Folder", true, false });
    EXPECT_EQ (itemsOf (window.buildPresetsMenu()), expected);
}

TEST_F (EditorPresets, AFactoryPresetSetsItsValuesAndIsNamedInTheReadoutForAMoment)
{
    auto& window = openEditor();
    window.update (centreOf ("Mind Knob"), false);
    set (processor->dryParam, -7.0f);

    // The menu is built first because handleMenuResult resolves preset IDs against the listing
    // that was built.
    window.buildPresetsMenu();
    window.handleMenuResult (firstFactory + 5); // "Haunted Hall"
    EXPECT_EQ (processor->getCurrentProgram(), 5);
    EXPECT_EQ (processor->mindParam->get(), factoryPresets[5].mindPercent);
    // Dry keeps -7: the factory preset sets Mind but leaves Dry alone.
    EXPECT_EQ (processor->dryParam->get(), -7.0f);
    EXPECT_EQ (window.lastParamLabel->getText(), "PRESET");
    EXPECT_EQ (window.lastValueLabel->getText(), "Haunted Hall");

    // Pointing at a knob does not interrupt it; afterwards the knob is back.
    const int ticks =
        juce::roundToInt (GLOAudioProcessorEditor::readoutMessageSeconds * GLOAudioProcessorEditor::refreshRateHz);
    // The message lasts readoutMessageSeconds × refreshRateHz updates, rounded. After one update
    // fewer it still shows, and the next update hands the readout back to the hovered knob.
    for (int i = 0; i < ticks - 1; ++i)
        window.update (centreOf ("Dry Knob"), false);
    EXPECT_EQ (window.lastValueLabel->getText(), "Haunted Hall");
    window.update (centreOf ("Dry Knob"), false);
    EXPECT_EQ (window.lastParamLabel->getText(), "DRY");
    EXPECT_EQ (window.lastValueLabel->getText(), "-7.00dB");

    // Grabbing a knob ends the message at once.
    window.handleMenuResult (firstFactory + 1);
    EXPECT_EQ (window.lastParamLabel->getText(), "PRESET");
    // Holding the button keeps Dry, the knob hovered last, as the knob being handled, even though
    // the pointer is over Mind. The message ends at once.
    window.update (centreOf ("Mind Knob"), true);
    EXPECT_EQ (window.lastParamLabel->getText(), "DRY");
    EXPECT_EQ (window.lastValueLabel->getText(), "-7.00dB");
}

TEST_F (EditorPresets, AProgramTheHostChoosesIsNamedToo)
{
    auto& window = openEditor();
    // The first tick lets the editor see the starting program, so the host's change to 3 is
    // noticed on the next tick.
    tick (1);
    processor->setCurrentProgram (3);
    tick (1);
    EXPECT_EQ (window.lastParamLabel->getText(), "PRESET");
    EXPECT_EQ (window.lastValueLabel->getText(), factoryPresets[3].name);
}

TEST_F (EditorPresets, SavingNeverReplacesAnotherPresetWithoutBeingToldTo)
{
    using Result = GLOAudioProcessorEditor::SaveResult;
    auto& window = openEditor();
    set (processor->mindParam, 33.0f);
    // A successful save also puts "SAVED" in the readout.
    ASSERT_EQ (window.savePreset ("Keep Me", false), Result::saved);
    const auto file = presetsFolder().getChildFile ("Keep Me.xml");
    const auto first = file.loadFileAsString();
    EXPECT_EQ (window.lastParamLabel->getText(), "SAVED");

    set (processor->mindParam, 66.0f);
    // Without permission to overwrite, an existing name returns `exists` and the file is left byte
    // for byte as it was.
    EXPECT_EQ (window.savePreset ("Keep Me", false), Result::exists);
    EXPECT_EQ (file.loadFileAsString(), first);
    // A name that is only spaces is refused as badName.
    EXPECT_EQ (window.savePreset ("  ", false), Result::badName);

    EXPECT_EQ (window.savePreset ("Keep Me", true), Result::saved);
    // Overwriting with permission stores the new Mind value as the attribute text "66.0".
    EXPECT_TRUE (file.loadFileAsString().contains ("Mind=\"66.0\""));
    // Written through a temporary file: nothing else is left in the folder.
    EXPECT_EQ (presetsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (EditorPresets, AUserPresetLoadsAndADamagedOneChangesNothing)
{
    auto& window = openEditor();
    set (processor->mindParam, 12.0f);
    set (processor->rateParams[2], 0.91f);
    // The rate snaps to the parameter's grid, so the stored value, not 0.91, is what loading must
    // give back.
    const float rate = processor->rateParams[2]->get(); // on the parameter's grid
    ASSERT_EQ (window.savePreset ("Twelve", false), GLOAudioProcessorEditor::SaveResult::saved);
    ASSERT_EQ (window.savePreset ("Zed", false), GLOAudioProcessorEditor::SaveResult::saved);
    set (processor->mindParam, 80.0f);
    set (processor->rateParams[2], 0.2f);

    // The listing taken here places "Twelve" at firstUser and "Zed" at firstUser + 1.
    window.buildPresetsMenu();
    window.handleMenuResult (firstUser); // "Twelve"
    EXPECT_EQ (processor->mindParam->get(), 12.0f);
    EXPECT_EQ (processor->rateParams[2]->get(), rate);
    EXPECT_EQ (window.lastValueLabel->getText(), "Twelve");

    // "Zed" is damaged after the menu listed it.
    ASSERT_TRUE (presetsFolder().getChildFile ("Zed.xml").replaceWithText ("<html/>"));
    set (processor->mindParam, 50.0f);
    // The load fails with no parameter changed, and the readout shows "NOT LOADED" with the file
    // name and reason.
    window.handleMenuResult (firstUser + 1);
    EXPECT_EQ (processor->mindParam->get(), 50.0f);
    EXPECT_EQ (window.lastParamLabel->getText(), "NOT LOADED");
    EXPECT_EQ (window.lastValueLabel->getText(), "Zed.xml: not a Lamentine preset");

    // An ID past the listing does nothing.
    window.handleMenuResult (firstUser + 2);
    EXPECT_EQ (processor->mindParam->get(), 50.0f);
}
