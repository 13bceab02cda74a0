#pragma once

#include "skin/ArtImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** An image component that draws an ArtImage: sharp at any size of the
    window. Until it is given one it behaves as a plain juce::ImageComponent. */
class ArtImageComponent : public juce::ImageComponent
{
public:
    using juce::ImageComponent::ImageComponent;

    /** Shows `art`, placed in the bounds as the component's placement says
        (centred and scaled to fit by default, like its base class). */
    void setArt (const ArtImage& art);
    const ArtImage& getArt() const noexcept { return art; }

    void paint (juce::Graphics&) override;

private:
    ArtImage art;
};
