/*
 * Checks the processor's published interface against fixed expectations. It covers the sixteen
 * parameters in order, with their names, IDs, ranges, defaults and default text. It then checks
 * shape text, step snapping and clamping, accepted bus layouts, the answers to host queries, and
 * that instances are independent. Row i of parameterTable is checked against parameter i, so
 * adding or reordering parameters means editing the table to match.
 */
#include "ProcessorFixture.h"

namespace
{
// defaultText is what the parameter shows at its default: numbers to two places, a plain integer
// for the voice count, and a name for shapes.
struct ParameterRow
{
    const char* name;
    float min, max, defaultValue;
    const char* defaultText;
};

// Each name doubles as the parameter ID, which is checked below.
const ParameterRow parameterTable[] = {
    { "Dry", -18.0f, 3.0f, -5.0f, "-5.00" },
    { "Wet", -18.0f, 3.0f, -1.0f, "-1.00" },
    { "Mind", 0.0f, 100.0f, 0.0f, "0.00" },
    { "Voice Count", 1.0f, 3.0f, 1.0f, "1" },
    { "Voice 1 Phase", 0.0f, 359.9f, 0.0f, "0.00" },
    { "Voice 1 Depth", 0.0f, 100.0f, 15.0f, "15.00" },
    { "Voice 1 Rate", 0.01f, 1.0f, 0.4f, "0.40" },
    { "Voice 1 Shape", 0.0f, 3.0f, 0.0f, "SINE" },
    { "Voice 2 Phase", 0.0f, 359.9f, 90.0f, "90.00" },
    { "Voice 2 Depth", 0.0f, 100.0f, 15.0f, "15.00" },
    { "Voice 2 Rate", 0.01f, 1.0f, 0.5f, "0.50" },
    { "Voice 2 Shape", 0.0f, 3.0f, 0.0f, "SINE" },
    { "Voice 3 Phase", 0.0f, 359.9f, 180.0f, "180.00" },
    { "Voice 3 Depth", 0.0f, 100.0f, 15.0f, "15.00" },
    { "Voice 3 Rate", 0.01f, 1.0f, 0.6f, "0.60" },
    { "Voice 3 Shape", 0.0f, 3.0f, 0.0f, "SINE" },
};
} // namespace

using ParametersTest = ProcessorFixture;

TEST_F (ParametersTest, PublishesTheSixteenParametersInOrder)
{
    const auto& parameters = processor->getParameters();
    ASSERT_EQ (parameters.size(), 16);

    for (int i = 0; i < 16; ++i)
    {
        const auto& row = parameterTable[i];
        SCOPED_TRACE (row.name);
        // Every parameter must be a RangedAudioParameter, or the range and conversion checks below
        // could not run.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr);

        EXPECT_EQ (p->getName (100), row.name);
        EXPECT_EQ (p->getParameterID(), row.name);
        EXPECT_EQ (p->getVersionHint(), 0);
        EXPECT_EQ (p->getLabel(), "");
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        EXPECT_EQ (p->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_EQ (p->getNormalisableRange().start, row.min);
        EXPECT_EQ (p->getNormalisableRange().end, row.max);
        // The default is converted back from the 0…1 scale and compared with float tolerance,
        // since the round trip need not be exact.
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getDefaultValue()), row.defaultValue);
        EXPECT_EQ (p->getCurrentValueAsText(), row.defaultText);
    }
}

TEST_F (ParametersTest, ShapeTextNamesTheIntegerPart)
{
    // The integer part picks the name: 0 SINE, 1 RAMP DOWN, 2 SQUARE, 3 RAMP UP. Values outside
    // that, such as 4.0 and -1.5, show SINE.
    const std::pair<float, const char*> cases[] = {
        { 0.0f, "SINE" },     { 0.99f, "SINE" },   { 1.0f, "RAMP DOWN" }, { 2.5f, "SQUARE" },
        { 2.999f, "SQUARE" }, { 3.0f, "RAMP UP" }, { 4.0f, "SINE" },      { -1.5f, "SINE" },
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ (shapeValueToText (value, 3), text) << value;

    // The parameter itself shows the same text.
    ProcessorFixture::set (processor->shapeParams[1], 2.5f);
    EXPECT_EQ (processor->shapeParams[1]->getCurrentValueAsText(), "SQUARE");
}

TEST_F (ParametersTest, ValuesSnapToTheStepAndClampToTheRange)
{
    struct Case
    {
        juce::RangedAudioParameter* p;
        float in, expected;
    };
    // Rate snaps to 0.01 (0.734 → 0.73) and clamps 0 up to 0.01. Dry snaps -5.004 to -5.0 and
    // clamps -40 up to -18. Phase stops at 359.9. Shape keeps 1.2345, so it has no step, and
    // clamps 9 to 3. Voice count rounds 2.4 to 2 and clamps 7 to 3.
    const Case cases[] = {
        { processor->rateParams[0], 0.734f, 0.73f },     { processor->rateParams[0], 0.0f, 0.01f },
        { processor->rateParams[0], 7.0f, 1.0f },        { processor->dryParam, -5.004f, -5.0f },
        { processor->dryParam, -40.0f, -18.0f },         { processor->phaseParams[2], 360.0f, 359.9f },
        { processor->shapeParams[0], 1.2345f, 1.2345f }, { processor->shapeParams[0], 9.0f, 3.0f },
        { processor->voiceCountParam, 2.4f, 2.0f },      { processor->voiceCountParam, 7.0f, 3.0f },
    };
    for (const auto& c : cases)
    {
        ProcessorFixture::set (c.p, c.in);
        // Reads back through getValue and the range, so the check covers what the parameter
        // stores, not what was passed in.
        EXPECT_NEAR (c.p->convertFrom0to1 (c.p->getValue()), c.expected, 1e-6f) << c.p->getName (100) << " <- " << c.in;
    }
}

TEST_F (ParametersTest, AcceptsMonoOrStereoThroughAndMonoToStereo)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        std::vector<Set> in, out;
        bool accepted;
    };
    // Accepted layouts are mono to mono, stereo to stereo, and mono to stereo. Stereo to mono, any
    // 5.1 bus, and a layout without an output bus are refused.
    const Case cases[] = {
        { { Set::mono() }, { Set::mono() }, true },
        { { Set::stereo() }, { Set::stereo() }, true },
        { { Set::stereo() }, { Set::mono() }, false },
        { { Set::mono() }, { Set::stereo() }, true },
        { { Set::stereo() }, { Set::create5point1() }, false },
        { { Set::create5point1() }, { Set::create5point1() }, false },
        { { Set::stereo() }, {}, false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        for (const auto& s : c.in)
            layout.inputBuses.add (s);
        for (const auto& s : c.out)
            layout.outputBuses.add (s);
        EXPECT_EQ (processor->checkBusesLayoutSupported (layout), c.accepted);
    }
}

TEST_F (ParametersTest, AnswersTheHostsFixedQuestions)
{
    EXPECT_EQ (processor->getName(), "Lamentine");
    // The programs are the factory presets (ProgramsTest); a new instance
    // starts on the first, "Default", which holds the defaults.
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (processor->getProgramName (0), "Default");
    EXPECT_TRUE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_FALSE (processor->isMidiEffect());
    EXPECT_TRUE (processor->hasEditor());
    // The longest reverb decay (2.123 s) plus the chorus's longest delay.
    EXPECT_NEAR (processor->getTailLengthSeconds(), 2.1896, 1e-9);
}

TEST_F (ParametersTest, InstancesAreIndependent)
{
    GLOAudioProcessor other;
    ProcessorFixture::set (processor->mindParam, 40.0f);
    // Changing one instance's Mind leaves the other at its default of 0.
    EXPECT_EQ (other.mindParam->get(), 0.0f);
    EXPECT_NE (processor->instanceStorage, other.instanceStorage);

    // Independent seeds: the same request gives different draws.
    processor->instanceStorage->randomizeRequested = true;
    other.instanceStorage->randomizeRequested = true;
    // Both instances are prepared at the same rate and block size, and zero-length blocks serve
    // the requests, so a difference can come only from each instance's own random draws.
    prepare();
    other.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> a (2, 0), b (2, 0);
    juce::MidiBuffer midi;
    processor->processBlock (a, midi);
    other.processBlock (b, midi);
    EXPECT_NE (processor->mindParam->get(), other.mindParam->get());
}
