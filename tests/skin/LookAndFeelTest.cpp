/*
 * Checks LookAndFeel_Gloamery by drawing into off-screen images and reading pixels back. It covers
 * which typeface every font request resolves to, how a knob proportion picks a filmstrip frame,
 * how popup menu separators, highlights and ticks are placed, and where a TextureKnob's frame
 * lands. The drawItem helper renders one 200-pixel-wide menu item into a cleared, transparent
 * image, so any pixel with alpha above zero was painted by drawPopupMenuItem.
 */
#include "skin/LookAndFeel_Gloamery.h"
#include "skin/GLOKnob.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

namespace
{
// The item is never a submenu, is labelled "Item", and has no shortcut text, icon or text colour;
// the other flags are passed straight through.
juce::Image drawItem (LookAndFeel_Gloamery& lf, int height, bool separator, bool active, bool highlighted, bool ticked)
{
    juce::Image image (juce::Image::ARGB, 200, height, true);
    juce::Graphics g (image);
    lf.drawPopupMenuItem (g, { 0, 0, 200, height }, separator, active, highlighted, ticked, false, "Item", {}, nullptr,
                          nullptr);
    return image;
}
} // namespace

TEST (LookAndFeel, EveryFontIsTheEmbeddedFace)
{
    LookAndFeel_Gloamery lf;
    // A named bold system font is requested, yet it must resolve to the same face as the default
    // font.
    const auto face = lf.getTypefaceForFont (juce::Font ("Arial", 12.0f, juce::Font::bold));
    ASSERT_NE (face, nullptr);
    EXPECT_EQ (face->getName(), lf.getTypefaceForFont (juce::Font()).get()->getName());
    EXPECT_TRUE (face->getName().containsIgnoreCase ("64")) << face->getName();

    // The menu measures and draws its items in the same face.
    EXPECT_EQ (lf.getPopupMenuFont().getTypefacePtr()->getName(), face->getName());
}

TEST (LookAndFeel, FramesFollowTheLinearProportion)
{
    // Over 91 frames (indices 0 to 90) the cases fit truncation: 0.5 × 90 = 45, and 0.999 × 90 =
    // 89.91 lands on 89, so only exactly 1.0 reaches frame 90.
    const std::pair<double, int> cases[] = { { 0.0, 0 }, { 0.5, 45 }, { 0.999, 89 }, { 1.0, 90 } };
    for (const auto& [proportion, frame] : cases)
        EXPECT_EQ (LookAndFeel_Gloamery::frameForProportion (91, proportion), frame) << proportion;

    LookAndFeel_Gloamery lf;
    // The thumb radius is zero even for a plain juce::Slider that is not a TextureKnob.
    EXPECT_EQ (lf.getSliderThumbRadius (*std::make_unique<juce::Slider>()), 0);
}

TEST (LookAndFeel, SeparatorLines)
{
    LookAndFeel_Gloamery lf;
    const auto image = drawItem (lf, 8, true, true, false, false);
    // In an 8-pixel separator item the line fills only rows 3 and 4, each with its own colour and
    // alpha, so rows 2 and 5 must stay empty.
    EXPECT_EQ (image.getPixelAt (100, 3).getAlpha(), 0x33);
    EXPECT_EQ (image.getPixelAt (100, 4), juce::Colour (0x66ffffff));
    EXPECT_EQ (image.getPixelAt (100, 2).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (100, 5).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (2, 3).getAlpha(), 0) << "5 pixels are kept free at each side";
}

TEST (LookAndFeel, HighlightFillsEvenInactiveItems)
{
    LookAndFeel_Gloamery lf;
    lf.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff202020));
    lf.setColour (juce::PopupMenu::textColourId, juce::Colour (0xfff8f8ff));

    // The item is highlighted but inactive, and the fill still appears, inset one pixel from the
    // item's top edge.
    const auto inactive = drawItem (lf, 20, false, false, true, false);
    EXPECT_EQ (inactive.getPixelAt (190, 1), juce::Colour (0xff202020));
    EXPECT_EQ (inactive.getPixelAt (190, 0).getAlpha(), 0) << "1 pixel inset";

    const auto plain = drawItem (lf, 20, false, true, false, false);
    // Without the highlight flag, the right end of the row gets no fill.
    EXPECT_EQ (plain.getPixelAt (190, 10).getAlpha(), 0);
}

TEST (LookAndFeel, TickedItemDrawsATickAtTheRight)
{
    LookAndFeel_Gloamery lf;
    lf.setColour (juce::PopupMenu::headerTextColourId, juce::Colours::red);
    const auto ticked = drawItem (lf, 20, false, true, false, true);
    const auto unticked = drawItem (lf, 20, false, true, false, false);

    // Counts pixels in the rightmost 25 columns that only the ticked item paints, so anything
    // drawn in both images cancels out.
    int tickPixels = 0;
    for (int x = 175; x < 200; ++x)
        for (int y = 0; y < 20; ++y)
            tickPixels +=
                (ticked.getPixelAt (x, y).getAlpha() > 0 && unticked.getPixelAt (x, y).getAlpha() == 0) ? 1 : 0;
    EXPECT_GT (tickPixels, 10);
}

TEST (LookAndFeel, KnobDrawsItsFrameAtTheOffset)
{
    juce::AudioParameterFloat parameter (juce::ParameterID { "P", 0 }, "P", 0.0f, 1.0f, 1.0f);
    TextureKnob knob (&parameter, 0.0f, 0.01f);
    LookAndFeel_Gloamery lf;

    // A strip of three 2x2 frames, each one flat colour.
    juce::Image strip (juce::Image::ARGB, 2, 6, true);
    strip.clear ({ 0, 0, 2, 2 }, juce::Colours::red);
    strip.clear ({ 0, 2, 2, 2 }, juce::Colours::green);
    strip.clear ({ 0, 4, 2, 2 }, juce::Colours::blue);
    // Three 2×2 frames; the offset (3, 1) should put the chosen frame's top-left corner at canvas
    // pixel (3, 1).
    knob.setFilmstrip (ArtImage::fromImage (strip), 3, 2, 2);
    knob.setImageOffset (3, 1);

    // The parameter's top value is a float just below 1; the knob still reaches its last frame.
    ASSERT_EQ (knob.valueToProportionOfLength (knob.getValue()), 1.0);
    juce::Image canvas (juce::Image::ARGB, 8, 8, true);
    {
        juce::Graphics g (canvas);
        lf.drawRotarySlider (g, 0, 0, 8, 8, 1.0f, 0.0f, 1.0f, knob);
    }
    // The last frame is blue, and it must cover the 2×2 square from (3, 1) to (4, 2), while (2,
    // 1), just left of the offset, stays empty.
    EXPECT_EQ (canvas.getPixelAt (3, 1), juce::Colours::blue);
    EXPECT_EQ (canvas.getPixelAt (4, 2), juce::Colours::blue);
    EXPECT_EQ (canvas.getPixelAt (2, 1).getAlpha(), 0);

    juce::Slider plain;
    juce::Image untouched (juce::Image::ARGB, 8, 8, true);
    juce::Graphics g (untouched);
    // A plain juce::Slider has no filmstrip, so the same call leaves the offset pixel transparent.
    lf.drawRotarySlider (g, 0, 0, 8, 8, 1.0f, 0.0f, 1.0f, plain);
    EXPECT_EQ (untouched.getPixelAt (3, 1).getAlpha(), 0);
}
