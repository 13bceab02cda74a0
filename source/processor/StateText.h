#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Whether JUCE's XML reader can be given this UTF-8 text without harm (see
    StateText.cpp for the texts that crash or hang it). */
bool isSafeForXmlReader (const char* text, int length);

/** The "Moist_XML" element of a state or preset written as plain XML text,
    or null when the text is not one: safe on any bytes at all. The root tag
    is compared ignoring letter case, as states have always been read.
    JUCE's reader makes what it can of a cut-off text ("<Moist_XML" alone
    reads as an element with no attributes), which saved states have always
    relied on; `wholeDocument` refuses such a text instead, as a preset file
    that lost its end should be. */
std::unique_ptr<juce::XmlElement> parseStateText (const char* text, int length, bool wholeDocument = false);

/** Root tag of the saved state and of preset files; existing projects hold
    it, so it never changes. */
constexpr const char* stateTagName = "Moist_XML";
