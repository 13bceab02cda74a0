#include "skin/GloamImageButton.h"

#include "BinaryData.h"

namespace
{
juce::Image imageNamed (const std::string& resourceName)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource (resourceName.c_str(), size);
    return data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
}
} // namespace

GloamImageButton::GloamImageButton (const std::string& name, const std::string& resourceBase,
                                    juce::Button::Listener* listener, bool swapOnOff)
    : juce::ImageButton (juce::String::fromUTF8 (name.c_str()))
{
    auto on = imageNamed (resourceBase + "_on_png");
    auto off = imageNamed (resourceBase + "_off_png");
    if (swapOnOff)
        std::swap (on, off);

    setImages (true, false, true, on, 1.0f, juce::Colours::transparentBlack, on, 1.0f, juce::Colours::transparentBlack,
               off, 1.0f, juce::Colours::transparentBlack, 0.0f);

    setWantsKeyboardFocus (false);
    if (listener != nullptr)
        addListener (listener);
    setClickingTogglesState (true);
    setComponentID (juce::String::fromUTF8 (name.c_str()));
}

GloamImageButton::~GloamImageButton() = default;

bool GloamImageButton::hitTest (int x, int y)
{
    // The picture's transparency plays no part: the whole rectangle counts.
    if (hitRect.getWidth() > 0)
        return hitRect.contains (x + getX(), y + getY());

    return x >= 0 && y >= 0 && x < getWidth() && y < getHeight();
}
