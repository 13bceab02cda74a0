/*
 * Checks that BoringArea's build-string label is the version text followed by the plugin format
 * named by the wrapper type, and that the label has the expected colour, component ID and banner
 * font height.
 */
#include "editor/BoringArea.h"

#include <gtest/gtest.h>

#include <utility>

TEST (BoringArea, BuildStringNamesTheFormat)
{
    using P = juce::AudioProcessor;
    // Both Audio Unit wrapper kinds give "AU". Standalone, LV2 and Undefined give no format name
    // but keep the trailing space.
    const std::pair<P::WrapperType, const char*> cases[] = {
        { P::wrapperType_VST3, "v1.00.55 VST3" },      { P::wrapperType_AudioUnit, "v1.00.55 AU" },
        { P::wrapperType_AudioUnitv3, "v1.00.55 AU" }, { P::wrapperType_VST, "v1.00.55 VST" },
        { P::wrapperType_AAX, "v1.00.55 AAX" },        { P::wrapperType_Standalone, "v1.00.55 " },
        { P::wrapperType_LV2, "v1.00.55 " },           { P::wrapperType_Undefined, "v1.00.55 " },
    };
    // A fresh BoringArea is built for every case, so only the constructor's wrapper type decides
    // the text.
    for (const auto& [type, text] : cases)
        EXPECT_EQ (BoringArea (type).buildStringLabel->getText(), text);

    BoringArea banner (P::wrapperType_VST3);
    EXPECT_EQ (banner.buildStringLabel->findColour (juce::Label::textColourId), juce::Colour (0xff2c2c2c));
    EXPECT_EQ (banner.buildStringLabel->getComponentID(), "Build String");
    EXPECT_EQ (banner.bannerFont.getHeight(), 11.0f);
}
