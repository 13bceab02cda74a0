/*
 * Builds the version label for the window's bottom strip. buildString is static and runs once, at
 * construction, from the host's wrapper type, so the text never changes afterwards.
 */
#include "editor/BoringArea.h"

#include "Version.h"

namespace
{
juce::String formatName (juce::AudioProcessor::WrapperType type)
{
    // Both Audio Unit kinds show as AU. Standalone and any other wrapper give an empty name, which
    // leaves a trailing space after the version.
    switch (type)
    {
        case juce::AudioProcessor::wrapperType_VST: return "VST";
        case juce::AudioProcessor::wrapperType_VST3: return "VST3";
        case juce::AudioProcessor::wrapperType_AudioUnit:
        case juce::AudioProcessor::wrapperType_AudioUnitv3: return "AU";
        case juce::AudioProcessor::wrapperType_AAX: return "AAX";
        default: return {};
    }
}
} // namespace

juce::String BoringArea::buildString (juce::AudioProcessor::WrapperType type)
{
    // The minor number always shows two digits: 1.0.55 reads "v1.00.55".
    return "v" + juce::String (versionMajor) + "." + juce::String (versionMinor).paddedLeft ('0', 2) + "."
        + juce::String (versionPatch) + " " + formatName (type);
}

BoringArea::BoringArea (juce::AudioProcessor::WrapperType type)
    : bannerFont ("arial", 11.0f, juce::Font::plain)
{
    // The label is named and given the component ID "Build String", and shows the text built once
    // from the wrapper type.
    buildStringLabel = std::make_unique<juce::Label> ("Build String", buildString (type));
    buildStringLabel->setJustificationType (juce::Justification::left);
    buildStringLabel->setFont (bannerFont);
    buildStringLabel->setColour (juce::Label::textColourId, juce::Colour (0xff2c2c2c));
    buildStringLabel->setComponentID ("Build String");
    // Clicks go through to the editor, which opens its menu on a right click.
    buildStringLabel->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*buildStringLabel);
}

BoringArea::~BoringArea() = default;
