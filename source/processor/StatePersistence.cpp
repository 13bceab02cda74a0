#include "processor/PluginProcessor.h"

#include <cmath>

// The saved state is the plain value of every parameter as one attribute of a
// "Moist_XML" element, named after the parameter with spaces as underscores.
// Each parameter finds its own attribute by name, so order and extra
// attributes never matter, and a missing one means that parameter's default.

namespace
{
juce::String attributeNameFor (const juce::AudioProcessorParameter& parameter)
{
    return parameter.getName (50).replace (" ", "_");
}
} // namespace

void GLOAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement state (stateTagName);

    for (auto* parameter : getParameters())
    {
        const auto name = attributeNameFor (*parameter);

        if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (parameter))
            state.setAttribute (name, (double) f->get());
        else if (auto* i = dynamic_cast<juce::AudioParameterInt*> (parameter))
            state.setAttribute (name, juce::roundToInt ((float) i->get()));
    }

    destData.reset();
    copyXmlToBinary (state, destData);
}

void GLOAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    const auto state = getXmlFromBinary (data, sizeInBytes);

    // Compared without JUCE's hasTagName, which accepts other letter cases but
    // asserts on them; states saved with another case must still load.
    if (state == nullptr || ! state->getTagName().equalsIgnoreCase (stateTagName))
        return;

    for (auto* parameter : getParameters())
    {
        const auto name = attributeNameFor (*parameter);

        if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (parameter))
        {
            const double fallback = f->convertFrom0to1 (parameter->getDefaultValue());
            const double value = state->getDoubleAttribute (name, fallback);
            // JUCE reads "nan" and "inf" texts; a NaN would pass the range
            // clamp and poison the audio, so a non-number means the default.
            *f = (float) (std::isfinite (value) ? value : fallback);
        }
        else if (auto* i = dynamic_cast<juce::AudioParameterInt*> (parameter))
        {
            const int fallback = juce::roundToInt (i->convertFrom0to1 (parameter->getDefaultValue()));
            *i = state->getIntAttribute (name, fallback);
        }
    }
}
