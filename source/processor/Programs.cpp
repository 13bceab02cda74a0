// The factory presets as the processor's programs: what VST3 hosts list under
// "Factory Presets" and what the window's "Presets" submenu offers first.

#include "engine/FactoryPresets.h"
#include "processor/ParameterValues.h"
#include "processor/PluginProcessor.h"

namespace
{
bool isValidProgram (int index) { return index >= 0 && index < (int) factoryPresets.size(); }

std::array<float, numParameters> valuesOf (const FactoryPreset& preset)
{
    std::array<float, numParameters> values {};
    for (int i = 0; i < numParameters; ++i)
        values[(size_t) i] = presetValue (preset, i);
    return values;
}

bool onMessageThread()
{
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager != nullptr && messageManager->isThisTheMessageThread();
}
} // namespace

int GLOAudioProcessor::getNumPrograms() { return (int) factoryPresets.size(); }

int GLOAudioProcessor::getCurrentProgram() { return currentProgram.load(); }

void GLOAudioProcessor::setCurrentProgram (int index)
{
    if (! isValidProgram (index))
        return;

    // Parameter gestures and the host's program display belong to the
    // message thread; from anywhere else (JUCE's VST3 wrapper on Linux passes
    // on the host's calls from the host's own thread) the next block applies
    // it, as it serves the menu's requests, without a lock. The host asks
    // which program is current at once, so that answer changes now.
    if (onMessageThread())
        applyProgram (index, true);
    else
    {
        currentProgram = index;
        instanceStorage->programRequested = index;
    }
}

// Steinberg's validator rejects a plug-in whose program has no name.
const juce::String GLOAudioProcessor::getProgramName (int index)
{
    return isValidProgram (index) ? juce::String (factoryPresets[(size_t) index].name) : juce::String();
}

// Factory presets are fixed; user presets are files with names of their own.
void GLOAudioProcessor::changeProgramName (int, const juce::String&) {}

void GLOAudioProcessor::applyProgram (int index, bool onMessageThread)
{
    currentProgram = index;
    if (onMessageThread)
    {
        applyPresetValues (valuesOf (factoryPresets[(size_t) index]));
        updateHostDisplay (ChangeDetails().withProgramChanged (true));
        return;
    }

    // On the audio thread, as the randomiser does: plain assignments, which
    // notify the host without gestures or anything else that may allocate.
    const auto values = valuesOf (factoryPresets[(size_t) index]);
    const auto& parameters = getParameters();
    for (int i = 0; i < numParameters && i < parameters.size(); ++i)
        if (presetSetsParameter (i))
            setPlainValue (*parameters[i], values[(size_t) i]);
}

void GLOAudioProcessor::applyPresetValues (const std::array<float, numParameters>& values)
{
    const auto& parameters = getParameters();
    for (int i = 0; i < numParameters && i < parameters.size(); ++i)
    {
        if (! presetSetsParameter (i))
            continue;

        auto* parameter = parameters[i];
        parameter->beginChangeGesture();
        setPlainValue (*parameter, values[(size_t) i]);
        parameter->endChangeGesture();
    }
}
