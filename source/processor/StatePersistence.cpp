#include "processor/PluginProcessor.h"
#include "processor/ParameterValues.h"

#include <algorithm>
#include <cmath>

// The saved state is the plain value of every parameter as one attribute of a
// "Moist_XML" element, named after the parameter with spaces as underscores.
// Each parameter finds its own attribute by name, so order and extra
// attributes never matter, and a missing one means that parameter's default.

namespace
{
/** More tags than a state of ours could ever hold. */
constexpr long maxMarkupInState = 256;

/** Whether JUCE's XML reader can be given this text without harm. Damaged
    texts of four kinds crash or hang it; none of them can be a state of
    ours, which is always one XML declaration and one element in UTF-8:
    - text that is not valid UTF-8: the reader runs past its end (a lead byte
      promising more bytes than follow);
    - deep nesting: the reader recurses once per level and a few hundred
      kilobytes of nested elements overflow the stack (nesting is never
      deeper than the number of '<', of which ours has two);
    - a processing instruction after the declaration: "<a><?p?>x</a>" makes
      the reader loop for ever;
    - a document type declaration: its entities can expand into themselves,
      and the reader then loops for ever. */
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

juce::String attributeNameFor (const juce::AudioProcessorParameter& parameter)
{
    return parameter.getName (50).replace (" ", "_");
}

/** Whole-number parameters are saved and read back as integers. */
bool isWholeNumber (const juce::AudioProcessorParameter& parameter)
{
    return dynamic_cast<const juce::AudioParameterInt*> (&parameter) != nullptr;
}
} // namespace

void GLOAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement state (stateTagName);

    for (auto* parameter : getParameters())
    {
        const auto name = attributeNameFor (*parameter);

        if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (parameter))
            state.setAttribute (name, (double) f->get());
        else if (auto* i = dynamic_cast<juce::AudioParameterInt*> (parameter))
            state.setAttribute (name, juce::roundToInt ((float) i->get()));
    }

    destData.reset();
    copyXmlToBinary (state, destData);
}

std::unique_ptr<juce::XmlElement> GLOAudioProcessor::readStateElement (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    // JUCE's envelope: a magic number, the text's length, the UTF-8 text,
    // which getXmlFromBinary hands to JUCE's XML reader unchecked.
    const auto* bytes = static_cast<const char*> (data);
    const auto declaredLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    const int textLength = juce::jmin (sizeInBytes - 8, declaredLength);
    if (textLength <= 0 || ! isSafeForXmlReader (bytes + 8, textLength))
        return {};

    auto state = getXmlFromBinary (data, sizeInBytes);

    // Compared without JUCE's hasTagName, which accepts other letter cases but
    // asserts on them; states saved with another case must still load.
    if (state == nullptr || ! state->getTagName().equalsIgnoreCase (stateTagName))
        return {};

    return state;
}

void GLOAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto state = readStateElement (data, sizeInBytes);
    if (state == nullptr)
        return;

    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const auto name = attributeNameFor (*parameter);
        const double fallback = ranged->convertFrom0to1 (parameter->getDefaultValue());
        const double value = isWholeNumber (*parameter)
            ? (double) state->getIntAttribute (name, juce::roundToInt (fallback))
            : state->getDoubleAttribute (name, fallback);
        // JUCE reads "nan" and "inf" texts; a NaN would pass the range
        // clamp and poison the audio, so a non-number means the default.
        setPlainValue (*parameter, std::isfinite (value) ? value : fallback);
    }
}
