// The factory presets as a table and as the processor's programs.

#include "ProcessorFixture.h"

#include "engine/FactoryPresets.h"

#include <set>
#include <thread>

namespace
{
// Records the index of each parameter change it is told about, and whether any processor change
// was flagged as a program change; the OR keeps the flag set once it has been seen.
struct HostListener : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changed.insert (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        programChanged = programChanged || details.programChanged;
    }
    std::set<int> changed;
    bool programChanged = false;
};

/** What the parameters hold for a preset's values (on their 0.01 grid),
    written as a host writes them, normalised, into a fresh instance. */
std::vector<float> presetValues (const FactoryPreset& preset)
{
    // A separate instance, so that building the expected values never touches the processor under
    // test.
    GLOAudioProcessor reference;
    for (int i = 0; i < numParameters; ++i)
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (reference.getParameters()[i]);
        // The expected values go through the same normalise-and-store step as a host write, so
        // they come out snapped exactly as the processor stores them.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (presetValue (preset, i)));
    }
    return valuesOf (reference);
}
} // namespace

TEST (FactoryPresetTable, NamesAreUniqueShortAndTheFirstIsTheDefaults)
{
    // Asserted first, so that factoryPresets[0] below exists.
    ASSERT_GE (factoryPresets.size(), 17u); // "Default" and at least sixteen sounds
    std::set<juce::String> names;
    for (const auto& preset : factoryPresets)
    {
        const juce::String name (preset.name);
        EXPECT_TRUE (name.isNotEmpty() && name.length() <= 20) << name;
        EXPECT_EQ (name.trim(), name);
        // Names are compared in lower case, so two names that differ only in letter case count as
        // duplicates; insert's second member is false when the name is already present.
        EXPECT_TRUE (names.insert (name.toLowerCase()).second) << "two presets named " << name;
        EXPECT_TRUE (juce::String (preset.description).isNotEmpty()) << name;
    }

    EXPECT_STREQ (factoryPresets[0].name, "Default");
    // The first preset must hold every parameter's default exactly, not just approximately.
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ (presetValue (factoryPresets[0], i), parameterDefinitions[(size_t) i].defaultValue)
            << parameterDefinitions[(size_t) i].name;
}

TEST (FactoryPresetTable, ValuesAreInsideTheRangesAndLevelsAreNeverSet)
{
    // Presets leave dry and wet alone, and every index from mind upward must be set by them.
    EXPECT_FALSE (presetSetsParameter (parameter_index::dry));
    EXPECT_FALSE (presetSetsParameter (parameter_index::wet));
    for (int i = parameter_index::mind; i < numParameters; ++i)
        EXPECT_TRUE (presetSetsParameter (i)) << parameterDefinitions[(size_t) i].name;

    for (const auto& preset : factoryPresets)
    {
        EXPECT_TRUE (preset.voiceCount >= 1 && preset.voiceCount <= 3) << preset.name;
        for (int i = 0; i < numParameters; ++i)
        {
            const auto& p = parameterDefinitions[(size_t) i];
            const float value = presetValue (preset, i);
            EXPECT_TRUE (value >= p.minimum && value <= p.maximum) << preset.name << ": " << p.name << " " << value;
        }
    }
}

class ProgramsTest : public ProcessorFixture
{};

TEST_F (ProgramsTest, EveryProgramIsAFactoryPresetAndSetsItsValuesExactly)
{
    ASSERT_EQ (processor->getNumPrograms(), (int) factoryPresets.size());
    // Dry and wet are moved off their defaults so that the comparison can show programs never
    // reset them; the expected vector is patched with the same two values.
    set (processor->dryParam, -9.0f);
    set (processor->wetParam, 2.0f);

    // Backwards too, so that every program changes something.
    for (int program = processor->getNumPrograms() - 1; program >= 0; --program)
    {
        const auto& preset = factoryPresets[(size_t) program];
        EXPECT_EQ (processor->getProgramName (program), preset.name);

        processor->setCurrentProgram (program);
        EXPECT_EQ (processor->getCurrentProgram(), program);

        auto expected = presetValues (preset);
        expected[parameter_index::dry] = -9.0f;
        expected[parameter_index::wet] = 2.0f;
        EXPECT_EQ (valuesOf (*processor), expected) << preset.name;
    }
}

TEST_F (ProgramsTest, AProgramTellsTheHostEveryChangeAndThatTheProgramChanged)
{
    HostListener host;
    processor->addListener (&host);
    // After one program change, more than five distinct parameters must have been reported, none
    // of them dry or wet.
    processor->setCurrentProgram (5);
    processor->removeListener (&host);

    EXPECT_TRUE (host.programChanged);
    EXPECT_EQ (host.changed.count (parameter_index::dry), 0u);
    EXPECT_EQ (host.changed.count (parameter_index::wet), 0u);
    EXPECT_GT (host.changed.size(), 5u);
}

TEST_F (ProgramsTest, OutOfRangeProgramsChangeNothing)
{
    processor->setCurrentProgram (3);
    const auto before = valuesOf (*processor);
    // One below the first program, one past the last, and a far-off index: each must leave program
    // 3 current, the values unchanged and the name empty.
    for (const int program : { -1, processor->getNumPrograms(), 1000 })
    {
        processor->setCurrentProgram (program);
        EXPECT_EQ (processor->getCurrentProgram(), 3);
        EXPECT_EQ (valuesOf (*processor), before);
        EXPECT_EQ (processor->getProgramName (program), "");
    }
}

TEST_F (ProgramsTest, TheStateHoldsTheValuesButNotTheProgram)
{
    processor->setCurrentProgram (9);
    juce::MemoryBlock state;
    processor->getStateInformation (state);

    const auto element = GLOAudioProcessor::readStateElement (state.getData(), (int) state.getSize());
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getTagName(), "Moist_XML");
    // Exactly one attribute per parameter, with nothing extra for the program, which is why a
    // restored instance reports program 0.
    EXPECT_EQ (element->getNumAttributes(), numParameters);

    GLOAudioProcessor fresh;
    fresh.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (valuesOf (fresh), valuesOf (*processor));
    EXPECT_EQ (fresh.getCurrentProgram(), 0);
}

TEST_F (ProgramsTest, AProgramChosenOffTheMessageThreadIsServedByTheNextBlock)
{
    prepare();
    // Chosen from a thread other than the message thread, the program is only recorded as
    // requested and reported at once as current; its values are not yet applied.
    std::thread host ([this] { processor->setCurrentProgram (6); });
    host.join();
    EXPECT_EQ (processor->instanceStorage->programRequested, 6);
    EXPECT_EQ (processor->getCurrentProgram(), 6);

    juce::AudioBuffer<float> empty (2, 0);
    // A zero-sample block is enough for processBlock to apply the waiting program and clear the
    // request.
    process (empty);
    EXPECT_EQ (processor->getCurrentProgram(), 6);
    EXPECT_EQ (processor->instanceStorage->programRequested, InstanceStorage::noProgramRequested);
    EXPECT_EQ (valuesOf (*processor), presetValues (factoryPresets[6]));
}

TEST_F (ProgramsTest, AStateRestoredAfterAWaitingProgramWins)
{
    // Ardour reopening a project: the last preset chosen again, from its own
    // thread, then the state saved after changes made to that preset.
    prepare();
    // Moves mind away from its default, so that the saved state differs from every preset's
    // values.
    set (processor->mindParam, 33.0f);
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    const auto saved = valuesOf (*processor);

    GLOAudioProcessor reopened;
    reopened.setRateAndBufferSizeDetails (sampleRate, blockSize);
    reopened.prepareToPlay (sampleRate, blockSize);
    std::thread host ([&reopened] { reopened.setCurrentProgram (4); });
    host.join();
    // The state is restored while program 4 is still waiting to be applied.
    reopened.setStateInformation (state.getData(), (int) state.getSize());

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    // The next block must drop the waiting program in favour of the restored state, while the
    // reported program stays 4.
    reopened.processBlock (empty, midi);
    EXPECT_EQ (valuesOf (reopened), saved);
    EXPECT_EQ (reopened.getCurrentProgram(), 4); // what the host chose, and still believes
}
