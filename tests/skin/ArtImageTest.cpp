/*
 * Checks ArtImage against reference decodes of the embedded resources: its design size, which of
 * its two renderings a given scale picks, drawing the whole picture or a part of it into a scaled
 * context, and sharing decoded images through juce::ImageCache. The helpers decode a resource
 * straight from the registry, draw an ArtImage into an image sized in physical pixels, and compare
 * two images pixel by pixel. The last test checks that decodeAhead fills the cache before any
 * drawing, so that imageFor later finds those same images.
 */
#include "skin/ArtImage.h"
#include "skin/ResourceRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
juce::Image decoded (const std::string& fileName)
{
    const auto entry = getResourceRegistry().get (fileName);
    // juce::ImageFileFormat::loadFrom decodes a fresh copy without the image cache, so the
    // reference does not depend on anything ArtImage has cached.
    return juce::ImageFileFormat::loadFrom (entry.data, (size_t) entry.size);
}

/** `art` drawn whole into its design rectangle through a context that has
    `scale` physical pixels per unit. */
juce::Image drawnAt (const ArtImage& art, int scale)
{
    // The target is sized in physical pixels and starts transparent. For example, the 76 x 44
    // overlay at scale 2 gives 152 x 88.
    juce::Image target (juce::Image::ARGB, art.getWidth() * scale, art.getHeight() * scale, true);
    juce::Graphics g (target);
    // After this transform one design unit covers `scale` pixels, so drawInto sees a context as
    // fine as the scale and can pick its rendering from it.
    g.addTransform (juce::AffineTransform::scale ((float) scale));
    art.drawInto (g, art.getBounds().toFloat());
    return target;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Images of different sizes fail before the loop, so getPixelAt is only called inside both
    // images.
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                return false;
    return true;
}
} // namespace

TEST (ArtImage, KnowsItsDesignSizeAndItsTwoRenderings)
{
    const auto art = ArtImage::named ("overlay_dry.png");
    ASSERT_TRUE (art.isValid());
    EXPECT_TRUE (art.hasTwoX());
    EXPECT_EQ (art.getBounds(), juce::Rectangle<int> (76, 44));

    EXPECT_FALSE (ArtImage::named ("missing.png").isValid());
    EXPECT_FALSE (ArtImage::named ("layout.json").isValid()) << "not a picture";
    EXPECT_FALSE (ArtImage::named ("missing.png").imageFor (2.0f).isValid());

    struct Case
    {
        float scale;
        int pixelsPerUnit;
    };
    // Any scale above 1, even 1.0000001, asks for 2 pixels per unit. Scale 3 still gets 2, the
    // finest of the two renderings.
    for (const auto& c : { Case { 0.75f, 1 }, Case { 1.0f, 1 }, Case { 1.0000001f, 1 }, Case { 1.25f, 2 },
                           Case { 2.0f, 2 }, Case { 3.0f, 2 } })
        EXPECT_EQ (art.pixelsPerUnitFor (c.scale), c.pixelsPerUnit) << c.scale;
}

TEST (ArtImage, DrawsThe2xRenderingWhereTheContextIsFiner)
{
    // Pixel for pixel: the 1x file at 1x, the 2x file at 2x, not an enlargement.
    const auto art = ArtImage::named ("voicecount_2_on.png");
    EXPECT_TRUE (samePixels (drawnAt (art, 1), decoded ("voicecount_2_on.png")));
    EXPECT_TRUE (samePixels (drawnAt (art, 2), decoded ("voicecount_2_on@2x.png")));

    // Decoded once per process and scale: every ArtImage of a file shares it.
    const auto again = ArtImage::named ("voicecount_2_on.png");
    // The test compares pixel data pointers, not pixel values: a second ArtImage of the same file
    // must hand back the very same decoded image.
    EXPECT_EQ (again.imageFor (2.0f).getPixelData(), art.imageFor (2.0f).getPixelData());
}

TEST (ArtImage, DrawsAPartInDesignUnits)
{
    // Frame 1 of a filmstrip of 72 x 72 frames, at 2x, is rows 144..287 of the 2x strip.
    const auto strip = ArtImage::named ("knob_filmstrip_72x72.png");
    // The design height of 6552 holds 91 frames of 72 units each.
    EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (72, 6552));
    juce::Image target (juce::Image::ARGB, 144, 144, true);
    {
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        // The source rectangle is in design units: y 72 is frame 1, which the 2x context reads
        // from the 2x file.
        strip.drawInto (g, { 0.0f, 0.0f, 72.0f, 72.0f }, { 0, 72, 72, 72 });
    }
    EXPECT_TRUE (samePixels (target, decoded ("knob_filmstrip_72x72@2x.png").getClippedImage ({ 0, 144, 144, 144 })));
}

TEST (ArtImage, APictureWithOneRenderingDrawsItEverywhere)
{
    juce::Image plain (juce::Image::ARGB, 3, 2, true);
    plain.clear (plain.getBounds(), juce::Colours::red);
    // An image with no @2x file behind it, so there is only one rendering to draw at any scale.
    const auto art = ArtImage::fromImage (plain);
    EXPECT_TRUE (art.isValid());
    EXPECT_FALSE (art.hasTwoX());
    EXPECT_EQ (art.pixelsPerUnitFor (2.0f), 1);
    // At 2x the 3 x 2 picture is stretched to 6 x 4, so pixel (2, 1) still falls on the red
    // picture.
    EXPECT_EQ (drawnAt (art, 2).getPixelAt (2, 1), juce::Colours::red);
}

TEST (ArtImage, DecodesAheadWhatDrawingThenFindsInTheCache)
{
    const std::vector<std::string> names { "overlay_v2-rate.png", "overlay_v1-phase.png", "help_on.png" };
    std::vector<ArtImage> pictures;
    for (const auto& name : names)
        pictures.push_back (ArtImage::named (name));
    pictures.push_back (pictures[0]); // the same picture twice is decoded once

    // Drops ".png" (4 characters), adds "@2x.png", and looks up the cache under the address of
    // that resource's embedded data. The test expects this to be the key that decodeAhead uses.
    const auto cachedTwoX = [] (const std::string& name) {
        const auto entry = getResourceRegistry().get (name.substr (0, name.size() - 4) + "@2x.png");
        return juce::ImageCache::getFromHashCode ((juce::int64) (juce::pointer_sized_int) entry.data);
    };
    // Clears cache entries held by nothing else, so that a hit after decodeAhead comes from
    // decodeAhead and not from an earlier test.
    juce::ImageCache::releaseUnusedImages();
    for (const auto& name : names)
        ASSERT_FALSE (cachedTwoX (name).isValid()) << name << " was decoded before";

    ArtImage::decodeAhead (pictures, 2.0f);
    for (size_t i = 0; i < names.size(); ++i)
    {
        const auto cached = cachedTwoX (names[i]);
        ASSERT_TRUE (cached.isValid()) << names[i];
        EXPECT_TRUE (samePixels (cached, decoded (names[i].substr (0, names[i].size() - 4) + "@2x.png")));
        // imageFor must return the cached image itself, so drawing decodes nothing a second time.
        EXPECT_EQ (pictures[i].imageFor (2.0f).getPixelData(), cached.getPixelData()) << names[i];
    }
}
