#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The plug-in's look: every text in the embedded retro typeface, knobs drawn
    as filmstrip frames, popup-menu items in our own manner; everything else
    is JUCE's V3 look. */
class LookAndFeel_Gloamery : public juce::LookAndFeel_V3
{
public:
    LookAndFeel_Gloamery();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    int getSliderThumbRadius (juce::Slider&) override;

    /** JUCE resolves a plain font's typeface through the process-wide default
        look and feel, not this one; the menu's font names our face itself so
        the menu is measured and drawn in it. */
    juce::Font getPopupMenuFont() override;

    /** Frame of a filmstrip of `frameCount` frames for a position 0 … 1 along the knob's range. */
    static int frameForProportion (int frameCount, double proportion);

private:
    /** Draws a menu item's icon, or its tick, at the right of `r` and takes its width off `r`. */
    void drawMenuIcon (juce::Graphics&, juce::Rectangle<int>& r, const juce::Drawable* icon, bool isTicked);
};
