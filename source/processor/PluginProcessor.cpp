#include "processor/PluginProcessor.h"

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

void GLOAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // The accepted layouts have as many inputs as outputs.
    const int numIn = juce::jlimit (1, 2, getTotalNumInputChannels());
    const int numOut = juce::jlimit (1, 2, getTotalNumOutputChannels());
    chain.prepare (sampleRate, maximumExpectedSamplesPerBlock, juce::jmin (numIn, numOut));
}

void GLOAudioProcessor::releaseResources() {}

void GLOAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    handleBlock (buffer, true);
}

void GLOAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    handleBlock (buffer, false);
}

void GLOAudioProcessor::handleBlock (juce::AudioBuffer<float>& buffer, bool active)
{
    serveRequests();

    const int numChannels = juce::jmin (buffer.getNumChannels(), getTotalNumOutputChannels());
    chain.process (buffer.getArrayOfWritePointers(), numChannels, buffer.getNumSamples(), readSettings(), active);
}

ChainSettings GLOAudioProcessor::readSettings() const
{
    ChainSettings settings;
    settings.dryDb = dryParam->get();
    settings.wetDb = wetParam->get();
    settings.mindPercent = mindParam->get();
    settings.voiceCount = voiceCountParam->get();
    for (size_t v = 0; v < settings.voices.size(); ++v)
        settings.voices[v] = { phaseParams[v]->get(), depthParams[v]->get(), rateParams[v]->get(),
                               shapeParams[v]->get() };
    return settings;
}

double GLOAudioProcessor::getTailLengthSeconds() const { return longestTailSeconds; }

bool GLOAudioProcessor::acceptsMidi() const { return true; }
bool GLOAudioProcessor::producesMidi() const { return false; }
bool GLOAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* GLOAudioProcessor::createEditor() { return createEditorFor (*this); }

bool GLOAudioProcessor::hasEditor() const { return true; }

bool GLOAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == out;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new GLOAudioProcessor(); }
