#include "processor/PluginProcessor.h"
#include "dsp/Fast.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// Level controls mute below this many dB, so the bottom of the knob is silence.
constexpr float muteBelowDb = -17.0f;

// The wet gain is applied as 0 while it glides below this, so a bypass ends in
// exactly the dry signal instead of a faint, never-ending residue.
constexpr float wetGateGain = 0.001f;

float decibelsToGain (float dB) { return (float) std::pow (10.0, (double) dB * 0.05); }

/** Beyond any audio (+100 dBFS), far enough from the float range that the
    chorus and reverb sums cannot overflow to infinity. */
constexpr float loudestInput = 100000.0f;

/** Replaces NaN and infinite samples by 0 and limits the rest to
    +-loudestInput. One NaN, infinity or overflowing sample from an upstream
    plug-in would otherwise circulate in the chorus and reverb feedback for
    ever; this way the output is finite again with the next finite input.
    A test of the exponent bits and a clamp, which compilers vectorise. */
void sanitiseInput (float* samples, int numSamples) noexcept
{
    for (int k = 0; k < numSamples; ++k)
    {
        std::uint32_t bits;
        std::memcpy (&bits, samples + k, sizeof bits);
        const float x = (bits & 0x7f800000u) == 0x7f800000u ? 0.0f : samples[k];
        samples[k] = x < -loudestInput ? -loudestInput : (x > loudestInput ? loudestInput : x);
    }
}
} // namespace

void GLOAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const int blockSize = juce::jmax (1, maximumExpectedSamplesPerBlock);
    const int numIn = juce::jlimit (1, 2, getTotalNumInputChannels());
    const int numOut = juce::jlimit (1, 2, getTotalNumOutputChannels());

    // Gains resume from the targets of the previous run and take the first
    // target of the next block at once.
    const float c10 = SmootherCoefficient (0.01f, sampleRate);
    for (auto* gains : { &dryGain, &wetGain })
        for (auto& smoother : *gains)
        {
            smoother.coefficient = c10;
            smoother.Snap();
        }

    for (auto& delay : dryDelay)
    {
        delay = std::make_shared<BasicDelay> (20);
        delay->delay.coefficient = 0.63212055f; // 1 - e^-1
        delay->SetDelaySamples (0);
        delay->Reset();
    }

    // The accepted layouts have as many inputs as outputs.
    preparedChannels = juce::jmin (numIn, numOut);

    reverb = std::make_shared<MoistVerb> ((unsigned) sampleRate, preparedChannels);

    // Every voice keeps the chorus's built-in 0.0666 s base delay.
    chorus = std::make_shared<ChorusMultiVoice> ((unsigned) preparedChannels, (unsigned) blockSize, (float) sampleRate, 3u);

    for (auto& copy : dryCopy)
        copy.assign ((size_t) blockSize, 0.0f);

    preparedBlockSize = blockSize;
}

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
    // The reverb's lines decay into subnormal floats after the input stops,
    // which costs x86 orders of magnitude in speed.
    juce::ScopedNoDenormals noDenormals;

    serveRequests();

    const int numSamples = buffer.getNumSamples();
    if (numSamples <= 0 || chorus == nullptr)
        return;

    const int numChannels = juce::jmin (buffer.getNumChannels(), getTotalNumOutputChannels());
    const int numProcessed = juce::jmin (numChannels, preparedChannels);
    std::array<float*, 2> channels {};
    for (int c = 0; c < numProcessed; ++c)
        channels[(size_t) c] = buffer.getWritePointer (c);

    // Output channels beyond what the chain was built for carry no signal.
    for (int c = numProcessed; c < numChannels; ++c)
        buffer.clear (c, 0, numSamples);

    // A host that sends fewer channels than it prepared us for gets silence,
    // not a read through a missing channel.
    if (numProcessed < preparedChannels)
    {
        buffer.clear();
        return;
    }

    // A host may send a block longer than it announced; it is processed in
    // slices that fit the buffers sized in prepareToPlay, never by allocating.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        const int length = juce::jmin (preparedBlockSize, numSamples - start);
        std::array<float*, 2> slice { channels[0] != nullptr ? channels[0] + start : nullptr,
                                      channels[1] != nullptr ? channels[1] + start : nullptr };
        processChain (slice.data(), numProcessed, length, active);
    }
}

void GLOAudioProcessor::setChainTargets (bool active)
{
    const float dryDb = dryParam->get();
    const float wetDb = wetParam->get();

    for (int c = 0; c < preparedChannels; ++c)
    {
        if (active)
        {
            // Dry mutes at -17 dB and below, wet only below it.
            dryGain[(size_t) c].SetTarget (dryDb > muteBelowDb ? decibelsToGain (dryDb) : 0.0f);
            wetGain[(size_t) c].SetTarget (wetDb < muteBelowDb ? 0.0f : decibelsToGain (wetDb));
        }
        else
        {
            wetGain[(size_t) c].SetTarget (0.0f);
            dryGain[(size_t) c].SetTarget (1.0f);
        }
    }

    for (unsigned v = 0; v < 3; ++v)
    {
        chorus->SetModFrequencyHz (v, rateParams[v]->get());
        // Depth 0…100 % maps onto 18…100 % of the base delay, so a voice
        // never stops moving entirely.
        chorus->SetDepth (v, depthParams[v]->get() / 100.0f * 82.0f + 18.0f);
        chorus->SetPhase (v, phaseParams[v]->get());
        chorus->SetShape (v, shapeParams[v]->get());
    }

    chorus->SetActiveVoices ((unsigned) juce::jlimit (1, 3, voiceCountParam->get()));

    // Lower half of Mind fades the reverb in at a fixed decay; upper half
    // lengthens the decay at full level.
    const float mind = mindParam->get() / 100.0f;
    if (mind < 0.5f)
    {
        const float levelDb = mind * 2.0f * 30.0f - 30.0f;
        reverb->wetGain.SetTarget (levelDb > -29.99f ? decibelsToGain (levelDb) : 0.0f);
        reverb->dryGain.SetTarget (1.0f);
        reverb->SetDecayMs (666.0f);
    }
    else
    {
        reverb->SetDecayMs ((mind - 0.5f) * 2.0f * 1457.0f + 666.0f);
        reverb->wetGain.SetTarget (1.0f);
        reverb->dryGain.SetTarget (1.0f);
    }
}

void GLOAudioProcessor::processChain (float* const* channels, int numChannels, int numSamples, bool active)
{
    setChainTargets (active);

    for (int c = 0; c < numChannels; ++c)
    {
        sanitiseInput (channels[c], numSamples);
        FAST::Copy (numSamples, channels[c], dryCopy[(size_t) c].data());
    }

    chorus->Process (channels, (unsigned) numSamples, (unsigned) numChannels);
    reverb->Process ((unsigned) numSamples, channels);

    for (int c = 0; c < numChannels; ++c)
    {
        float* out = channels[c];
        float* dry = dryCopy[(size_t) c].data();
        auto& wet = wetGain[(size_t) c];
        auto& dryLevel = dryGain[(size_t) c];

        dryDelay[(size_t) c]->Process (numSamples, dry);

        if (wet.current == wet.target && dryLevel.current == dryLevel.target)
        {
            // Both gains at rest: every tick would return the same pair.
            wet.snapNext = dryLevel.snapNext = false;
            const float w = wet.current < wetGateGain ? 0.0f : wet.current;
            const float d = dryLevel.current;
            for (int k = 0; k < numSamples; ++k)
                out[k] = w * out[k] + d * dry[k];
            continue;
        }

        for (int k = 0; k < numSamples; ++k)
        {
            float w = wet.Tick();
            if (w < wetGateGain)
                w = 0.0f;
            const float d = dryLevel.Tick();
            out[k] = w * out[k] + d * dry[k];
        }
    }
}
