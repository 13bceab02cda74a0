#include "lv2/LegacyState.h"
#include "processor/ParameterValues.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

namespace
{
/** What the JUCE-built LV2 stored: the processor's state blob in JUCE's base64. */
std::string juceLv2StateFor (const juce::String& xmlText)
{
    juce::MemoryBlock blob;
    if (auto xml = juce::parseXML (xmlText))
        juce::AudioProcessor::copyXmlToBinary (*xml, blob);
    else
    {
        // Text that is not XML at all, in JUCE's envelope all the same.
        blob.append ("VC2!", 4);
        const auto length = (uint32_t) xmlText.getNumBytesAsUTF8() + 1;
        blob.append (&length, 4);
        blob.append (xmlText.toRawUTF8(), length);
    }
    return blob.toBase64Encoding().toStdString();
}

ParameterValues valuesOf (GLOAudioProcessor& p)
{
    ParameterValues values {};
    for (int i = 0; i < numParameters; ++i)
    {
        auto* parameter = p.getParameters()[i];
        if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (parameter))
            values[(size_t) i] = f->get();
        else
            values[(size_t) i] = (float) dynamic_cast<juce::AudioParameterInt*> (parameter)->get();
    }
    return values;
}

/** Every parameter away from its default, as a processor holds it. */
void setAwayFromDefaults (GLOAudioProcessor& p)
{
    const float values[] = { -9.0f,  -3.0f, 20.0f, 2.0f,  10.0f,  20.0f, 0.3f, 0.5f,
                             100.0f, 30.0f, 0.7f,  1.25f, 200.0f, 50.0f, 0.8f, 2.75f };
    for (int i = 0; i < numParameters; ++i)
        setPlainValue (*p.getParameters()[i], values[i]);
}
} // namespace

// The JUCE processor's own restore is the reference: for each text, the LV2's
// reader gives the values a JUCE-built instance would have after loading it,
// from the same non-default start, and changes nothing where JUCE changes
// nothing.
TEST (LegacyStateTest, LoadsWhatTheJuceBuiltPluginLoaded)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const char* texts[] = {
        R"(<Moist_XML Dry="-7.5" Wet="-2.25" Mind="62.5" Voice_Count="3" Voice_1_Phase="45.0" Voice_1_Depth="40.0"
           Voice_1_Rate="0.25" Voice_1_Shape="1.5" Voice_2_Phase="135.5" Voice_2_Depth="60.0" Voice_2_Rate="0.75"
           Voice_2_Shape="2.25" Voice_3_Phase="300.0" Voice_3_Depth="80.0" Voice_3_Rate="0.9" Voice_3_Shape="3.0"/>)",
        R"(<Moist_XML Wet="-12"/>)",                          // the rest to their defaults
        R"(<moist_xml Mind="33.333" Voice_2_Rate="0.257"/>)", // another letter case, off the grid
        R"(<Other Dry="1"/>)",                                // not ours: nothing changes
        R"(<Moist_XML Dry="loud" Voice_Count="2.7" Voice_1_Rate="-4" Voice_2_Phase="999"/>)",
        R"(<Moist_XML Dry="nan" Wet="inf" Mind=" +12.5e0" Voice_3_Shape="1e400"/>)",
        R"(<Moist_XML Voice_Count="0" Voice_1_Depth="&#52;2" Extra="1"><Child/></Moist_XML>)",
        R"(<?xml version="1.0" encoding="UTF-8"?> <!-- a comment --> <Moist_XML Mind='75'/>)",
        R"(<Moist_XML Dry="-3" Dry="-6"/>)", // a repeated name: the first counts
        R"(<Moist_XML Dry="-3")",            // cut short: nothing changes
        R"(not xml at all)",
    };
    for (const char* text : texts)
    {
        GLOAudioProcessor juceBuilt;
        setAwayFromDefaults (juceBuilt);
        const auto before = valuesOf (juceBuilt);

        juce::MemoryBlock blob;
        blob.fromBase64Encoding (juceLv2StateFor (text));
        juceBuilt.setStateInformation (blob.getData(), (int) blob.getSize());
        const auto expected = valuesOf (juceBuilt);

        const auto read = readLegacyState (juceLv2StateFor (text), before);
        const auto got = read.value_or (before);
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ (std::memcmp (&got[i], &expected[i], sizeof (float)), 0)
                << text << "\n"
                << parameterDefinitions[i].name << ": LV2 " << got[i] << ", JUCE " << expected[i];
    }
}

TEST (LegacyStateTest, RefusesWhatIsNotAState)
{
    const auto current = defaultParameterValues();
    for (const char* text :
         { "", ".", "12", "5.AAAA", "99999999999999999999.abc", "4.VMjLg", "-3.VMjLgzV....O+", "1000000000.VMjLgzV" })
        EXPECT_FALSE (readLegacyState (text, current).has_value()) << text;
}

// The state Ardour saved with the JUCE-built LV2, kept with the host tests.
TEST (LegacyStateTest, ReadsTheSessionSavedWithTheJuceBuiltLv2)
{
    std::ifstream file (LAMENTINE_HOSTS_FIXTURES "/juce-lv2-session/plugins/193/state1/state.ttl");
    std::stringstream text;
    text << file.rdbuf();
    std::smatch found;
    const std::string ttl = text.str();
    ASSERT_TRUE (std::regex_search (ttl, found, std::regex (R"(:StateString>\s+"([^"]+)\")")));

    const auto values = readLegacyState (found[1].str(), defaultParameterValues());
    ASSERT_TRUE (values.has_value());
    const float expected[] = { -7.5f,  -2.25f, 62.5f, 3.0f,  45.0f,  40.0f, 0.25f, 1.5f,
                               135.5f, 60.0f,  0.75f, 2.25f, 300.0f, 80.0f, 0.9f,  3.0f };
    for (size_t i = 0; i < values->size(); ++i)
        EXPECT_NEAR ((*values)[i], expected[i], 1e-5f) << parameterDefinitions[i].name;
}
