#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** The strip along the bottom of the window: the build string, naming the
    plug-in format the host loaded us in. Draws no background of its own. */
class BoringArea : public juce::Component
{
public:
    explicit BoringArea (juce::AudioProcessor::WrapperType wrapperType);
    ~BoringArea() override;

    /** "v" and the version with its minor number in two digits ("v1.00.55 "
        for 1.0.55), followed by the format's short name (empty when standalone). */
    static juce::String buildString (juce::AudioProcessor::WrapperType wrapperType);

    juce::Font bannerFont;
    std::unique_ptr<juce::Label> buildStringLabel;
};
