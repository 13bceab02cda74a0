#include "lv2/ParameterAssignment.h"

#include <cmath>

namespace
{
/** Continuous parameters' grid, the step JUCE gives a float parameter made
    from a minimum, maximum and default. */
constexpr float continuousStep = 0.01f;

float clampTo (float value, float low, float high) noexcept
{
    return value < low ? low : (high < value ? high : value);
}

/** Onto the grid (when there is one), then into the range, as JUCE's
    NormalisableRange::snapToLegalValue does it. */
float snapToRange (const ParameterInfo& p, float step, float value) noexcept
{
    if (step > 0.0f)
        value = p.minimum + step * std::floor ((value - p.minimum) / step + 0.5f);
    return (value <= p.minimum || p.maximum <= p.minimum) ? p.minimum : (value >= p.maximum ? p.maximum : value);
}

float toProportion (const ParameterInfo& p, float value) noexcept
{
    return clampTo ((value - p.minimum) / (p.maximum - p.minimum), 0.0f, 1.0f);
}

float fromProportion (const ParameterInfo& p, float proportion) noexcept
{
    return p.minimum + (p.maximum - p.minimum) * clampTo (proportion, 0.0f, 1.0f);
}

/** A float parameter's assignment: snapped, made a 0 .. 1 proportion, which
    the parameter turns back into its value and snaps again. */
float assignedFloat (const ParameterInfo& p, float requested) noexcept
{
    const float step = p.kind == ParameterInfo::Kind::continuous ? continuousStep : 0.0f;
    const float proportion = toProportion (p, snapToRange (p, step, requested));
    return snapToRange (p, step, fromProportion (p, proportion));
}

float assignedWholeNumber (const ParameterInfo& p, float requested) noexcept
{
    // Limited first: lround of a value beyond the long range is undefined.
    const double limited = std::fmax (-1.0e9, std::fmin (1.0e9, static_cast<double> (requested)));
    return clampTo (static_cast<float> (std::lround (limited)), p.minimum, p.maximum);
}
} // namespace

float assignedValue (const ParameterInfo& parameter, float current, float requested) noexcept
{
    // A NaN would pass every clamp and reach the DSP.
    if (! std::isfinite (requested))
        return current;

    return requested == current ? current : heldValueFor (parameter, requested);
}

float heldValueFor (const ParameterInfo& parameter, float requested) noexcept
{
    return parameter.kind == ParameterInfo::Kind::integer ? assignedWholeNumber (parameter, requested)
                                                          : assignedFloat (parameter, requested);
}

ParameterValues defaultParameterValues() noexcept
{
    ParameterValues values {};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = parameterDefinitions[i].defaultValue;
    return values;
}

ChainSettings settingsFrom (const ParameterValues& values) noexcept
{
    using namespace parameter_index;
    ChainSettings settings;
    settings.dryDb = values[dry];
    settings.wetDb = values[wet];
    settings.mindPercent = values[mind];
    settings.voiceCount = static_cast<int> (values[voiceCount]);
    for (int v = 0; v < ChainSettings::numVoices; ++v)
        settings.voices[static_cast<size_t> (v)] = { values[static_cast<size_t> (Phase (v))],
                                                     values[static_cast<size_t> (Depth (v))],
                                                     values[static_cast<size_t> (Rate (v))],
                                                     values[static_cast<size_t> (Shape (v))] };
    return settings;
}
