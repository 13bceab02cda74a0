#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

/** An image button whose pictures come from the embedded resources by name
    stem (stem + "_on_png" / "_off_png"), and which can answer clicks over a
    hit rectangle that differs from its drawn area. Clicking toggles it. */
class GloamImageButton : public juce::ImageButton
{
public:
    /** @param swapOnOff  show the "off" picture normally and the "on" one while
                          pressed or toggled on */
    GloamImageButton (const std::string& name, const std::string& resourceBase, juce::Button::Listener* listener,
                      bool swapOnOff);
    ~GloamImageButton() override;

    /** Hit area in the parent's coordinates; a width of 0 means the button's own bounds. */
    void setHitRect (int x, int y, int width, int height) noexcept { hitRect = { x, y, width, height }; }
    juce::Rectangle<int> getHitRect() const noexcept { return hitRect; }

    bool hitTest (int x, int y) override;

private:
    juce::Rectangle<int> hitRect;
};
