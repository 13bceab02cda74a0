#include "lv2/ParameterAssignment.h"
#include "processor/ParameterValues.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace
{
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; }

float heldBy (const juce::AudioProcessorParameter& p)
{
    if (auto* f = dynamic_cast<const juce::AudioParameterFloat*> (&p))
        return f->get();
    return (float) dynamic_cast<const juce::AudioParameterInt&> (p).get();
}
} // namespace

// The LV2 assigns port values without JUCE; what it stores must be the very
// float the JUCE processor (the VST3, the renderer) stores for the same
// sequence of plain values, grid rounding and all.
TEST (ParameterAssignmentTest, StoresWhatTheJuceParametersStoreForTheSameAssignments)
{
    juce::ScopedJuceInitialiser_GUI juce;
    GLOAudioProcessor processor;
    std::mt19937 random (20240611);

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& info = parameterDefinitions[(size_t) i];
        auto& parameter = *processor.getParameters()[i];
        const float span = info.maximum - info.minimum;
        std::uniform_real_distribution<float> around (info.minimum - 0.1f * span, info.maximum + 0.1f * span);

        std::vector<float> values { info.defaultValue,   info.minimum,        info.maximum,
                                    info.maximum + 1.0f, info.minimum - 1.0f, info.defaultValue };
        // (The renderer's whole-number conversion of 1e30 is undefined; the
        // table below has the LV2's answer.)
        if (info.kind != ParameterInfo::Kind::integer)
            values.insert (values.end(), { 1.0e30f, -1.0e30f });
        for (int k = 0; k < 20000; ++k)
            values.push_back (around (random));
        // Halfway between grid points, and a hair either side.
        for (int k = 0; k < 200; ++k)
        {
            const float half = info.minimum + 0.01f * (float) k + 0.005f;
            values.insert (values.end(), { half, std::nextafter (half, -1e9f), std::nextafter (half, 1e9f) });
        }

        float current = info.defaultValue;
        for (const float v : values)
        {
            setPlainValue (parameter, v);
            current = assignedValue (info, current, v);
            ASSERT_TRUE (sameBits (current, heldBy (parameter)))
                << info.name << " assigned " << v << ": LV2 " << current << ", JUCE " << heldBy (parameter);
        }
    }
}

// Values written out from the parameters' definitions: a 0.01 grid from the
// range's start, Shape continuous, whole voice counts, everything clamped.
TEST (ParameterAssignmentTest, SnapsClampsAndRoundsAsTheParametersAreDefined)
{
    using namespace parameter_index;
    struct Case
    {
        int parameter;
        float requested, expected;
    };
    const Case cases[] = {
        { dry, -7.777f, -7.78f },         { dry, 10.0f, 3.0f },           { wet, -30.0f, -18.0f },
        { mind, 33.333f, 33.33f },        { mind, 62.5f, 62.5f },         { Rate (0), 0.257f, 0.26f },
        { Rate (0), 0.0f, 0.01f },        { Rate (1), 0.014f, 0.01f },    { Phase (0), 400.0f, 359.9f },
        { Phase (2), 123.456f, 123.46f }, { Depth (1), -5.0f, 0.0f },     { Shape (1), 1.2345f, 1.2345f },
        { Shape (2), 3.5f, 3.0f },        { voiceCount, 2.4f, 2.0f },     { voiceCount, 2.5f, 3.0f },
        { voiceCount, 7.0f, 3.0f },       { voiceCount, -1.0f, 1.0f },    { voiceCount, 1.5f, 2.0f },
        { voiceCount, 1.0e30f, 3.0f },    { voiceCount, -1.0e30f, 1.0f }, { mind, 1.0e30f, 100.0f },
    };
    for (const auto& c : cases)
    {
        const auto& info = parameterDefinitions[(size_t) c.parameter];
        const float got = assignedValue (info, info.defaultValue, c.requested);
        EXPECT_NEAR (got, c.expected, 2e-5f) << info.name << " = " << c.requested;
    }
}

TEST (ParameterAssignmentTest, KeepsTheValueForNonNumbersAndAnUnchangedDefault)
{
    const auto& rate = parameterDefinitions[parameter_index::Rate (0)];
    EXPECT_TRUE (sameBits (assignedValue (rate, 0.4f, std::numeric_limits<float>::quiet_NaN()), 0.4f));
    EXPECT_TRUE (sameBits (assignedValue (rate, 0.4f, std::numeric_limits<float>::infinity()), 0.4f));
    // 0.4f is off the grid's own floats; assigning it again leaves it as it is.
    EXPECT_TRUE (sameBits (assignedValue (rate, 0.4f, 0.4f), 0.4f));
}

TEST (ParameterAssignmentTest, SettingsCarryTheValuesInTheirPlaces)
{
    auto values = defaultParameterValues();
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = (float) i + 0.5f;
    values[parameter_index::voiceCount] = 2.0f;
    const auto s = settingsFrom (values);
    EXPECT_EQ (s.dryDb, 0.5f);
    EXPECT_EQ (s.wetDb, 1.5f);
    EXPECT_EQ (s.mindPercent, 2.5f);
    EXPECT_EQ (s.voiceCount, 2);
    EXPECT_EQ (s.voices[0].phaseDegrees, 4.5f);
    EXPECT_EQ (s.voices[1].depthPercent, 9.5f);
    EXPECT_EQ (s.voices[2].rateHz, 14.5f);
    EXPECT_EQ (s.voices[2].shape, 15.5f);
}
