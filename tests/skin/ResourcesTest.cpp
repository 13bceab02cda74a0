/*
 * Checks the embedded resources at two levels. One is BinaryData's generated lookup by symbol
 * name, whose names drop hyphens and turn dots into underscores. The other is the registry from
 * getResourceRegistry, which is keyed by the original file names instead. The tests pin the
 * resource count, the pixel size and alpha of every picture together with its @2x twin, and the
 * file signatures of both fonts.
 */
#include "skin/ResourceRegistry.h"

#include "BinaryData.h"

#include <juce_graphics/juce_graphics.h>
#include <gtest/gtest.h>

TEST (Resources, LookupByResourceName)
{
    int size = -1;
    // Null, empty and unknown names all return nullptr and reset the size to 0, which the -1
    // preset makes visible.
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);

    size = -1;
    EXPECT_EQ (BinaryData::getNamedResource ("", size), nullptr);
    EXPECT_EQ (size, 0);

    // A file name is not a resource name.
    size = -1;
    EXPECT_EQ (BinaryData::getNamedResource ("layout.json", size), nullptr);
    EXPECT_EQ (size, 0);

    const char* layout = BinaryData::getNamedResource ("layout_json", size);
    ASSERT_NE (layout, nullptr);
    EXPECT_EQ (size, BinaryData::layout_jsonSize);
    EXPECT_EQ (layout[0], '{');
    // Reading layout[size] stays inside the data only because each resource carries a trailing
    // zero byte.
    EXPECT_EQ (layout[size], 0) << "every resource is followed by a zero byte";
}

TEST (Resources, OriginalFileNames)
{
    // Mapping a symbol back to its file name restores the hyphen, as in "voices1_xoverlay_png" to
    // "voices-1_xoverlay.png"; an unknown symbol gives nullptr.
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("voices1_xoverlay_png"), "voices-1_xoverlay.png");
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("overlay_v1depth_png"), "overlay_v1-depth.png");
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("nothing_png"), nullptr);
    // The 27 pictures' 2x renderings follow the 30 original resources.
    ASSERT_EQ (BinaryData::namedResourceListSize, 57);
    // Indices 0 to 29 are the 30 original files, ending with voicecount_3_on.png, and 30 to 56 are
    // the @2x renderings. Their symbols drop both '@' and '.', as in background2x_png.
    EXPECT_STREQ (BinaryData::namedResourceList[0], "InterUIBold_otf");
    EXPECT_STREQ (BinaryData::originalFilenames[29], "voicecount_3_on.png");
    EXPECT_STREQ (BinaryData::originalFilenames[30], "background@2x.png");
    EXPECT_STREQ (BinaryData::namedResourceList[30], "background2x_png");
    EXPECT_STREQ (BinaryData::originalFilenames[56], "voicecount_3_on@2x.png");
}

TEST (Resources, RegistryKnowsFileNames)
{
    const auto& registry = getResourceRegistry();
    // Every call returns the same shared registry object.
    EXPECT_EQ (&registry, &getResourceRegistry());
    EXPECT_TRUE (registry.contains ("layout.json"));
    EXPECT_FALSE (registry.contains ("layout_json"));
    EXPECT_FALSE (registry.contains ("missing.png"));

    // A miss yields an empty entry with null data and size zero, rather than failing.
    const auto unknown = registry.get ("missing.png");
    EXPECT_EQ (unknown.data, nullptr);
    EXPECT_EQ (unknown.size, 0);
}

TEST (Resources, EveryImageHasItsSize)
{
    struct Row
    {
        const char* file;
        int width, height;
        bool alpha;
    };
    // Each row gives width, height and whether the decoded PNG has an alpha channel; only
    // background.png is opaque.
    const Row rows[] = {
        { "background.png", 729, 751, false },
        { "help_off.png", 48, 48, true },
        { "help_on.png", 48, 48, true },
        { "logo.png", 872, 356, true },
        { "knob_filmstrip_72x72.png", 72, 6552, true },
        { "knob_wail_filmstrip_72x72.png", 72, 6552, true },
        { "overlay_dry.png", 76, 44, true },
        { "overlay_v1-depth.png", 55, 74, true },
        { "overlay_v1-phase.png", 48, 77, true },
        { "overlay_v1-rate.png", 69, 76, true },
        { "overlay_v1-shape.png", 69, 65, true },
        { "overlay_v2-depth.png", 68, 77, true },
        { "overlay_v2-phase.png", 79, 76, true },
        { "overlay_v2-rate.png", 72, 73, true },
        { "overlay_v2-shape.png", 67, 71, true },
        { "overlay_v3-depth.png", 77, 73, true },
        { "overlay_v3-phase.png", 62, 79, true },
        { "overlay_v3-rate.png", 80, 68, true },
        { "overlay_v3-shape.png", 79, 74, true },
        { "voices-1_xoverlay.png", 419, 289, true },
        { "voices-2_xoverlay.png", 419, 289, true },
        { "voicecount_1_off.png", 91, 96, true },
        { "voicecount_1_on.png", 91, 96, true },
        { "voicecount_2_off.png", 140, 96, true },
        { "voicecount_2_on.png", 140, 96, true },
        { "voicecount_3_off.png", 169, 96, true },
        { "voicecount_3_on.png", 169, 96, true },
    };

    // Each picture also at exactly twice its size, as "name@2x.png".
    for (const auto& row : rows)
    {
        const std::string file = row.file;
        const auto twoX = file.substr (0, file.size() - 4) + "@2x.png";
        for (const auto& [name, scale] : { std::pair { file, 1 }, std::pair { twoX, 2 } })
        {
            SCOPED_TRACE (name);
            ASSERT_TRUE (getResourceRegistry().contains (name));
            const auto entry = getResourceRegistry().get (name);
            // Decoding straight from the registry's bytes means a wrong pointer or size shows up
            // as an invalid image.
            const auto image = juce::ImageFileFormat::loadFrom (entry.data, (size_t) entry.size);
            ASSERT_TRUE (image.isValid());
            EXPECT_EQ (image.getWidth(), row.width * scale);
            EXPECT_EQ (image.getHeight(), row.height * scale);
            EXPECT_EQ (image.hasAlphaChannel(), row.alpha);
        }
    }
}

TEST (Resources, FontsAreTheRightKind)
{
    // "OTTO" is the OpenType tag for CFF outlines, while the bytes 00 01 00 00 mark TrueType
    // outlines.
    EXPECT_EQ (std::string (BinaryData::InterUIBold_otf, 4), "OTTO");
    EXPECT_EQ (std::string (BinaryData::PrintChar21_ttf, 4), std::string ("\0\1\0\0", 4));
}
