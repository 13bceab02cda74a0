#pragma once

#include "lv2/ParameterAssignment.h"

#include <optional>
#include <string_view>

/** The state that the JUCE-built releases of the LV2 saved: the "Moist_XML"
    element (one attribute per parameter, named after it with spaces as
    underscores) inside JUCE's binary envelope ("VC2!", a 32-bit little-endian
    length, the UTF-8 text), written as text in JUCE's base64 dialect.

    Returns the values a JUCE-built plug-in holding `current` would hold after
    loading it, or nothing when the text is not such a state (then nothing
    may change). Missing attributes mean the default, texts that are no
    number read as 0, "nan" and "inf" as the default, and every value is
    assigned as a host would (clamped and snapped). Safe on any bytes at all.
*/
std::optional<ParameterValues> readLegacyState (std::string_view base64Text, const ParameterValues& current);
