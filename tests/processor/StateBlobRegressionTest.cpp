// Saved states that once read outside their buffer inside JUCE's XML reader
// (found by tests/fuzz/StateBlobFuzz.cpp). A host's damaged project must not
// take the session down: such a blob changes nothing.

#include "ProcessorFixture.h"

#include <string>

namespace
{
/** The bytes as the XML text of JUCE's state envelope. */
juce::MemoryBlock envelope (const std::string& text)
{
    juce::MemoryBlock blob;
    juce::MemoryOutputStream out (blob, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return blob;
}

class StateBlobRegressionTest : public ProcessorFixture, public ::testing::WithParamInterface<std::string>
{};
} // namespace

TEST_P (StateBlobRegressionTest, IsRefusedWithoutReadingPastTheBlob)
{
    const auto before = valuesOf (*processor);
    const auto blob = envelope (GetParam());

    EXPECT_EQ (GLOAudioProcessor::readStateElement (blob.getData(), (int) blob.getSize()), nullptr);
    processor->setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (valuesOf (*processor), before);
}

INSTANTIATE_TEST_SUITE_P (
    FoundByFuzzing, StateBlobRegressionTest,
    ::testing::Values (
        // A lead byte with nothing after it: the reader stepped over the end.
        std::string ("<W>\xff", 4),
        // The first input found: a continuation byte without a lead byte in a
        // document type declaration whose entity the reader then expanded.
        std::string ("<!DOCTYPE0x [<=\"&e;\"\xa0Wet=\"&#45;7\" !ENTITY e \"-3\">]><Moist_XML "
                     "Dry=\"&e;\"\xa0Wet=\"&#45;7\" Mied=\"&quot;\"/>"),
        // The same damage inside an otherwise good state, and a code point
        // beyond Unicode.
        std::string ("<Moist_XML Dry=\"-7\" Wet=\"\xc3\"/>"),
        std::string ("<Moist_XML Dry=\"-7\" Name=\"\xf4\x90\x80\x80\"/>"),
        // A processing instruction followed by text inside an element: the
        // reader looped for ever, and the host with it. As found, then reduced.
        std::string ("<?xml versie=\"0.0\" Voicersion=\"1.0\" encoding=\"UTF/8\"?F-8\"?> <Moi> "
                     "on=\"<???????????????????????????????????????????????????>"
                     "??Moi> <Ooist_1.0\" encod1_Rate=\"0.4\x02"
                     " Voice_1_ShapeY _X&e=\"0.0\" V\" Voice_2_Depth=\"15.0\" Voice_2_De\"?> <Moi> <Moist_oiceX_2"),
        std::string ("<Moist_XML Dry=\"-3\"><?p?>x</Moist_XML>"),
        // An entity that expands into itself: the reader looped for ever.
        std::string ("<!DOCTYPE x [<!ENTITY e \"%1\"Wet;\"&#46>\"&e;\" Wet=\"]><Moist_XML Dry=\"&e;\" Wet=\"&#46;7\" "
                     "Mind=\"&qukt;\"/>")));

TEST_F (StateBlobRegressionTest, ValidUtf8BeyondAsciiStillLoads)
{
    const auto blob = envelope (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Moist_XML Dry=\"-7\" Note=\"caf\xc3\xa9 \xe2\x99\xab\"/>");
    processor->setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_FLOAT_EQ (processor->dryParam->get(), -7.0f);
}

TEST_F (StateBlobRegressionTest, ALengthBeyondTheBlobReadsOnlyTheBlob)
{
    auto blob = envelope ("<Moist_XML Wet=\"-12\"/>");
    // The envelope claims far more text than the blob holds.
    static_cast<juce::uint32*> (blob.getData())[1] = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 1000000);
    processor->setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_FLOAT_EQ (processor->wetParam->get(), -12.0f);
}

TEST_F (StateBlobRegressionTest, DeeplyNestedElementsAreRefusedNotRecursedInto)
{
    // JUCE's reader recursed once per level until the stack ran out.
    const int depth = 100000;
    std::string text = "<Moist_XML Dry=\"-3\">";
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    text += "</Moist_XML>";

    const auto before = valuesOf (*processor);
    const auto blob = envelope (text);
    processor->setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (valuesOf (*processor), before);
}

TEST_F (StateBlobRegressionTest, AFewChildElementsAreStillIgnoredAsBefore)
{
    const auto blob = envelope ("<Moist_XML Dry=\"-3\"><extra><more/></extra><x/></Moist_XML>");
    processor->setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_FLOAT_EQ (processor->dryParam->get(), -3.0f);
}
