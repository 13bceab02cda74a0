#include "skin/ArtImage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>

namespace
{
/** Above this physical scale the 2x rendering is drawn. Transforms multiply
    in float, so exactly 1 may arrive as 1.0000001; such a context still
    maps one design unit onto one pixel. */
constexpr float twoXAbove = 1.001f;

/** "knob.png" -> "knob@2x.png" */
std::string twoXNameOf (const std::string& fileName)
{
    const auto dot = fileName.rfind ('.');
    if (dot == std::string::npos)
        return fileName + "@2x";
    return fileName.substr (0, dot) + "@2x" + fileName.substr (dot);
}

uint32_t bigEndianAt (const char* bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*> (bytes);
    return (uint32_t) b[0] << 24 | (uint32_t) b[1] << 16 | (uint32_t) b[2] << 8 | (uint32_t) b[3];
}

/** Width and height from a PNG's header chunk, which always comes first,
    without decoding the pixels; {0, 0} for anything that is not a PNG. */
juce::Point<int> pngSize (const ResourceEntry& entry)
{
    static constexpr char signature[] = "\x89PNG\r\n\x1a\n";
    constexpr int headerEnd = 24; // signature, chunk length, "IHDR", width, height
    if (entry.data == nullptr || entry.size < headerEnd || std::memcmp (entry.data, signature, 8) != 0
        || std::memcmp (entry.data + 12, "IHDR", 4) != 0)
        return {};

    const auto w = bigEndianAt (entry.data + 16), h = bigEndianAt (entry.data + 20);
    if (w > 0x7fffffff || h > 0x7fffffff)
        return {};
    return { (int) w, (int) h };
}

juce::Image decode (const ResourceEntry& entry) { return juce::ImageCache::getFromMemory (entry.data, entry.size); }

/** The key juce::ImageCache::getFromMemory files an embedded picture under: its address. */
juce::int64 cacheKeyOf (const ResourceEntry& entry) { return (juce::int64) (juce::pointer_sized_int) entry.data; }

/** Decoded without the image cache, which only the message thread may fill. */
juce::Image decodeAlone (const ResourceEntry& entry)
{
    return juce::ImageFileFormat::loadFrom (entry.data, (size_t) entry.size);
}
} // namespace

ArtImage ArtImage::named (const std::string& fileName)
{
    const auto& registry = getResourceRegistry();
    ArtImage art;
    if (! registry.contains (fileName))
        return art;

    art.fileName = fileName;
    art.oneX = registry.get (fileName);
    const auto twoXName = twoXNameOf (fileName);
    if (registry.contains (twoXName))
        art.twoX = registry.get (twoXName);

    auto size = pngSize (art.oneX);
    if (size.x == 0 || size.y == 0)
    {
        // Not a PNG we can read the header of: let the decoder say.
        art.decodedOneX = decode (art.oneX);
        size = { art.decodedOneX.getWidth(), art.decodedOneX.getHeight() };
    }
    art.width = size.x;
    art.height = size.y;
    return art;
}

ArtImage ArtImage::fromImage (const juce::Image& image)
{
    ArtImage art;
    art.decodedOneX = image;
    art.width = image.getWidth();
    art.height = image.getHeight();
    return art;
}

int ArtImage::pixelsPerUnitFor (float physicalScale) const noexcept
{
    return physicalScale > twoXAbove && hasTwoX() ? 2 : 1;
}

juce::Image ArtImage::imageFor (float physicalScale) const
{
    if (! isValid())
        return {};

    if (pixelsPerUnitFor (physicalScale) == 2)
    {
        if (! decodedTwoX.isValid())
            decodedTwoX = decode (twoX);
        // A 2x file that does not decode must not blank the picture.
        if (decodedTwoX.getWidth() == 2 * width && decodedTwoX.getHeight() == 2 * height)
            return decodedTwoX;
    }

    if (! decodedOneX.isValid())
        decodedOneX = decode (oneX);
    return decodedOneX;
}

void ArtImage::drawInto (juce::Graphics& g, juce::Rectangle<float> destination, juce::Rectangle<int> source) const
{
    const auto image = imageFor (physicalScaleOf (g));
    if (! image.isValid() || source.isEmpty() || destination.isEmpty())
        return;

    const int pixelsPerUnit = image.getWidth() / width;
    const auto pixels = (source * pixelsPerUnit).getIntersection (image.getBounds());
    if (pixels.isEmpty())
        return;

    // At a whole physical scale this maps each pixel onto one screen pixel,
    // which JUCE copies without resampling.
    const auto transform = juce::AffineTransform::scale (destination.getWidth() / (float) pixels.getWidth(),
                                                         destination.getHeight() / (float) pixels.getHeight())
                               .translated (destination.getX(), destination.getY());
    g.drawImageTransformed (image.getClippedImage (pixels), transform, false);
}

void ArtImage::drawInto (juce::Graphics& g, juce::Rectangle<float> destination) const
{
    drawInto (g, destination, getBounds());
}

void ArtImage::decodeAhead (const std::vector<ArtImage>& pictures, float physicalScale)
{
    std::vector<ResourceEntry> pending;
    for (const auto& art : pictures)
    {
        if (! art.isValid())
            continue;
        const auto& entry = art.pixelsPerUnitFor (physicalScale) == 2 ? art.twoX : art.oneX;
        const auto sameData = [&entry] (const ResourceEntry& e) { return e.data == entry.data; };
        if (entry.data == nullptr || juce::ImageCache::getFromHashCode (cacheKeyOf (entry)).isValid()
            || std::any_of (pending.begin(), pending.end(), sameData))
            continue;
        pending.push_back (entry);
    }
    if (pending.size() < 2)
        return; // nothing to share: drawing decodes it as before

    // The largest first, each to the side with fewer bytes so far.
    std::sort (pending.begin(), pending.end(), [] (const auto& a, const auto& b) { return a.size > b.size; });
    std::vector<ResourceEntry> helpers, mine;
    long helperBytes = 0, myBytes = 0;
    for (const auto& entry : pending)
    {
        auto& side = helperBytes <= myBytes ? helpers : mine;
        (helperBytes <= myBytes ? helperBytes : myBytes) += entry.size;
        side.push_back (entry);
    }

    std::vector<juce::Image> helperImages (helpers.size());
    std::thread helper;
    try
    {
        helper = std::thread ([&helpers, &helperImages] {
            for (size_t i = 0; i < helpers.size(); ++i)
                helperImages[i] = decodeAlone (helpers[i]);
        });
    }
    catch (const std::system_error&)
    {
        return; // no thread to be had: drawing decodes them as before
    }
    std::vector<juce::Image> myImages;
    for (const auto& entry : mine)
        myImages.push_back (decodeAlone (entry));
    helper.join();

    for (size_t i = 0; i < helpers.size(); ++i)
        juce::ImageCache::addImageToCache (helperImages[i], cacheKeyOf (helpers[i]));
    for (size_t i = 0; i < mine.size(); ++i)
        juce::ImageCache::addImageToCache (myImages[i], cacheKeyOf (mine[i]));
}

float ArtImage::physicalScaleOf (juce::Graphics& g) { return g.getInternalContext().getPhysicalPixelScaleFactor(); }
