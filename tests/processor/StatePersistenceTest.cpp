/*
 * Checks the processor's saved state: a single Moist_XML element holding one attribute per
 * parameter in a fixed order, with no children. Saved values must restore bit for bit, so that
 * saving again gives the same bytes. The tests also pin down how odd states are read. A missing
 * attribute takes its default, the tag's letter case is ignored, another tag changes nothing, and
 * unreadable numbers become 0 before values are clamped into range, with voice counts cut to whole
 * numbers. Blobs that cannot be read leave every value as it was.
 */
#include "ProcessorFixture.h"

namespace
{
/** Counts parameter-change notifications, as a host's listener would see them. */
struct ChangeCounter : juce::AudioProcessorListener
{
    // Counts every notification, whatever its index, so any single change makes the count
    // non-zero.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    int changes = 0;
};

juce::MemoryBlock blobFromXml (const juce::String& xmlText)
{
    juce::MemoryBlock blob;
    // Wraps the XML text in JUCE's binary state envelope, the form in which a host hands the state
    // back.
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xmlText), blob);
    return blob;
}

juce::MemoryBlock stateOf (GLOAudioProcessor& p)
{
    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    return blob;
}
} // namespace

using StatePersistenceTest = ProcessorFixture;

TEST_F (StatePersistenceTest, SavesEveryParameterAsAnAttribute)
{
    set (processor->rateParams[1], 0.73f);
    const auto blob = stateOf (*processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Moist_XML");
    ASSERT_EQ (xml->getNumAttributes(), 16);

    const char* names[] = { "Dry",           "Wet",           "Mind",         "Voice_Count",
                            "Voice_1_Phase", "Voice_1_Depth", "Voice_1_Rate", "Voice_1_Shape",
                            "Voice_2_Phase", "Voice_2_Depth", "Voice_2_Rate", "Voice_2_Shape",
                            "Voice_3_Phase", "Voice_3_Depth", "Voice_3_Rate", "Voice_3_Shape" };
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (xml->getAttributeName (i), names[i]);
    // The voice count is saved as an integer in text form, "1" rather than "1.0".
    EXPECT_EQ (xml->getStringAttribute ("Voice_Count"), "1");
    EXPECT_EQ (xml->getNumChildElements(), 0);
}

TEST_F (StatePersistenceTest, RoundTripGivesIdenticalFloatsAndBytes)
{
    // These values are chosen to be awkward to write as decimal text: they only restore to
    // identical floats if the saved text round-trips each float exactly.
    set (processor->rateParams[1], 0.73f);
    set (processor->shapeParams[2], 2.123456f);
    set (processor->voiceCountParam, 3.0f);
    set (processor->dryParam, -7.31f);
    const auto blob = stateOf (*processor);

    GLOAudioProcessor restored;
    restored.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (valuesOf (restored), valuesOf (*processor));
    EXPECT_EQ (restored.rateParams[1]->get(), processor->rateParams[1]->get());
    // Saving the restored instance must reproduce the original blob byte for byte.
    EXPECT_EQ (stateOf (restored), blob);
}

TEST_F (StatePersistenceTest, RestoringAFreshStateSendsNoNotification)
{
    const auto blob = stateOf (*processor);
    GLOAudioProcessor other;
    ChangeCounter counter;
    other.addListener (&counter);
    other.setStateInformation (blob.getData(), (int) blob.getSize());
    other.removeListener (&counter);
    // The state of a default instance is restored into another default instance; because no value
    // changes, no notification may be sent.
    EXPECT_EQ (counter.changes, 0);
}

TEST_F (StatePersistenceTest, FallbacksForDamagedStates)
{
    struct Case
    {
        const char* xml;
        std::function<void (GLOAudioProcessor&)> check;
    };

    const Case cases[] = {
        // Only Wet given: it takes -12, every other parameter its default.
        { "<Moist_XML Wet=\"-12\"/>",
          [] (GLOAudioProcessor& p) {
              EXPECT_EQ (p.wetParam->get(), -12.0f);
              // Dry's default is -5, rate 0.6 and phase 90, as used by the later cases.
              EXPECT_EQ (p.dryParam->get(), -5.0f);
              EXPECT_FLOAT_EQ (p.rateParams[2]->get(), 0.6f);
              EXPECT_EQ (p.phaseParams[1]->get(), 90.0f);
          } },
        // Another letter case of the tag is the same state.
        { "<moist_xml Mind=\"42\"/>", [] (GLOAudioProcessor& p) { EXPECT_EQ (p.mindParam->get(), 42.0f); } },
        // Any other tag changes nothing.
        { "<Other Mind=\"42\"/>", [] (GLOAudioProcessor& p) { EXPECT_EQ (p.mindParam->get(), 13.0f); } },
        // Letters read as 0, then clamp into the range.
        { "<Moist_XML Dry=\"abc\" Voice_Count=\"x\" Voice_1_Rate=\"zz\"/>",
          [] (GLOAudioProcessor& p) {
              // Each letter string reads as 0 and is then clamped: dry keeps 0, the voice count
              // rises to its minimum of 1, and the rate rises to its minimum of 0.01.
              EXPECT_EQ (p.dryParam->get(), 0.0f);
              EXPECT_EQ (p.voiceCountParam->get(), 1);
              EXPECT_EQ (p.rateParams[0]->get(), 0.01f);
          } },
        { "<Moist_XML Voice_Count=\"2.7\"/>", [] (GLOAudioProcessor& p) { EXPECT_EQ (p.voiceCountParam->get(), 2); } },
        { "<Moist_XML Voice_Count=\"7\"/>", [] (GLOAudioProcessor& p) { EXPECT_EQ (p.voiceCountParam->get(), 3); } },
        { "<Moist_XML Voice_Count=\"0\"/>", [] (GLOAudioProcessor& p) { EXPECT_EQ (p.voiceCountParam->get(), 1); } },
        { "<Moist_XML Wet=\"99\" Mind=\"-5\"/>",
          [] (GLOAudioProcessor& p) {
              // Out-of-range values clamp to the bounds: wet 99 becomes 3, and mind -5 becomes 0.
              EXPECT_EQ (p.wetParam->get(), 3.0f);
              EXPECT_EQ (p.mindParam->get(), 0.0f);
          } },
        // Extra attributes and children are ignored.
        { "<Moist_XML Mind=\"7\" Colour=\"red\"><Child/></Moist_XML>",
          [] (GLOAudioProcessor& p) { EXPECT_EQ (p.mindParam->get(), 7.0f); } },
        // A non-number must not reach the audio as NaN.
        { "<Moist_XML Mind=\"nan\" Dry=\"inf\"/>",
          [] (GLOAudioProcessor& p) {
              // A NaN mind ends at 0 and an infinite dry ends at dry's default of -5, so no
              // non-finite value remains.
              EXPECT_EQ (p.mindParam->get(), 0.0f);
              EXPECT_EQ (p.dryParam->get(), -5.0f);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.xml);
        GLOAudioProcessor p;
        // Mind is set away from its default in each fresh instance, so that a case can tell
        // whether the state touched it.
        ProcessorFixture::set (p.mindParam, 13.0f);
        const auto blob = blobFromXml (c.xml);
        p.setStateInformation (blob.getData(), (int) blob.getSize());
        c.check (p);
    }
}

TEST_F (StatePersistenceTest, UnreadableBlobsChangeNothing)
{
    set (processor->mindParam, 13.0f);
    const auto before = valuesOf (*processor);

    const std::string garbage = "definitely not a state";
    // A valid state cut to half its length, so that its envelope and XML both end early.
    const auto truncated = [this] {
        auto b = stateOf (*processor);
        b.setSize (b.getSize() / 2);
        return b;
    }();

    // A null pointer with zero size, plain text, a truncated state and a negative size must each
    // leave every value unchanged.
    processor->setStateInformation (nullptr, 0);
    processor->setStateInformation (garbage.data(), (int) garbage.size());
    processor->setStateInformation (truncated.getData(), (int) truncated.getSize());
    processor->setStateInformation (garbage.data(), -5);

    EXPECT_EQ (valuesOf (*processor), before);
}
