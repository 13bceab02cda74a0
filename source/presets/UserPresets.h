#pragma once

#include "engine/ParameterTable.h"

#include <juce_core/juce_core.h>

#include <array>
#include <optional>
#include <vector>

/** A preset as a file holds it: its name and the sixteen plain values in
    parameterDefinitions' order. Loading one sets all but "Dry" and "Wet"
    (see presetSetsParameter), as a factory preset does. */
struct UserPreset
{
    juce::String name;
    std::array<float, numParameters> values {};
};

/** User presets are plain files, one per preset, that people can share,
    version and edit by hand: readable XML, the saved state's "Moist_XML"
    element with the preset's name as one more attribute. */
namespace user_presets
{
/** The attribute that holds the preset's name. */
constexpr const char* nameAttribute = "Preset_Name";
constexpr const char* fileExtension = ".xml";

/** A preset file holds about 700 bytes; anything far larger is not one of
    ours and is never read into memory. */
constexpr juce::int64 maxFileBytes = 64 * 1024;

/** $XDG_DATA_HOME/Gloamery/Lamentine/Presets (XDG_DATA_HOME defaults to
    ~/.local/share) on Linux, the application-data folder elsewhere. */
juce::File folder();

/** The preset in a file's text, or the reason it is not one (`problem`).
    Safe on any bytes: the same hardened reader as the saved state. A
    missing value means that parameter's default, as in a state; a value
    out of range is clamped into it. */
std::optional<UserPreset> parse (const char* text, int length, juce::String& problem);

/** Reads one file; an unreadable, oversized or foreign file gives the
    reason in `problem`. The name comes from the file's name attribute, or
    from the file's own name when the attribute is missing or empty. */
std::optional<UserPreset> read (const juce::File& file, juce::String& problem);

/** The file's text for a preset named `name` holding `state` (the
    processor's state element). */
juce::String textFor (const juce::String& name, const juce::XmlElement& state);

/** Where a preset of this name lives in `presetFolder`. */
juce::File fileFor (const juce::File& presetFolder, const juce::String& name);

/** A name people can save under: not empty once trimmed, and short. */
bool isUsableName (const juce::String& name);

/** Writes `text` to `file` atomically (a temporary file renamed over it):
    a crash mid-write never leaves half a preset. Creates the folder. */
bool writeAtomically (const juce::File& file, const juce::String& text);

struct Listing
{
    struct Entry
    {
        juce::File file;
        UserPreset preset;
    };
    std::vector<Entry> presets; // by name, ignoring case
    juce::StringArray problems; // "FILE: reason" for each file skipped
};

/** Every preset file in `presetFolder`; damaged, oversized and foreign
    files are skipped and named in `problems`. */
Listing list (const juce::File& presetFolder);
} // namespace user_presets
