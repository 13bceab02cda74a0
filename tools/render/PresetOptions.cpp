/*
 * Puts the `--preset` argument and plain-XML states onto the processor, and prints the preset
 * listing. `applyPreset` tries, in order, a preset file, then a factory preset by name, then a
 * user preset from the user folder. `applyPlainState` parses the XML text, turns it into the
 * binary form, and hands that to `setStateInformation`.
 */
#include "PresetOptions.h"

#include "engine/FactoryPresets.h"
#include "presets/UserPresets.h"
#include "processor/PluginProcessor.h"
#include "processor/StateText.h"

namespace
{
juce::String fromUtf8 (const std::string& text) { return juce::String::fromUTF8 (text.c_str()); }

// Case-insensitive; the first match wins, and its index is used as the program number. Returns -1
// when no name matches.
int factoryPresetNamed (const juce::String& name)
{
    for (size_t i = 0; i < factoryPresets.size(); ++i)
        if (name.equalsIgnoreCase (factoryPresets[i].name))
            return (int) i;
    return -1;
}
} // namespace

bool applyPreset (GLOAudioProcessor& processor, const std::string& nameOrFile, std::string& error)
{
    const auto text = fromUtf8 (nameOrFile);
    juce::String problem;

    // A path names a file, even one that is missing: the user meant a file.
    const bool looksLikePath = text.containsChar ('/') || text.endsWithIgnoreCase (user_presets::fileExtension);
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (text);
    // A bare name that is also a file in the working directory is read as a file only when no
    // factory preset has that name.
    if (looksLikePath || (file.existsAsFile() && factoryPresetNamed (text) < 0))
    {
        const auto preset = user_presets::read (file, problem);
        if (! preset)
        {
            error = "preset file '" + nameOrFile + "': " + problem.toStdString();
            return false;
        }
        processor.applyPresetValues (preset->values);
        return true;
    }

    // The factory list's index is passed as the program number.
    if (const int program = factoryPresetNamed (text); program >= 0)
    {
        processor.setCurrentProgram (program);
        return true;
    }

    // User presets are searched only when no factory name matched; the first match wins, and the
    // listing's problems are ignored here.
    for (const auto& entry : user_presets::list (user_presets::folder()).presets)
    {
        if (entry.preset.name.equalsIgnoreCase (text))
        {
            processor.applyPresetValues (entry.preset.values);
            return true;
        }
    }

    error = "unknown preset '" + nameOrFile + "' (--list-presets shows the names)";
    return false;
}

void listPresets (std::ostream& out, std::ostream& problems)
{
    out << "Factory presets:\n";
    for (const auto& preset : factoryPresets)
        out << "  " << preset.name << " - " << preset.description << '\n';

    const auto folder = user_presets::folder();
    const auto listing = user_presets::list (folder);
    out << "User presets (" << folder.getFullPathName() << "):\n";
    for (const auto& entry : listing.presets)
        out << "  " << entry.preset.name << '\n';
    if (listing.presets.empty())
        out << "  (none)\n";

    // Files that were not presets are reported after the listing, on the separate stream.
    for (const auto& problem : listing.problems)
        problems << "lamentine-render: skipped " << problem << '\n';
}

bool applyPlainState (GLOAudioProcessor& processor, const juce::MemoryBlock& data)
{
    // Text longer than a preset file may be is rejected before it is parsed.
    if ((juce::int64) data.getSize() > user_presets::maxFileBytes)
        return false;

    const auto state = parseStateText (static_cast<const char*> (data.getData()), (int) data.getSize());
    if (state == nullptr)
        return false;

    // Through the plug-in's own restore, so that a hand-written state means
    // exactly what it would mean to a host.
    juce::MemoryBlock blob;
    // The binary form is what `setStateInformation` reads.
    juce::AudioProcessor::copyXmlToBinary (*state, blob);
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
    return true;
}
