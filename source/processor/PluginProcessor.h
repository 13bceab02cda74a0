#pragma once

#include "processor/InstanceStorage.h"
#include "processor/Parameters.h"
#include "dsp/BasicDelay.h"
#include "dsp/ChorusMultiVoice.h"
#include "dsp/MoistVerb.h"
#include "dsp/Smoother.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

/** The plug-in instance: sixteen parameters, a chorus of up to three voices
    feeding a sixteen-line reverb, mixed with the dry input at two levels in dB. */
class GLOAudioProcessor : public juce::AudioProcessor
{
public:
    GLOAudioProcessor();
    ~GLOAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout&) const override;

    /** Root tag of the saved state; existing projects hold it, so it never changes. */
    static constexpr const char* stateTagName = "Moist_XML";

    /** The state element of a saved blob, or null when the blob is not a state
        of ours. Safe on any bytes at all (see StatePersistence.cpp). */
    static std::unique_ptr<juce::XmlElement> readStateElement (const void* data, int sizeInBytes);

    /** Longest ring-out the sound can have, in seconds: the reverb's 60 dB decay
        at "Mind" 100 plus the chorus's longest delay. Hosts stop calling us this
        long after the input ends, so a shorter figure would cut the tail. */
    static constexpr double longestTailSeconds = 2.123 + 0.0666;

    // Non-owning: the AudioProcessor base owns the parameter objects.
    juce::AudioParameterFloat* dryParam = nullptr;
    juce::AudioParameterFloat* wetParam = nullptr;
    juce::AudioParameterInt* voiceCountParam = nullptr;
    std::array<juce::AudioParameterFloat*, 3> phaseParams {};
    std::array<juce::AudioParameterFloat*, 3> depthParams {};
    std::array<juce::AudioParameterFloat*, 3> rateParams {};
    std::array<juce::AudioParameterFloat*, 3> shapeParams {};
    juce::AudioParameterFloat* mindParam = nullptr;

    std::shared_ptr<InstanceStorage> instanceStorage;

private:
    void createParameters();

    // Block routine shared by normal processing and the host's bypass.
    void handleBlock (juce::AudioBuffer<float>& buffer, bool active);
    void serveRequests();
    void resetParametersToDefaults();
    void randomizeParameters();
    double drawUniform();
    void processChain (float* const* channels, int numChannels, int numSamples, bool active);
    void setChainTargets (bool active);

    std::array<Smoother, 2> dryGain, wetGain;
    std::array<std::vector<float>, 2> dryCopy;
    std::array<std::shared_ptr<BasicDelay>, 2> dryDelay;
    std::shared_ptr<ChorusMultiVoice> chorus;
    std::shared_ptr<MoistVerb> reverb;

    // What prepareToPlay built the DSP for; a block is never asked to exceed it.
    int preparedBlockSize = 0;
    int preparedChannels = 0;

    std::random_device randomDevice { "/dev/urandom" };
    std::mt19937 randomEngine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GLOAudioProcessor)
};
