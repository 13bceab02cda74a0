#include "presets/UserPresets.h"

#include "processor/StateText.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>
#include <cstdlib>

namespace user_presets
{
namespace
{
/** More files than anyone keeps; the menu lists at most these. */
constexpr int maxListed = 500;
constexpr int maxNameLength = 64;

/** A preset's file name without its extension: the name without the
    characters file systems refuse, and without leading dots (a hidden file,
    or a way up the folder tree) or tildes (JUCE reads a path that starts
    with one as the home folder's); empty when nothing is left. */
juce::String fileNameFor (const juce::String& name)
{
    return juce::File::createLegalFileName (name.trim()).trimCharactersAtStart (".~ ").trimEnd();
}

juce::String attributeNameFor (const ParameterInfo& parameter)
{
    return juce::String (parameter.name).replace (" ", "_");
}

/** The number a value's text begins with (after spaces, with an optional
    sign), read without JUCE's number reader, whose exponent overflows a
    signed int on long digit runs, and without the C locale's, which a host
    may have set to write decimal commas. */
std::optional<double> leadingNumber (const juce::String& text)
{
    const auto utf8 = text.trimStart().toStdString();
    const char* begin = utf8.data();
    const char* end = begin + utf8.size();
    if (begin != end && *begin == '+')
        ++begin;

    double value = 0.0;
    const auto [stop, error] = std::from_chars (begin, end, value);
    if (error != std::errc() || stop == begin || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

/** A parameter's value in a preset file: its default when the attribute is
    missing or does not begin with a finite number; a whole-number parameter
    takes the number's whole part, as the state reader does; clamped into the
    parameter's range in double precision (a huge number would otherwise
    become an infinite float). */
float valueFor (const juce::XmlElement& element, const ParameterInfo& parameter)
{
    double value = parameter.defaultValue;
    const auto name = attributeNameFor (parameter);
    if (element.hasAttribute (name))
        if (const auto number = leadingNumber (element.getStringAttribute (name)))
            value = parameter.kind == ParameterInfo::Kind::integer ? std::trunc (*number) : *number;

    return (float) juce::jlimit ((double) parameter.minimum, (double) parameter.maximum, value);
}
} // namespace

juce::File folder()
{
#if JUCE_LINUX || JUCE_BSD
    // The XDG base directories: a relative XDG_DATA_HOME is to be ignored.
    juce::File dataHome ("~/.local/share");
    if (const char* xdg = std::getenv ("XDG_DATA_HOME"); xdg != nullptr && juce::File::isAbsolutePath (xdg))
        dataHome = juce::File (xdg);
#else
    const auto dataHome = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
#endif
    return dataHome.getChildFile ("Gloamery").getChildFile ("Lamentine").getChildFile ("Presets");
}

std::optional<UserPreset> parse (const char* text, int length, juce::String& problem)
{
    if (length > maxFileBytes)
    {
        problem = "too large to be a preset";
        return std::nullopt;
    }

    const auto element = parseStateText (text, length, true);
    if (element == nullptr)
    {
        problem = "not a Lamentine preset";
        return std::nullopt;
    }

    UserPreset preset;
    preset.name = element->getStringAttribute (nameAttribute).trim().substring (0, maxNameLength);
    for (size_t i = 0; i < parameterDefinitions.size(); ++i)
        preset.values[i] = valueFor (*element, parameterDefinitions[i]);
    return preset;
}

std::optional<UserPreset> read (const juce::File& file, juce::String& problem)
{
    if (! file.existsAsFile())
    {
        problem = "missing";
        return std::nullopt;
    }
    // Checked before reading, so a huge file never reaches memory.
    if (file.getSize() > maxFileBytes)
    {
        problem = "too large to be a preset";
        return std::nullopt;
    }

    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
    {
        problem = "cannot be read";
        return std::nullopt;
    }

    auto preset = parse (static_cast<const char*> (data.getData()), (int) data.getSize(), problem);
    if (preset && preset->name.isEmpty())
        preset->name = file.getFileNameWithoutExtension();
    return preset;
}

juce::String textFor (const juce::String& name, const juce::XmlElement& state)
{
    // The name first, so that it heads the file for a reader.
    juce::XmlElement element (state.getTagName());
    element.setAttribute (nameAttribute, name.trim());
    for (int i = 0; i < state.getNumAttributes(); ++i)
        element.setAttribute (state.getAttributeName (i), state.getAttributeValue (i));

    // One attribute per line: easy to read, to edit and to compare.
    juce::XmlElement::TextFormat format;
    format.lineWrapLength = 1;
    return element.toString (format);
}

juce::File fileFor (const juce::File& presetFolder, const juce::String& name)
{
    return presetFolder.getChildFile (fileNameFor (name) + fileExtension);
}

bool isUsableName (const juce::String& name)
{
    const auto trimmed = name.trim();
    return trimmed.isNotEmpty() && trimmed.length() <= maxNameLength && fileNameFor (trimmed).isNotEmpty();
}

bool writeAtomically (const juce::File& file, const juce::String& text)
{
    if (! file.getParentDirectory().createDirectory())
        return false;

    juce::TemporaryFile temporary (file);
    return temporary.getFile().replaceWithText (text, false, false, "\n")
        && temporary.overwriteTargetFileWithTemporary();
}

Listing list (const juce::File& presetFolder)
{
    Listing listing;
    auto files = presetFolder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + fileExtension);
    files.sort();

    for (const auto& file : files)
    {
        if ((int) listing.presets.size() >= maxListed)
            break;

        juce::String problem;
        if (auto preset = read (file, problem))
            listing.presets.push_back ({ file, std::move (*preset) });
        else
            listing.problems.add (file.getFileName() + ": " + problem);
    }

    std::stable_sort (listing.presets.begin(), listing.presets.end(), [] (const auto& a, const auto& b) {
        return a.preset.name.compareIgnoreCase (b.preset.name) < 0;
    });
    return listing;
}
} // namespace user_presets
