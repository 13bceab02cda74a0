#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The four wave shapes of a voice's LFO, indexed by the integer part of a
    Shape value (0 … 3). */
extern const std::array<const char*, 4> shapeNames;

/** Text of a Shape parameter: the name of the shape its integer part selects.
    The length limit is ignored; the names are short. */
juce::String shapeValueToText (float value, int maximumStringLength);

/** Unit of each parameter, in parameter-index order: what its plain value means.
    Only for people (the renderer's listing, documentation); hosts see an empty
    label, as the saved projects expect. */
extern const std::array<const char*, 16> parameterUnits;

/** Number of parameters the processor publishes. */
constexpr int numParameters = 16;
