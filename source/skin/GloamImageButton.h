#pragma once

#include "skin/ArtImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

/** An image button whose pictures come from the embedded resources by name
    stem (stem + "_on_png" / "_off_png"), and which can answer clicks over a
    hit rectangle that differs from its drawn area. Clicking toggles it.
    It draws its pictures as ArtImages, so they stay sharp at any size of the
    window; juce::ImageButton's own images are the 1x renderings. */
class GloamImageButton : public juce::ImageButton
{
public:
    /** @param swapOnOff  show the "off" picture normally and the "on" one while
                          pressed or toggled on */
    GloamImageButton (const std::string& name, const std::string& resourceBase, juce::Button::Listener* listener,
                      bool swapOnOff);
    ~GloamImageButton() override;

    /** The pictures for the normal, pointed-at and pressed-or-on states.
        @param resizeToFit  make the button the size of the normal picture */
    void setArtImages (const ArtImage& normal, const ArtImage& over, const ArtImage& down, bool resizeToFit);

    /** Hit area in the parent's coordinates; a width of 0 means the button's own bounds. */
    void setHitRect (int x, int y, int width, int height) noexcept { hitRect = { x, y, width, height }; }
    juce::Rectangle<int> getHitRect() const noexcept { return hitRect; }

    bool hitTest (int x, int y) override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Rectangle<int> hitRect;
    ArtImage normalArt, overArt, downArt;
};
