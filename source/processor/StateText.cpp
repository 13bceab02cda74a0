#include "processor/StateText.h"

#include <algorithm>

namespace
{
/** More tags than a state of ours could ever hold. */
constexpr long maxMarkupInState = 256;

/** Whether the text's last character, spaces aside, closes a tag: JUCE's
    reader says nothing of an element that the text's end cut off. */
bool endsWithMarkup (const char* text, int length)
{
    while (length > 0
           && (text[length - 1] == ' ' || text[length - 1] == '\t' || text[length - 1] == '\r'
               || text[length - 1] == '\n' || text[length - 1] == '\0'))
        --length;
    return length > 0 && text[length - 1] == '>';
}
} // namespace

// Damaged texts of four kinds crash or hang JUCE's XML reader; none of them
// can be a state of ours, which is always one XML declaration and one
// element in UTF-8:
// - text that is not valid UTF-8: the reader runs past its end (a lead byte
//   promising more bytes than follow);
// - deep nesting: the reader recurses once per level and a few hundred
//   kilobytes of nested elements overflow the stack (nesting is never
//   deeper than the number of '<', of which ours has two);
// - a processing instruction after the declaration: "<a><?p?>x</a>" makes
//   the reader loop for ever;
// - a document type declaration: its entities can expand into themselves,
//   and the reader then loops for ever.
bool isSafeForXmlReader (const char* text, int length)
{
    if (! juce::CharPointer_UTF8::isValidString (text, length))
        return false;

    const auto* end = text + length;
    if (std::count (text, end, '<') > maxMarkupInState)
        return false;

    const char doctype[] = "<!DOCTYPE";
    if (std::search (text, end, doctype, doctype + 9) != end)
        return false;

    const auto* start =
        std::find_if_not (text, end, [] (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    const char instruction[] = "<?";
    const auto* first = std::search (start, end, instruction, instruction + 2);
    const auto* later = first == start ? std::search (start + 2, end, instruction, instruction + 2) : first;
    return later == end;
}

std::unique_ptr<juce::XmlElement> parseStateText (const char* text, int length, bool wholeDocument)
{
    if (text == nullptr || length <= 0 || ! isSafeForXmlReader (text, length))
        return {};

    // What juce::parseXML does, keeping the document to ask it about errors.
    juce::XmlDocument document (juce::String::fromUTF8 (text, length));
    auto state = document.getDocumentElement();
    if (wholeDocument && (document.getLastParseError().isNotEmpty() || ! endsWithMarkup (text, length)))
        return {};

    // Compared without JUCE's hasTagName, which accepts other letter cases
    // but asserts on them; states saved with another case must still load.
    if (state == nullptr || ! state->getTagName().equalsIgnoreCase (stateTagName))
        return {};

    return state;
}
