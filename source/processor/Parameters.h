#pragma once

#include "engine/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** Text of a Shape parameter: the name of the shape its integer part selects.
    The length limit is ignored; the names are short. */
juce::String shapeValueToText (float value, int maximumStringLength);
