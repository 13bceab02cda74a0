/*
 * Builds toggle buttons whose pictures come from the embedded resources and draws them through
 * ArtImage, so each state's picture stays sharp at any window scale. juce::ImageButton is still
 * given the 1x renderings, which size the button in design units, while paintButton does the
 * drawing itself. A hit rectangle in the parent's coordinates can stand in for the button's bounds
 * when deciding which clicks it takes.
 */
#include "skin/GloamImageButton.h"

#include "BinaryData.h"

namespace
{
/** The picture embedded under this resource name ("voicecount_1_on_png"). */
ArtImage artForResource (const std::string& resourceName)
{
    // Maps the resource name to the file name it was embedded from; when no such resource exists,
    // the result is an invalid ArtImage.
    const char* fileName = BinaryData::getNamedResourceOriginalFilename (resourceName.c_str());
    return fileName != nullptr ? ArtImage::named (fileName) : ArtImage();
}
} // namespace

GloamImageButton::GloamImageButton (const std::string& name, const std::string& resourceBase,
                                    juce::Button::Listener* listener, bool swapOnOff)
    : juce::ImageButton (juce::String::fromUTF8 (name.c_str()))
{
    auto on = artForResource (resourceBase + "_on_png");
    auto off = artForResource (resourceBase + "_off_png");
    if (swapOnOff)
        std::swap (on, off);

    // The "on" picture serves the normal and pointed-at states, and "off" serves pressed or
    // toggled on; swapOnOff reverses this.
    setArtImages (on, on, off, true);

    setWantsKeyboardFocus (false);
    if (listener != nullptr)
        addListener (listener);
    setClickingTogglesState (true);
    setComponentID (juce::String::fromUTF8 (name.c_str()));
}

GloamImageButton::~GloamImageButton() = default;

void GloamImageButton::setArtImages (const ArtImage& normal, const ArtImage& over, const ArtImage& down,
                                     bool resizeToFit)
{
    normalArt = normal;
    overArt = over;
    downArt = down;
    // The 1x renderings are measured in design units, so resizeToFit gives the button the normal
    // picture's size in design units.
    setImages (resizeToFit, false, true, normal.imageFor (1.0f), 1.0f, juce::Colours::transparentBlack,
               over.imageFor (1.0f), 1.0f, juce::Colours::transparentBlack, down.imageFor (1.0f), 1.0f,
               juce::Colours::transparentBlack, 0.0f);
}

bool GloamImageButton::hitTest (int x, int y)
{
    // The picture's transparency plays no part: the whole rectangle counts.
    if (hitRect.getWidth() > 0)
        return hitRect.contains (x + getX(), y + getY());

    return x >= 0 && y >= 0 && x < getWidth() && y < getHeight();
}

void GloamImageButton::paintButton (juce::Graphics& g, bool, bool)
{
    // The state's picture as juce::ImageButton shows it: at its own size, centred.
    const auto& art = (isDown() || getToggleState()) ? downArt : isOver() ? overArt : normalArt;
    if (! art.isValid())
        return;

    // Integer centring: a 40-wide button with a 30-wide picture draws it at x = 5.
    const int x = (getWidth() - art.getWidth()) / 2, y = (getHeight() - art.getHeight()) / 2;
    g.setOpacity (1.0f);
    art.drawInto (g, juce::Rectangle<int> (x, y, art.getWidth(), art.getHeight()).toFloat());
}
