#include "skin/ArtImageComponent.h"

void ArtImageComponent::setArt (const ArtImage& newArt)
{
    // The same picture again (a layout applied anew) keeps what is decoded.
    if (newArt.isSameEmbeddedPicture (art))
        return;

    art = newArt;
    repaint();
}

void ArtImageComponent::paint (juce::Graphics& g)
{
    if (! art.isValid())
    {
        juce::ImageComponent::paint (g);
        return;
    }

    g.setOpacity (1.0f);
    const auto area = getImagePlacement().appliedTo (art.getBounds().toFloat(), getLocalBounds().toFloat());
    art.drawInto (g, area);
}
