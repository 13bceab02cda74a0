/*
 * Draws the plug-in's look on top of JUCE's V3 look, and every font resolves to one embedded
 * typeface. A menu item is built from its right edge inwards: drawPopupMenuItem fills the
 * highlight, drawMenuIcon and then the submenu arrow each take their width off the row, and the
 * text fits into what is left. A rotary slider that is a TextureKnob shows one filmstrip frame,
 * chosen by frameForProportion.
 */
#include "skin/LookAndFeel_Gloamery.h"

#include "skin/GLOKnob.h"

#include "BinaryData.h"

namespace
{
void drawMenuSeparator (juce::Graphics& g, const juce::Rectangle<int>& area)
{
    auto r = area.reduced (5, 0);
    // Moves down to one pixel above the middle, clamped so rows of height 0 or 1 lose nothing. For
    // height 10 it removes 4, so the dark line falls on row 4 and the light line on row 5.
    r.removeFromTop (juce::jlimit (0, r.getHeight(), r.getHeight() / 2 - 1));

    g.setColour (juce::Colour (0x33000000));
    g.fillRect (r.removeFromTop (juce::jmin (1, r.getHeight())));
    g.setColour (juce::Colour (0x66ffffff));
    g.fillRect (r.removeFromTop (juce::jmin (1, r.getHeight())));
}

/** Draws the arrow at the right of `r` and takes its width off `r`. */
void drawSubMenuArrow (juce::Graphics& g, juce::Rectangle<int>& r, const juce::Font& font)
{
    const float arrowHeight = 0.6f * font.getAscent();
    const int arrowWidth = juce::jmin (r.getWidth(), (int) arrowHeight);
    const float x = (float) (r.getX() + r.getWidth() - arrowWidth);
    const float centreY = (float) (r.getY() + r.getHeight() / 2);

    juce::Path arrow;
    arrow.addTriangle (x, centreY - arrowHeight * 0.5f, x, centreY + arrowHeight * 0.5f, x + 0.6f * arrowHeight,
                       centreY);
    g.fillPath (arrow);
    r.removeFromRight (arrowWidth);
}
} // namespace

LookAndFeel_Gloamery::LookAndFeel_Gloamery() = default;

juce::Typeface::Ptr LookAndFeel_Gloamery::getTypefaceForFont (const juce::Font&)
{
    // Every font, whatever its name or style, resolves to the embedded face.
    return juce::Typeface::createSystemTypefaceFor (BinaryData::PrintChar21_ttf,
                                                    (size_t) BinaryData::PrintChar21_ttfSize);
}

void LookAndFeel_Gloamery::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                              bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                              const juce::String& text, const juce::String& shortcutKeyText,
                                              const juce::Drawable* icon, const juce::Colour* textColourToUse)
{
    if (isSeparator)
    {
        drawMenuSeparator (g, area);
        return;
    }

    // Ticked items take the header text colour, and a colour passed in by the caller overrides
    // either one.
    auto textColour = findColour (isTicked ? juce::PopupMenu::headerTextColourId : juce::PopupMenu::textColourId);
    if (textColourToUse != nullptr)
        textColour = *textColourToUse;

    auto r = area.reduced (1);

    // Highlighted inactive items are filled too: the pointer's row is always visible.
    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
    }

    g.setColour (textColour);
    if (! isActive)
        g.setOpacity (0.3f);

    auto font = getPopupMenuFont();
    // Keeps the text inside the row: a 20 px row allows at most about 15.4 px.
    const float maxFontHeight = (float) area.getHeight() / 1.3f;
    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);
    g.setFont (font);

    // The icon goes first and then the arrow, each from the right, so the text and the shortcut
    // share only the space left of both.
    drawMenuIcon (g, r, icon, isTicked);

    if (hasSubMenu)
        drawSubMenuArrow (g, r, font);

    r.removeFromLeft (juce::jmin (5, r.getWidth()));
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1, 0.0f);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHeight (font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

void LookAndFeel_Gloamery::drawMenuIcon (juce::Graphics& g, juce::Rectangle<int>& r, const juce::Drawable* icon,
                                         bool isTicked)
{
    // The icon slot is a quarter wider than the row is high, capped at the row width, so a 20 px
    // row gives 25 px. The slot is taken off even when there is no icon or tick.
    const int iconWidth = juce::jmin (r.getWidth(), (r.getHeight() * 5) / 4);
    // Insets 3 px on every side, and jmax keeps width and height from going negative in tiny rows.
    const juce::Rectangle<float> iconArea ((float) (r.getX() + r.getWidth() - iconWidth + 3), (float) (r.getY() + 3),
                                           (float) (juce::jmax (iconWidth, 6) - 6),
                                           (float) (juce::jmax (r.getHeight(), 6) - 6));

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea, true));
    }
    r.removeFromRight (iconWidth);
}

int LookAndFeel_Gloamery::frameForProportion (int frameCount, double proportion)
{
    // Truncates toward zero, so the last frame is reached only at proportion 1. With 64 frames,
    // 0.5 gives 31.5, which is frame 31, and 1.0 gives frame 63.
    return (int) ((double) (frameCount - 1) * proportion);
}

void LookAndFeel_Gloamery::drawRotarySlider (juce::Graphics& g, int x, int y, int, int, float, float, float,
                                             juce::Slider& slider)
{
    auto* knob = dynamic_cast<TextureKnob*> (&slider);
    // Sliders that are not TextureKnobs, and knobs without a valid filmstrip, draw nothing.
    if (knob == nullptr || ! knob->filmstrip.isValid())
        return;

    const double proportion = knob->valueToProportionOfLength (knob->getValue());
    const int frame = frameForProportion (knob->frameCount, proportion);
    const auto offset = knob->getImageOffset();

    const juce::Rectangle<int> destination (x + offset.x, y + offset.y, knob->frameWidth, knob->frameHeight);
    // Frames stack vertically in the filmstrip, so frame 31 of 72 px frames starts at source row
    // 2232. Each frame is drawn at frame size, whatever the slider's bounds.
    knob->filmstrip.drawInto (g, destination.toFloat(),
                              { 0, frame * knob->frameHeight, knob->frameWidth, knob->frameHeight });
}

int LookAndFeel_Gloamery::getSliderThumbRadius (juce::Slider&) { return 0; }

juce::Font LookAndFeel_Gloamery::getPopupMenuFont()
{
    const auto base = juce::LookAndFeel_V3::getPopupMenuFont();
    return juce::Font (getTypefaceForFont (base)).withHeight (base.getHeight());
}
