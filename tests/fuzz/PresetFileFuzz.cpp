// A user preset file is whatever lies in the presets folder: shared, edited
// by hand, damaged or not ours at all. Its text goes through the same
// hardened reader as the saved state (parseStateText), and then through the
// preset's own reading of names and values, which this program covers.
//
// Invariants: a text that is a preset gives finite values and a name that
// saves inside the presets folder; applying it leaves every parameter in its
// range and "Dry" and "Wet" untouched; the file written for it reads back as
// the same preset.

#include "FuzzSupport.h"

#include "engine/FactoryPresets.h"
#include "presets/UserPresets.h"
#include "processor/PluginProcessor.h"

#include <cmath>
#include <cstdint>

namespace
{
GLOAudioProcessor* processor = nullptr;

void checkRanges (GLOAudioProcessor& p)
{
    for (auto* parameter : p.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const float plain = ranged->convertFrom0to1 (ranged->getValue());
        const auto& range = ranged->getNormalisableRange();
        FUZZ_CHECK (std::isfinite (plain) && plain >= range.start && plain <= range.end,
                    parameter->getName (50).toStdString());
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::startJuceRuntime();
    processor = new GLOAudioProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max() / 2)
        return 0;

    juce::String problem;
    const auto preset = user_presets::parse (reinterpret_cast<const char*> (data), (int) size, problem);
    if (! preset)
    {
        FUZZ_CHECK (problem.isNotEmpty(), "a skipped file must say why");
        return 0;
    }

    for (const float value : preset->values)
        FUZZ_CHECK (std::isfinite (value), "a preset value is not finite");

    const juce::File folder ("/nonexistent-presets-folder");
    if (user_presets::isUsableName (preset->name))
        FUZZ_CHECK (user_presets::fileFor (folder, preset->name).getParentDirectory() == folder,
                    "a preset's name leads out of the presets folder");

    const float dry = processor->dryParam->get(), wet = processor->wetParam->get();
    processor->applyPresetValues (preset->values);
    checkRanges (*processor);
    FUZZ_CHECK (processor->dryParam->get() == dry && processor->wetParam->get() == wet, "a preset moved a level");

    // What the window would save for this sound reads back as that sound.
    const auto name = preset->name.isEmpty() ? juce::String ("unnamed") : preset->name;
    const auto text = user_presets::textFor (name, *processor->createStateElement()).toStdString();
    juce::String again;
    const auto reread = user_presets::parse (text.data(), (int) text.size(), again);
    FUZZ_CHECK (reread.has_value(), "a saved preset does not read back: " + again.toStdString());
    FUZZ_CHECK (reread->name == name.trim().substring (0, 64), "a saved preset's name changed");
    const auto state = processor->createStateElement();
    for (size_t i = 0; i < parameterDefinitions.size(); ++i)
        if (presetSetsParameter ((int) i))
            FUZZ_CHECK (reread->values[i]
                            == (float) state->getDoubleAttribute (
                                juce::String (parameterDefinitions[i].name).replace (" ", "_")),
                        std::string ("a saved preset's value changed: ") + parameterDefinitions[i].name);
    return 0;
}
