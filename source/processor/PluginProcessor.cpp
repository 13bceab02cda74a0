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
    // The chain runs at the output's width: a mono input to a stereo output
    // plays the stereo chain, fed the one input on both sides.
    chain.prepare (sampleRate, maximumExpectedSamplesPerBlock, juce::jlimit (1, 2, getTotalNumOutputChannels()));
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
    // Mono in, stereo out: the host leaves the second channel holding
    // anything; the reverb's two sides must both start from the input.
    if (getTotalNumInputChannels() == 1 && numChannels == 2)
        buffer.copyFrom (1, 0, buffer, 0, 0, buffer.getNumSamples());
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
    using Set = juce::AudioChannelSet;
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();

    // Mono or stereo through, or a mono source widened into the stereo reverb
    // (hosts put it on a mono track and take a stereo return).
    return (in == Set::mono() || in == Set::stereo()) && (out == in || (in == Set::mono() && out == Set::stereo()));
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new GLOAudioProcessor(); }
