#pragma once

#include "processor/InstanceStorage.h"
#include "processor/Parameters.h"
#include "engine/ChainMapping.h"
#include "engine/ProcessingChain.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <random>

/** The plug-in instance: sixteen parameters, a chorus of up to three voices
    feeding a sixteen-line reverb, mixed with the dry input at two levels in dB.
    The sound itself is the format-free ProcessingChain; this class is what
    JUCE's formats talk to: parameters, bus layouts, saved state, the menu's
    requests and the editor. */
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

    /** Sets every parameter a preset sets (all but "Dry" and "Wet") to the
        preset's value, inside a change gesture each, telling the host. For
        the message thread; `values` are plain, in parameterDefinitions' order. */
    void applyPresetValues (const std::array<float, numParameters>& values);

    /** The saved state's element: one attribute per parameter (see
        StatePersistence.cpp). Preset files hold the same element. */
    std::unique_ptr<juce::XmlElement> createStateElement();

    /** The state element of a saved blob, or null when the blob is not a state
        of ours. Safe on any bytes at all (see StatePersistence.cpp). */
    static std::unique_ptr<juce::XmlElement> readStateElement (const void* data, int sizeInBytes);

    /** Longest ring-out the sound can have, in seconds (see chain_mapping). */
    static constexpr double longestTailSeconds = chain_mapping::longestTailSeconds;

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
    void applyProgram (int index, bool onMessageThread);
    void resetParametersToDefaults();
    void randomizeParameters();
    double drawUniform();
    ChainSettings readSettings() const;

    ProcessingChain chain;

    /** The factory preset chosen last (host or window); not part of the state. */
    std::atomic<int> currentProgram { 0 };

    std::random_device randomDevice { "/dev/urandom" };
    std::mt19937 randomEngine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GLOAudioProcessor)
};

/** The window of a processor. Defined with the window (source/editor), so
    that the processor never depends on the editor's code. */
juce::AudioProcessorEditor* createEditorFor (GLOAudioProcessor&);
