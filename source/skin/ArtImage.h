#pragma once

#include "skin/ResourceRegistry.h"

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

/** One picture of the artwork, embedded in two renderings of the same
    vectors: "name.png" at one pixel per design unit and "name@2x.png" at two.
    It is drawn in design units, from the 2x rendering wherever the graphics
    context has more than one physical pixel per unit (a window above 100 %,
    or a HiDPI screen), so it stays sharp instead of being enlarged.

    Each rendering is decoded through JUCE's image cache the first time it is
    drawn and then kept: every window of the process shares one decoded copy
    per picture and scale, and a window that is never drawn above 1x never
    decodes the large renderings. Message thread only. */
class ArtImage
{
public:
    ArtImage() = default;

    /** The embedded picture with this original file name ("knob_filmstrip_72x72.png");
        an invalid ArtImage when the resources hold no such file. */
    static ArtImage named (const std::string& fileName);

    /** A picture that exists in one rendering only, drawn from it at every scale. */
    static ArtImage fromImage (const juce::Image& image);

    bool isValid() const noexcept { return width > 0 && height > 0; }
    const std::string& getFileName() const noexcept { return fileName; }

    /** Width and height in design units: the 1x rendering's pixel size. */
    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    juce::Rectangle<int> getBounds() const noexcept { return { width, height }; }

    /** Whether both are the same embedded picture (so one may stand for the other). */
    bool isSameEmbeddedPicture (const ArtImage& other) const noexcept
    {
        return ! fileName.empty() && fileName == other.fileName;
    }

    /** Whether a 2x rendering is embedded. */
    bool hasTwoX() const noexcept { return twoX.data != nullptr; }

    /** Pixels per design unit of the rendering drawn at `physicalScale`
        physical pixels per design unit: 2 above 1x when there is a 2x
        rendering, 1 otherwise. */
    int pixelsPerUnitFor (float physicalScale) const noexcept;

    /** That rendering, decoded (an invalid image for an invalid ArtImage). */
    juce::Image imageFor (float physicalScale) const;

    /** Draws the part `source` of the picture (design units) into
        `destination` (the context's units), from the rendering that suits
        the context's physical scale. */
    void drawInto (juce::Graphics& g, juce::Rectangle<float> destination, juce::Rectangle<int> source) const;

    /** Draws the whole picture into `destination`. */
    void drawInto (juce::Graphics& g, juce::Rectangle<float> destination) const;

    /** Decodes, for each of these pictures, the rendering it draws at
        `physicalScale`, unless it is decoded already: about half of the
        bytes on a helper thread while the calling thread decodes the rest,
        into the image cache where drawing finds them. A window's first
        paint, which needs every picture, then waits for the larger half
        instead of each picture in turn. Message thread only. */
    static void decodeAhead (const std::vector<ArtImage>& pictures, float physicalScale);

    /** Physical pixels per unit of the context's coordinates: the product of
        every transform on the way to the screen (the window's size, the
        host's display scale). */
    static float physicalScaleOf (juce::Graphics& g);

private:
    std::string fileName;
    ResourceEntry oneX, twoX;
    int width = 0, height = 0;
    mutable juce::Image decodedOneX, decodedTwoX;
};
