// The saved state comes back from the host's project file, which anything may
// have written or damaged. Each input is applied twice: as the raw blob the
// host hands over, and as the XML text inside JUCE's envelope, so the fuzzer
// reaches the attribute reading without first guessing the envelope.
//
// Invariants: every parameter ends inside its range; what is then saved
// restores to the identical values; the sound stays finite.

#include "FuzzSupport.h"

#include "processor/PluginProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
GLOAudioProcessor* processor = nullptr;
GLOAudioProcessor* restored = nullptr;

void prepare (GLOAudioProcessor& p)
{
    juce::AudioProcessor::BusesLayout stereo;
    stereo.inputBuses.add (juce::AudioChannelSet::stereo());
    stereo.outputBuses.add (juce::AudioChannelSet::stereo());
    p.setBusesLayout (stereo);
    p.setRateAndBufferSizeDetails (8000.0, 64);
    p.prepareToPlay (8000.0, 64);
}

std::vector<float> plainValues (GLOAudioProcessor& p)
{
    std::vector<float> values;
    for (auto* parameter : p.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        FUZZ_CHECK (ranged != nullptr, parameter->getName (50).toStdString());

        const float normalised = ranged->getValue();
        const float plain = ranged->convertFrom0to1 (normalised);
        const auto& range = ranged->getNormalisableRange();
        const auto detail = parameter->getName (50).toStdString() + " = " + std::to_string (plain);

        FUZZ_CHECK (normalised >= 0.0f && normalised <= 1.0f, detail);
        FUZZ_CHECK (std::isfinite (plain) && plain >= range.start && plain <= range.end, detail);

        if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (parameter))
            FUZZ_CHECK (std::isfinite (f->get()) && f->get() >= range.start && f->get() <= range.end, detail);
        else if (auto* i = dynamic_cast<juce::AudioParameterInt*> (parameter))
            FUZZ_CHECK (i->get() >= (int) range.start && i->get() <= (int) range.end, detail);

        values.push_back (plain);
    }
    return values;
}

void apply (const void* data, size_t size)
{
    processor->setStateInformation (data, (int) size);
    const auto values = plainValues (*processor);

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    restored->setStateInformation (saved.getData(), (int) saved.getSize());
    FUZZ_CHECK (plainValues (*restored) == values, "a saved state did not restore the same values");

    // A short block from silence, with whatever the state set; the same
    // values as last time would give the same block again.
    static std::vector<float> lastHeard;
    if (values == lastHeard)
        return;
    lastHeard = values;
    prepare (*processor);
    juce::AudioBuffer<float> block (2, 64);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            block.setSample (c, i, (float) ((i * 7 + c * 3) % 17) / 17.0f - 0.5f);
    juce::MidiBuffer midi;
    processor->processBlock (block, midi);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            FUZZ_CHECK (std::isfinite (block.getSample (c, i)), "non-finite output");
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::startJuceRuntime();
    processor = new GLOAudioProcessor();
    restored = new GLOAudioProcessor();
    prepare (*processor);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max() / 2)
        return 0;

    apply (data, size);

    // The same bytes as the XML text inside JUCE's envelope: a magic number,
    // the text's length, the text and a terminating zero.
    juce::MemoryBlock wrapped;
    {
        juce::MemoryOutputStream out (wrapped, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) size);
        out.write (data, size);
        out.writeByte (0);
    }
    apply (wrapped.getData(), wrapped.getSize());
    return 0;
}
