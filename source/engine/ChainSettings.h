#pragma once

#include "engine/ParameterTable.h"

#include <array>
#include <cstddef>

/** Everything the processing chain reads from the parameters once per block:
    the sixteen values in their own units. Starts at the parameters' defaults.
*/
struct ChainSettings
{
    struct Voice
    {
        float phaseDegrees; // 0 .. 359.9, where the sweep starts in its cycle
        float depthPercent; // 0 .. 100
        float rateHz;       // 0.01 .. 1
        float shape;        // 0 .. 3, fractional values blend neighbouring shapes
    };
    static constexpr int numVoices = 3;

    float dryDb = parameterDefinitions[parameter_index::dry].defaultValue;
    float wetDb = parameterDefinitions[parameter_index::wet].defaultValue;
    float mindPercent = parameterDefinitions[parameter_index::mind].defaultValue;
    int voiceCount = static_cast<int> (parameterDefinitions[parameter_index::voiceCount].defaultValue);
    std::array<Voice, numVoices> voices { DefaultVoice (0), DefaultVoice (1), DefaultVoice (2) };

private:
    static constexpr Voice DefaultVoice (int v)
    {
        using namespace parameter_index;
        return { parameterDefinitions[static_cast<size_t> (Phase (v))].defaultValue,
                 parameterDefinitions[static_cast<size_t> (Depth (v))].defaultValue,
                 parameterDefinitions[static_cast<size_t> (Rate (v))].defaultValue,
                 parameterDefinitions[static_cast<size_t> (Shape (v))].defaultValue };
    }
};
