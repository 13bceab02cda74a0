/*
 * Turns the text of --set pairs into parameter indices and plain values. Names are matched in a
 * canonical form, ignoring case and separators; a value is tried first as a wave shape's name
 * (shape parameters only), then as a bare number, then as a number followed by one of the unit's
 * suffixes. resolveSettings handles the pairs in order and stops at the first unknown name or
 * unreadable value. A value outside the range is clamped with a warning, or is an error when
 * strict.
 */
#include "SettingText.h"

#include "CommandLine.h"

#include "engine/ParameterTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace
{
std::string trimmed (const std::string& text)
{
    // Only spaces and tabs are removed, so "  -6 dB\t" gives "-6 dB"; text that is all blanks
    // gives an empty string.
    const auto first = text.find_first_not_of (" \t");
    if (first == std::string::npos)
        return {};
    return text.substr (first, text.find_last_not_of (" \t") - first + 1);
}

/** Lower case with every run of spaces, underscores and hyphens made one
    space: how two spellings of a name are compared. */
std::string canonical (const std::string& text)
{
    std::string out;
    bool gap = false;
    for (const char c : trimmed (text))
    {
        if (c == ' ' || c == '_' || c == '-' || c == '\t')
        {
            // The gap counts only once something has been written, and a space is added only
            // before a following character, so "_Wet--Level_" becomes "wet level" with no leading
            // or trailing space.
            gap = ! out.empty();
            continue;
        }
        if (gap)
            out += ' ';
        gap = false;
        out += (char) std::tolower ((unsigned char) c);
    }
    return out;
}

/** The unit suffixes people type for a parameter's unit, in lower case. */
std::vector<std::string> suffixesFor (const std::string& unit)
{
    if (unit == "dB")
        return { "db" };
    if (unit == "%")
        return { "%", "percent", "pc" };
    if (unit == "Hz")
        return { "hz" };
    if (unit == "degrees")
        return { "\xc2\xb0", "\xc2\xba", "degrees", "degree", "deg" }; // °, º (the ordinal people reach for)
    if (unit == "voices")
        return { "voices", "voice" };
    return {};
}

std::string lowerCase (std::string text)
{
    for (auto& c : text)
        c = (char) std::tolower ((unsigned char) c);
    return text;
}

std::string formatted (double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}
} // namespace

int findParameterIndex (const std::string& name)
{
    // Both sides go through canonical, so "wet_level", "Wet Level" and "WET-LEVEL" all match the
    // same definition; the first match in table order wins.
    const auto wanted = canonical (name);
    for (size_t i = 0; i < parameterDefinitions.size(); ++i)
        if (canonical (parameterDefinitions[i].name) == wanted)
            return (int) i;
    return -1;
}

std::optional<double> parseSettingValue (int parameterIndex, const std::string& text)
{
    const auto& info = parameterDefinitions[(size_t) parameterIndex];
    const auto value = trimmed (text);

    // Shape names are tried before numbers, so a shape parameter also takes its index written as a
    // number.
    if (info.kind == ParameterInfo::Kind::shape)
        for (size_t s = 0; s < shapeNames.size(); ++s)
            if (canonical (value) == canonical (shapeNames[s]))
                return (double) s;

    if (const auto plain = parseNumber (value))
        return plain;

    const auto lower = lowerCase (value);
    // The suffix must be shorter than the text, so a bare unit never reaches parseNumber. It is
    // matched in lower case but cut from the original text: "-6 dB" matches "db", leaving "-6 ",
    // which trims to "-6".
    for (const auto& suffix : suffixesFor (info.unit))
        if (lower.size() > suffix.size() && lower.compare (lower.size() - suffix.size(), suffix.size(), suffix) == 0)
            if (const auto number = parseNumber (trimmed (value.substr (0, value.size() - suffix.size()))))
                return number;

    return std::nullopt;
}

bool resolveSettings (const std::vector<std::pair<std::string, std::string>>& settings, bool strict,
                      std::vector<ResolvedSetting>& resolved, std::vector<std::string>& warnings, std::string& error)
{
    for (const auto& [name, text] : settings)
    {
        const int index = findParameterIndex (name);
        if (index < 0)
        {
            error = "unknown parameter '" + name + "' (--list shows the names)";
            return false;
        }

        const auto& info = parameterDefinitions[(size_t) index];
        const auto value = parseSettingValue (index, text);
        if (! value)
        {
            error = "cannot read '" + text + "' as a value for '" + info.name + "' (a number in " + info.unit
                + (info.kind == ParameterInfo::Kind::shape ? ", or SINE, RAMP DOWN, SQUARE or RAMP UP" : "") + ")";
            return false;
        }

        // Clamped as a host clamps automation, but never silently: a value
        // out of range is usually a slip of unit or sign. Compared in single
        // precision, as the parameter holds it ("359.9" is the top phase).
        const float asFloat = (float) *value;
        // Inside the range the double value itself is kept, not its single-precision rounding;
        // only out-of-range values are replaced by a bound.
        const double clamped = asFloat < info.minimum ? info.minimum : asFloat > info.maximum ? info.maximum : *value;
        if (asFloat < info.minimum || asFloat > info.maximum)
        {
            const auto range = formatted (info.minimum) + " .. " + formatted (info.maximum) + " " + info.unit;
            if (strict)
            {
                error = "'" + std::string (info.name) + "=" + text + "' is outside " + range + " (--strict)";
                return false;
            }
            warnings.push_back ("'" + std::string (info.name) + "=" + text + "' is outside " + range + "; using "
                                + formatted (clamped));
        }
        // Settings resolved before a failing one stay in `resolved` when the function returns
        // false.
        resolved.push_back ({ index, clamped });
    }
    return true;
}
