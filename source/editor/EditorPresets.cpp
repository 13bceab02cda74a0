// The window's "Presets" submenu: the factory presets (the processor's
// programs), the user's preset files, saving the current sound as one, and
// the readout that names a preset for a moment when it is loaded.

#include "editor/PluginEditor.h"
#include "engine/FactoryPresets.h"
#include "presets/UserPresets.h"

namespace
{
juce::String upper (const juce::String& text) { return text.toUpperCase(); }
} // namespace

juce::PopupMenu GLOAudioProcessorEditor::buildPresetsMenu()
{
    juce::PopupMenu presets;
    const int current = pluginProcessor.getCurrentProgram();
    for (int i = 0; i < pluginProcessor.getNumPrograms(); ++i)
        presets.addItem (firstFactoryPresetItem + i, pluginProcessor.getProgramName (i), true, i == current);

    // Read afresh each time the menu opens: files added, edited or removed
    // by hand show up without restarting anything.
    const auto listing = user_presets::list (user_presets::folder());
    listedUserPresets.clear();
    if (! listing.presets.empty() || ! listing.problems.isEmpty())
        presets.addSeparator();
    for (const auto& entry : listing.presets)
    {
        presets.addItem (firstUserPresetItem + (int) listedUserPresets.size(), entry.preset.name);
        listedUserPresets.push_back (entry.file);
    }
    // Files that cannot be presets are skipped, and said so, greyed.
    for (const auto& problem : listing.problems)
        presets.addItem (-1, "Skipped " + problem, false);

    presets.addSeparator();
    presets.addItem (savePresetItem, juce::String::fromUTF8 ("Save Preset\xe2\x80\xa6"));
    presets.addItem (openPresetsFolderItem, "Open Presets Folder");
    return presets;
}

bool GLOAudioProcessorEditor::handlePresetResult (int itemId)
{
    if (itemId == savePresetItem)
    {
        askForPresetName();
        return true;
    }

    if (itemId == openPresetsFolderItem)
    {
        const auto folder = user_presets::folder();
        folder.createDirectory();
        folder.startAsProcess();
        return true;
    }

    const int program = itemId - firstFactoryPresetItem;
    if (program >= 0 && program < pluginProcessor.getNumPrograms())
    {
        pluginProcessor.setCurrentProgram (program);
        showReadoutMessage ("PRESET", pluginProcessor.getProgramName (program));
        announcedProgram = program;
        return true;
    }

    const int user = itemId - firstUserPresetItem;
    if (user < 0 || user >= (int) listedUserPresets.size())
        return false;

    // The file may have changed since the menu listed it: read it again, and
    // change nothing at all unless it is still a preset.
    juce::String problem;
    const auto& file = listedUserPresets[(size_t) user];
    if (const auto preset = user_presets::read (file, problem))
    {
        pluginProcessor.applyPresetValues (preset->values);
        showReadoutMessage ("PRESET", preset->name);
    }
    else
        showReadoutMessage ("NOT LOADED", file.getFileName() + ": " + problem);
    return true;
}

void GLOAudioProcessorEditor::showReadoutMessage (const juce::String& title, const juce::String& text)
{
    lastParamLabel->setText (upper (title), juce::dontSendNotification);
    lastValueLabel->setText (text, juce::dontSendNotification);
    waveShapeDraw->setVisible (false);
    readoutMessageTicks = juce::roundToInt (readoutMessageSeconds * (float) refreshRateHz);
}

void GLOAudioProcessorEditor::showPresetMessageIfProgramChanged()
{
    // A program the host chose (its preset menu) is named as the window's own is.
    const int program = pluginProcessor.getCurrentProgram();
    if (program == announcedProgram)
        return;

    announcedProgram = program;
    showReadoutMessage ("PRESET", pluginProcessor.getProgramName (program));
}

GLOAudioProcessorEditor::SaveResult GLOAudioProcessorEditor::savePreset (const juce::String& name, bool replace)
{
    if (! user_presets::isUsableName (name))
        return SaveResult::badName;

    const auto file = user_presets::fileFor (user_presets::folder(), name);
    if (file.exists() && ! replace)
        return SaveResult::exists;

    const auto state = pluginProcessor.createStateElement();
    if (! user_presets::writeAtomically (file, user_presets::textFor (name, *state)))
        return SaveResult::failed;

    showReadoutMessage ("SAVED", name.trim());
    return SaveResult::saved;
}

void GLOAudioProcessorEditor::askForPresetName()
{
    // Asynchronous, so that a host's own loop keeps running while it is open.
    auto* window =
        new juce::AlertWindow ("Save Preset", "A name for the current sound:", juce::MessageBoxIconType::NoIcon, this);
    window->addTextEditor ("name", {}, {});
    window->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    juce::Component::SafePointer<GLOAudioProcessorEditor> editor (this);
    window->enterModalState (true, juce::ModalCallbackFunction::create ([editor, window] (int button) {
                                 const auto name = window->getTextEditorContents ("name");
                                 if (button != 1 || editor == nullptr)
                                     return;

                                 switch (editor->savePreset (name, false))
                                 {
                                     case SaveResult::exists: editor->confirmReplacing (name); break;
                                     case SaveResult::badName:
                                         editor->showReadoutMessage ("NOT SAVED", "no name");
                                         break;
                                     case SaveResult::failed:
                                         editor->showReadoutMessage ("NOT SAVED", "cannot write the file");
                                         break;
                                     case SaveResult::saved: break;
                                 }
                             }),
                             true);
}

void GLOAudioProcessorEditor::confirmReplacing (const juce::String& name)
{
    // Never replaces another preset without asking.
    juce::Component::SafePointer<GLOAudioProcessorEditor> editor (this);
    juce::AlertWindow::showOkCancelBox (
        juce::MessageBoxIconType::QuestionIcon, "Replace Preset",
        "A preset named \"" + name.trim() + "\" exists already. Replace it with the current sound?", "Replace",
        "Cancel", this, juce::ModalCallbackFunction::create ([editor, name] (int ok) {
            if (ok != 0 && editor != nullptr && editor->savePreset (name, true) == SaveResult::failed)
                editor->showReadoutMessage ("NOT SAVED", "cannot write the file");
        }));
}
