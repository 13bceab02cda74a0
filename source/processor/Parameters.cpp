#include "processor/Parameters.h"
#include "processor/PluginProcessor.h"

const std::array<const char*, 4> shapeNames { "SINE", "RAMP DOWN", "SQUARE", "RAMP UP" };

const std::array<const char*, 16> parameterUnits {
    "dB", "dB", "%", "voices",
    "degrees", "%", "Hz", "shape",
    "degrees", "%", "Hz", "shape",
    "degrees", "%", "Hz", "shape",
};

juce::String shapeValueToText (float value, int /*maximumStringLength*/)
{
    const auto index = static_cast<int> (value);
    return (index >= 0 && index < static_cast<int> (shapeNames.size())) ? shapeNames[(size_t) index]
                                                                          : shapeNames[0];
}

namespace
{
// A parameter's ID is its display name; version hint 0 keeps the IDs that
// existing sessions were saved with.
juce::ParameterID idFor (const juce::String& name) { return { name, 0 }; }

juce::AudioParameterFloat* makeStepped (const juce::String& name, float min, float max, float def)
{
    // JUCE's (id, name, min, max, default) form gives a 0.01 step and a
    // two-decimal text, which is exactly what every non-shape control shows.
    return new juce::AudioParameterFloat (idFor (name), name, min, max, def);
}

juce::AudioParameterFloat* makeShape (const juce::String& name)
{
    return new juce::AudioParameterFloat (idFor (name), name,
                                          juce::NormalisableRange<float> (0.0f, 3.0f, 0.0f, 1.0f, false),
                                          ParameterDefaults::shape,
                                          juce::AudioParameterFloatAttributes().withStringFromValueFunction (shapeValueToText));
}
} // namespace

void GLOAudioProcessor::createParameters()
{
    addParameter (dryParam = makeStepped ("Dry", -18.0f, 3.0f, ParameterDefaults::dry));
    addParameter (wetParam = makeStepped ("Wet", -18.0f, 3.0f, ParameterDefaults::wet));
    addParameter (mindParam = makeStepped ("Mind", 0.0f, 100.0f, ParameterDefaults::mind));
    addParameter (voiceCountParam = new juce::AudioParameterInt (idFor ("Voice Count"), "Voice Count", 1, 3,
                                                                 ParameterDefaults::voiceCount));

    for (int v = 0; v < 3; ++v)
    {
        const auto prefix = "Voice " + juce::String (v + 1);
        addParameter (phaseParams[v] = makeStepped (prefix + " Phase", 0.0f, 359.9f, ParameterDefaults::phase (v)));
        addParameter (depthParams[v] = makeStepped (prefix + " Depth", 0.0f, 100.0f, ParameterDefaults::depth));
        addParameter (rateParams[v] = makeStepped (prefix + " Rate", 0.01f, 1.0f, ParameterDefaults::rate (v)));
        addParameter (shapeParams[v] = makeShape (prefix + " Shape"));
    }
}
