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

/** Each parameter's default in its own unit, exactly as the parameter is made
    with it. JUCE keeps a default only normalised and snapped to the step, and
    that does not always give back the same float (a Rate of 0.4 comes back as
    0.39999998): whatever needs the plain value reads it here. */
namespace ParameterDefaults
{
constexpr float dry = -5.0f;
constexpr float wet = -1.0f;
constexpr float mind = 0.0f;
constexpr int voiceCount = 1;
constexpr float depth = 15.0f;
constexpr float shape = 0.0f;

/** Voices 0, 1, 2 start a quarter cycle apart and sweep a tenth of a hertz apart. */
constexpr float phase (int voiceIndex) { return 90.0f * (float) voiceIndex; }
constexpr float rate (int voiceIndex) { return 0.1f * (float) voiceIndex + 0.4f; }
} // namespace ParameterDefaults
