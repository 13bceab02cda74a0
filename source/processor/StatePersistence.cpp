#include "processor/PluginProcessor.h"
#include "processor/ParameterValues.h"
#include "processor/StateText.h"

#include <algorithm>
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

/** Whole-number parameters are saved and read back as integers. */
bool isWholeNumber (const juce::AudioProcessorParameter& parameter)
{
    return dynamic_cast<const juce::AudioParameterInt*> (&parameter) != nullptr;
}
} // namespace

std::unique_ptr<juce::XmlElement> GLOAudioProcessor::createStateElement()
{
    auto state = std::make_unique<juce::XmlElement> (stateTagName);

    for (auto* parameter : getParameters())
    {
        const auto name = attributeNameFor (*parameter);

        if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (parameter))
            state->setAttribute (name, (double) f->get());
        else if (auto* i = dynamic_cast<juce::AudioParameterInt*> (parameter))
            state->setAttribute (name, juce::roundToInt ((float) i->get()));
    }
    return state;
}

void GLOAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    destData.reset();
    copyXmlToBinary (*createStateElement(), destData);
}

std::unique_ptr<juce::XmlElement> GLOAudioProcessor::readStateElement (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    // JUCE's envelope (copyXmlToBinary): a magic number, the text's length,
    // the UTF-8 text, which getXmlFromBinary would hand to JUCE's XML reader
    // unchecked; the text goes through the same checks as a preset file's.
    constexpr juce::uint32 juceXmlMagic = 0x21324356;
    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != juceXmlMagic)
        return {};

    const auto declaredLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    const int textLength = juce::jmin (sizeInBytes - 8, declaredLength);
    return parseStateText (bytes + 8, textLength);
}

void GLOAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto state = readStateElement (data, sizeInBytes);
    if (state == nullptr)
        return;

    // A program chosen before the state came (and still waiting for the
    // audio thread) would otherwise overwrite it: Ardour, reopening a
    // project, chooses the VST3's last preset again and then restores the
    // state saved after it.
    instanceStorage->programRequested = InstanceStorage::noProgramRequested;

    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const auto name = attributeNameFor (*parameter);
        const double fallback = ranged->convertFrom0to1 (parameter->getDefaultValue());
        const double value = isWholeNumber (*parameter)
            ? (double) state->getIntAttribute (name, juce::roundToInt (fallback))
            : state->getDoubleAttribute (name, fallback);
        // JUCE reads "nan" and "inf" texts; a NaN would pass the range
        // clamp and poison the audio, so a non-number means the default.
        setPlainValue (*parameter, std::isfinite (value) ? value : fallback);
    }
}
