#pragma once

#include <array>

/** The sixteen parameters as plain data, in their fixed order: what every
    front end (the plug-in formats, the renderer, the tests) builds its own
    parameter objects from. A parameter's name is also its ID; values are
    plain, in the unit given.
*/
struct ParameterInfo
{
    enum class Kind
    {
        continuous, // a float with a 0.01 step and two decimals of text
        shape,      // a float 0 .. 3 without a step, shown as the name of its whole shape
        integer,    // a whole number
    };

    const char* name;
    float minimum, maximum, defaultValue;
    const char* unit; // for people (listings, documentation); hosts are shown no label
    Kind kind;
};

constexpr int numParameters = 16;

/** Where each parameter sits in parameterDefinitions. */
namespace parameter_index
{
constexpr int dry = 0, wet = 1, mind = 2, voiceCount = 3;
constexpr int firstVoice = 4, perVoice = 4;
constexpr int phaseOffset = 0, depthOffset = 1, rateOffset = 2, shapeOffset = 3;
constexpr int Phase (int voice) { return firstVoice + voice * perVoice + phaseOffset; }
constexpr int Depth (int voice) { return firstVoice + voice * perVoice + depthOffset; }
constexpr int Rate (int voice) { return firstVoice + voice * perVoice + rateOffset; }
constexpr int Shape (int voice) { return firstVoice + voice * perVoice + shapeOffset; }
} // namespace parameter_index

constexpr std::array<ParameterInfo, numParameters> parameterDefinitions { {
    { "Dry", -18.0f, 3.0f, -5.0f, "dB", ParameterInfo::Kind::continuous },
    { "Wet", -18.0f, 3.0f, -1.0f, "dB", ParameterInfo::Kind::continuous },
    { "Mind", 0.0f, 100.0f, 0.0f, "%", ParameterInfo::Kind::continuous },
    { "Voice Count", 1.0f, 3.0f, 1.0f, "voices", ParameterInfo::Kind::integer },
    { "Voice 1 Phase", 0.0f, 359.9f, 0.0f, "degrees", ParameterInfo::Kind::continuous },
    { "Voice 1 Depth", 0.0f, 100.0f, 15.0f, "%", ParameterInfo::Kind::continuous },
    { "Voice 1 Rate", 0.01f, 1.0f, 0.4f, "Hz", ParameterInfo::Kind::continuous },
    { "Voice 1 Shape", 0.0f, 3.0f, 0.0f, "shape", ParameterInfo::Kind::shape },
    { "Voice 2 Phase", 0.0f, 359.9f, 90.0f, "degrees", ParameterInfo::Kind::continuous },
    { "Voice 2 Depth", 0.0f, 100.0f, 15.0f, "%", ParameterInfo::Kind::continuous },
    { "Voice 2 Rate", 0.01f, 1.0f, 0.5f, "Hz", ParameterInfo::Kind::continuous },
    { "Voice 2 Shape", 0.0f, 3.0f, 0.0f, "shape", ParameterInfo::Kind::shape },
    { "Voice 3 Phase", 0.0f, 359.9f, 180.0f, "degrees", ParameterInfo::Kind::continuous },
    { "Voice 3 Depth", 0.0f, 100.0f, 15.0f, "%", ParameterInfo::Kind::continuous },
    { "Voice 3 Rate", 0.01f, 1.0f, 0.6f, "Hz", ParameterInfo::Kind::continuous },
    { "Voice 3 Shape", 0.0f, 3.0f, 0.0f, "shape", ParameterInfo::Kind::shape },
} };

/** The four wave shapes of a voice's LFO, indexed by the integer part of a
    Shape value (0 … 3).
*/
constexpr std::array<const char*, 4> shapeNames { "SINE", "RAMP DOWN", "SQUARE", "RAMP UP" };
