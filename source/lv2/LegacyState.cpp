#include "lv2/LegacyState.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Readers for what JUCE wrote, kept to what a saved state of ours holds: one
// XML declaration and one element with sixteen attributes, a few hundred
// bytes. Anything else is refused rather than guessed at.

namespace
{
/** Far more than a state of sixteen attributes needs (about 600 bytes). */
constexpr size_t longestState = 1 << 16;

/** JUCE's base64 dialect: "<byte count>.<characters>", six bits per
    character from this alphabet, least significant bits first; characters
    outside it are skipped. */
std::optional<std::vector<uint8_t>> decodeJuceBase64 (std::string_view text)
{
    const auto dot = text.find ('.');
    size_t size = 0;
    const auto count = std::from_chars (text.data(), text.data() + std::min (dot, text.size()), size);
    if (dot == std::string_view::npos || count.ec != std::errc() || size > longestState)
        return std::nullopt;

    static constexpr std::string_view alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    std::vector<uint8_t> bytes (size, 0);
    size_t bit = 0;
    for (const char c : text.substr (dot + 1))
    {
        const auto digit = alphabet.find (c);
        if (digit == std::string_view::npos)
            continue;
        for (size_t b = 0; b < 6 && (bit + b) / 8 < size; ++b)
            if ((digit >> b) & 1u)
                bytes[(bit + b) / 8] |= static_cast<uint8_t> (1u << ((bit + b) % 8));
        bit += 6;
    }
    return bytes;
}

/** The XML text inside JUCE's envelope, up to its end or its first NUL. */
std::optional<std::string_view> envelopeText (const std::vector<uint8_t>& bytes)
{
    if (bytes.size() <= 8 || ! std::equal (bytes.begin(), bytes.begin() + 4, "VC2!"))
        return std::nullopt;
    const uint32_t declared = bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (static_cast<uint32_t> (bytes[7]) << 24);
    const std::string_view all (reinterpret_cast<const char*> (bytes.data()) + 8,
                                std::min<size_t> (declared, bytes.size() - 8));
    return all.substr (0, all.find ('\0'));
}
} // namespace

namespace
{
bool isSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool equalsIgnoringCase (std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal (a.begin(), a.end(), b.begin(), [] (char x, char y) {
               return std::tolower (static_cast<unsigned char> (x)) == std::tolower (static_cast<unsigned char> (y));
           });
}

/** XML's five named entities and numeric character references below 128
    (a number's text needs no more); anything else stays as written. */
std::string decodeEntities (std::string_view text)
{
    static const std::map<std::string_view, char> named {
        { "amp", '&' }, { "lt", '<' }, { "gt", '>' }, { "quot", '"' }, { "apos", '\'' }
    };
    std::string out;
    for (size_t at = 0; at < text.size(); ++at)
    {
        const auto end = text[at] == '&' ? text.find (';', at) : std::string_view::npos;
        const auto name = end == std::string_view::npos ? std::string_view() : text.substr (at + 1, end - at - 1);
        unsigned code = 0;
        const bool hex = name.size() > 2 && name[0] == '#' && (name[1] == 'x' || name[1] == 'X');
        const auto digits = hex ? name.substr (2) : name.substr (std::min<size_t> (1, name.size()));
        const bool numeric = name.size() > 1 && name[0] == '#'
            && std::from_chars (digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10).ptr
                == digits.data() + digits.size();
        if (const auto found = named.find (name); found != named.end())
            out += found->second;
        else if (numeric && code > 0 && code < 128)
            out += static_cast<char> (code);
        else
        {
            out += text[at];
            continue;
        }
        at = end;
    }
    return out;
}

/** Where the root element starts: past a byte-order mark, the XML
    declaration, comments and white space. */
size_t rootElementStart (std::string_view xml)
{
    size_t at = xml.substr (0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    for (;;)
    {
        while (at < xml.size() && isSpace (xml[at]))
            ++at;
        const bool declaration = xml.substr (at, 2) == "<?", comment = xml.substr (at, 4) == "<!--";
        if (! declaration && ! comment)
            return at < xml.size() && xml[at] == '<' ? at + 1 : std::string_view::npos;
        const auto end = xml.find (declaration ? "?>" : "-->", at);
        if (end == std::string_view::npos)
            return end;
        at = end + (declaration ? 2 : 3);
    }
}

struct RootElement
{
    std::string_view tag;
    std::map<std::string_view, std::string> attributes; // the first of a repeated name counts
};

/** The root element's tag and attributes; nothing when its start tag is
    malformed, or when it is not closed (by "/>" or a closing tag later). */
std::optional<RootElement> readRootElement (std::string_view xml)
{
    size_t at = rootElementStart (xml);
    if (at == std::string_view::npos)
        return std::nullopt;

    auto nameEnd = [&xml] (size_t from, std::string_view stops) {
        while (from < xml.size() && ! isSpace (xml[from]) && stops.find (xml[from]) == std::string_view::npos)
            ++from;
        return from;
    };
    auto skipSpace = [&xml, &at] {
        while (at < xml.size() && isSpace (xml[at]))
            ++at;
    };

    RootElement element;
    const size_t tagEnd = nameEnd (at, "/>");
    element.tag = xml.substr (at, tagEnd - at);
    at = tagEnd;
    for (;;)
    {
        skipSpace();
        if (at >= xml.size() || element.tag.empty())
            return std::nullopt;
        if (xml.substr (at, 2) == "/>")
            return element;
        if (xml[at] == '>')
        {
            const std::string closing = "</" + std::string (element.tag);
            return xml.find (closing, at) != std::string_view::npos ? std::optional (element) : std::nullopt;
        }

        const size_t attributeEnd = nameEnd (at, "=/>");
        const auto name = xml.substr (at, attributeEnd - at);
        at = attributeEnd;
        skipSpace();
        if (name.empty() || at >= xml.size() || xml[at] != '=')
            return std::nullopt;
        ++at;
        skipSpace();
        if (at >= xml.size() || (xml[at] != '"' && xml[at] != '\''))
            return std::nullopt;
        const auto valueEnd = xml.find (xml[at], at + 1);
        if (valueEnd == std::string_view::npos)
            return std::nullopt;
        element.attributes.emplace (name, decodeEntities (xml.substr (at + 1, valueEnd - at - 1)));
        at = valueEnd + 1;
    }
}

std::string_view withoutLeadingSpace (std::string_view text)
{
    while (! text.empty() && isSpace (text.front()))
        text.remove_prefix (1);
    return text;
}

/** The number a text begins with, as JUCE reads attribute values: 0 when
    there is none; "nan" and "inf" read as themselves. */
double leadingNumber (std::string_view text)
{
    text = withoutLeadingSpace (text);
    if (text.size() > 1 && text[0] == '+' && text[1] != '-')
        text.remove_prefix (1);
    // JUCE reads in long double and narrows, so 1e400 is infinite, not an error.
    long double value = 0.0L;
    const auto result = std::from_chars (text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range)
    {
        const auto exponent = text.find_first_of ("eE");
        const bool tiny = exponent != std::string_view::npos && exponent + 1 < text.size() && text[exponent + 1] == '-';
        return tiny ? 0.0 : (text[0] == '-' ? -HUGE_VAL : HUGE_VAL);
    }
    return result.ec == std::errc() ? static_cast<double> (value) : 0.0;
}

/** The whole number a text begins with (the "2" of "2.7"); 0 when none. */
double leadingWholeNumber (std::string_view text)
{
    text = withoutLeadingSpace (text);
    if (text.size() > 1 && text[0] == '+' && text[1] != '-')
        text.remove_prefix (1);
    long long value = 0;
    const auto result = std::from_chars (text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return text[0] == '-' ? -1.0e18 : 1.0e18;
    return result.ec == std::errc() ? static_cast<double> (value) : 0.0;
}

std::string attributeNameFor (const ParameterInfo& parameter)
{
    std::string name = parameter.name;
    std::replace (name.begin(), name.end(), ' ', '_');
    return name;
}
} // namespace

std::optional<ParameterValues> readLegacyState (std::string_view base64Text, const ParameterValues& current)
{
    if (base64Text.size() > 2 * longestState)
        return std::nullopt;
    const auto bytes = decodeJuceBase64 (base64Text);
    const auto text = bytes ? envelopeText (*bytes) : std::nullopt;
    const auto element = text ? readRootElement (*text) : std::nullopt;
    if (! element || ! equalsIgnoringCase (element->tag, "Moist_XML"))
        return std::nullopt;

    ParameterValues values = current;
    for (size_t i = 0; i < values.size(); ++i)
    {
        const auto& parameter = parameterDefinitions[i];
        const bool wholeNumber = parameter.kind == ParameterInfo::Kind::integer;
        const float fallback = heldValueFor (parameter, parameter.defaultValue);
        const auto found = element->attributes.find (attributeNameFor (parameter));
        const double read = found == element->attributes.end()
            ? static_cast<double> (fallback)
            : (wholeNumber ? leadingWholeNumber (found->second) : leadingNumber (found->second));
        // Beyond the float range a value would become infinite, which the
        // assignment refuses; JUCE clamps it like any other.
        const double value = std::isfinite (read) ? std::clamp (read, -1.0e30, 1.0e30) : static_cast<double> (fallback);
        values[i] = assignedValue (parameter, values[i], static_cast<float> (value));
    }
    return values;
}
