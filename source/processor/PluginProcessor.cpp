#include "processor/PluginProcessor.h"

#include "editor/PluginEditor.h"

GLOAudioProcessor::GLOAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    randomEngine.seed (randomDevice());
    instanceStorage = std::make_shared<InstanceStorage>();

    createParameters();
}

GLOAudioProcessor::~GLOAudioProcessor() = default;

const juce::String GLOAudioProcessor::getName() const { return "Lamentine"; }

void GLOAudioProcessor::releaseResources() {}

double GLOAudioProcessor::getTailLengthSeconds() const { return longestTailSeconds; }

bool GLOAudioProcessor::acceptsMidi() const { return true; }
bool GLOAudioProcessor::producesMidi() const { return false; }
bool GLOAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* GLOAudioProcessor::createEditor()
{
    return new GLOAudioProcessorEditor (*this);
}

bool GLOAudioProcessor::hasEditor() const { return true; }

int GLOAudioProcessor::getNumPrograms() { return 1; }
int GLOAudioProcessor::getCurrentProgram() { return 0; }
void GLOAudioProcessor::setCurrentProgram (int) {}

// Steinberg's validator rejects a plug-in whose only program has no name.
const juce::String GLOAudioProcessor::getProgramName (int) { return "Default"; }

void GLOAudioProcessor::changeProgramName (int, const juce::String&) {}

bool GLOAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == out;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new GLOAudioProcessor();
}
