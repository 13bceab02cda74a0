/*
 * Builds the processor's parameters from parameterDefinitions. Each entry's kind picks an integer
 * parameter, a float whose text is a shape name, or a plain float. createParameters adds them one
 * by one and keeps typed pointers to each. The ID is the display name, so renaming a definition
 * changes the ID that saved sessions look up.
 */
#include "processor/Parameters.h"
#include "processor/PluginProcessor.h"

juce::String shapeValueToText (float value, int /*maximumStringLength*/)
{
    // The value truncates toward zero to a name's index, so 2.9 shows name 2. A negative index, or
    // one past the end of shapeNames, shows the first name.
    const auto index = static_cast<int> (value);
    return (index >= 0 && index < static_cast<int> (shapeNames.size())) ? shapeNames[(size_t) index] : shapeNames[0];
}

namespace
{
// A parameter's ID is its display name; version hint 0 keeps the IDs that
// existing sessions were saved with.
juce::ParameterID idFor (const juce::String& name) { return { name, 0 }; }

juce::RangedAudioParameter* makeParameter (const ParameterInfo& info)
{
    const juce::String name (info.name);
    switch (info.kind)
    {
        case ParameterInfo::Kind::integer:
            return new juce::AudioParameterInt (idFor (name), name, (int) info.minimum, (int) info.maximum,
                                                (int) info.defaultValue);

        // Interval 0 gives no step, and skew 1 without symmetric skew keeps the range linear. Only
        // the text differs from a plain float: it names the shape.
        case ParameterInfo::Kind::shape:
            return new juce::AudioParameterFloat (
                idFor (name), name, juce::NormalisableRange<float> (info.minimum, info.maximum, 0.0f, 1.0f, false),
                info.defaultValue,
                juce::AudioParameterFloatAttributes().withStringFromValueFunction (shapeValueToText));

        case ParameterInfo::Kind::continuous:
        default:
            // JUCE's (id, name, min, max, default) form gives a 0.01 step and a
            // two-decimal text, which is exactly what every non-shape control shows.
            return new juce::AudioParameterFloat (idFor (name), name, info.minimum, info.maximum, info.defaultValue);
    }
}

// Adds the definition at index, which the processor then owns, and returns it cast to the caller's
// type. A kind that makes another type returns null while the parameter stays added.
template <typename Parameter>
Parameter* add (GLOAudioProcessor& processor, int index)
{
    auto* parameter = makeParameter (parameterDefinitions[(size_t) index]);
    processor.addParameter (parameter);
    return dynamic_cast<Parameter*> (parameter);
}
} // namespace

void GLOAudioProcessor::createParameters()
{
    using namespace parameter_index;
    dryParam = add<juce::AudioParameterFloat> (*this, dry);
    wetParam = add<juce::AudioParameterFloat> (*this, wet);
    mindParam = add<juce::AudioParameterFloat> (*this, mind);
    voiceCountParam = add<juce::AudioParameterInt> (*this, voiceCount);

    // Added after the four globals, voice by voice: phase, depth, rate, shape. Each pointer
    // matches its definition's index, but the processor's parameter list follows the order of
    // these calls.
    for (int v = 0; v < 3; ++v)
    {
        const auto voice = (size_t) v;
        phaseParams[voice] = add<juce::AudioParameterFloat> (*this, Phase (v));
        depthParams[voice] = add<juce::AudioParameterFloat> (*this, Depth (v));
        rateParams[voice] = add<juce::AudioParameterFloat> (*this, Rate (v));
        shapeParams[voice] = add<juce::AudioParameterFloat> (*this, Shape (v));
    }
}
