#include "engine/ProcessingChain.h"

#include "engine/ChainMapping.h"

#include "dsp/DspAssert.h"
#include "dsp/FlushDenormals.h"
#include "dsp/ZeroRuns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace chain_mapping;

namespace
{
float decibelsToGain (float dB) { return static_cast<float> (std::pow (10.0, static_cast<double> (dB) * 0.05)); }

/** Replaces NaN and infinite samples by 0 and limits the rest to
    +-loudestInput. One NaN, infinity or overflowing sample from an upstream
    plug-in would otherwise circulate in the chorus and reverb feedback for
    ever; this way the output is finite again with the next finite input.
    A test of the exponent bits and a clamp, which compilers vectorise.
*/
void sanitiseInput (float* samples, int numSamples) noexcept
{
    // The usual block has nothing to replace or limit: one pass that only
    // reads tells so. Magnitudes order as their bits do, NaN and infinities
    // above every finite value, so a sample needs work exactly where its
    // bits without the sign exceed those of loudestInput: limit - those bits
    // (both below 2^31) is then negative, and the OR keeps its sign bit.
    std::int32_t limit;
    std::memcpy (&limit, &loudestInput, sizeof limit);
    std::int32_t wild = 0;
    for (int k = 0; k < numSamples; ++k)
    {
        std::int32_t bits;
        std::memcpy (&bits, samples + k, sizeof bits);
        wild |= limit - (bits & 0x7fffffff);
    }
    if (wild >= 0)
        return;

    for (int k = 0; k < numSamples; ++k)
    {
        std::uint32_t bits;
        std::memcpy (&bits, samples + k, sizeof bits);
        const float x = (bits & 0x7f800000u) == 0x7f800000u ? 0.0f : samples[k];
        samples[k] = x < -loudestInput ? -loudestInput : (x > loudestInput ? loudestInput : x);
    }
}
} // namespace

ProcessingChain::ProcessingChain() = default;
ProcessingChain::~ProcessingChain() = default;

void ProcessingChain::prepare (double sampleRate, int maxBlockSize, int numChannels)
{
    LAMENTINE_ASSERT (numChannels >= 1 && numChannels <= maxChannels);
    const int blockSize = std::max (1, maxBlockSize);
    preparedChannels = std::clamp (numChannels, 1, maxChannels);
    const kernels::Variant loops = kernels::Widest();
    scaleLoop = loops.scale;
    addMulLoop = loops.addMul;

    // The levels resume from the targets of the previous run and take the
    // first target of the next block at once.
    const float levelGlide = SmootherCoefficient (levelGlideSeconds, sampleRate);
    for (auto* gains : { &dryGain, &wetGain })
        for (auto& smoother : *gains)
        {
            smoother.coefficient = levelGlide;
            smoother.Snap();
        }

    for (auto& delay : dryDelay)
    {
        delay = std::make_unique<BasicDelay> (dryDelayLength);
        delay->delay.coefficient = dryDelayGlidePerSample;
        delay->SetDelaySamples (0);
        delay->Reset();
    }

    reverb = std::make_unique<MoistVerb> (static_cast<unsigned> (sampleRate), preparedChannels);
    chorus = std::make_unique<ChorusMultiVoice> (static_cast<unsigned> (preparedChannels),
                                                 static_cast<float> (sampleRate), numVoices);

    for (auto& copy : dryCopy)
        copy.assign (static_cast<size_t> (blockSize), 0.0f);

    quietRunNeeded = std::max (chorus->RingLength(), dryDelayLength);
    quietRun = quietRunNeeded;
    lastSkipped = false;

    preparedRate = sampleRate;
    preparedBlockSize = blockSize;
}

void ProcessingChain::reset()
{
    if (isPrepared())
        prepare (preparedRate, preparedBlockSize, preparedChannels);
}

size_t ProcessingChain::memoryBytes() const noexcept
{
    if (! isPrepared())
        return 0;
    size_t bytes = chorus->MemoryBytes() + reverb->MemoryBytes();
    for (const auto& copy : dryCopy)
        bytes += copy.size() * sizeof (float);
    return bytes;
}

void ProcessingChain::process (float* const* channels, int numChannels, int numSamples, const ChainSettings& settings,
                               bool active) noexcept
{
    LAMENTINE_ASSERT (numSamples >= 0 && numChannels >= 0);
    if (numSamples <= 0 || ! isPrepared())
        return;

    // With flushing, the reverb's decaying lines reach exact zeros instead of
    // crawling through the subnormal range, which is slow on x86.
    const ScopedFlushDenormals flushDenormals;

    // Channels beyond what the chain was built for carry no signal; a caller
    // with fewer channels than it prepared for gets silence, not a read
    // through a missing channel.
    const int processed = std::min (numChannels, preparedChannels);
    const int silenced = processed < preparedChannels ? 0 : processed;
    for (int c = silenced; c < numChannels; ++c)
        std::fill (channels[c], channels[c] + numSamples, 0.0f);
    if (processed < preparedChannels)
        return;

    setTargets (settings, active);

    // Longer blocks than prepared go through in slices that fit the buffers
    // sized in prepare(), never by allocating.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        const int length = std::min (preparedBlockSize, numSamples - start);
        std::array<float*, maxChannels> slice {};
        for (int c = 0; c < processed; ++c)
            slice[static_cast<size_t> (c)] = channels[c] + start;
        processSlice (slice.data(), processed, length);
    }
}

void ProcessingChain::setTargets (const ChainSettings& settings, bool active) noexcept
{
    setLevelTargets (settings, active);
    setVoiceTargets (settings);
    setReverbTargets (settings);
}

void ProcessingChain::setLevelTargets (const ChainSettings& settings, bool active) noexcept
{
    for (size_t c = 0; c < static_cast<size_t> (preparedChannels); ++c)
    {
        if (active)
        {
            dryGain[c].SetTarget (settings.dryDb > muteBelowDb ? decibelsToGain (settings.dryDb) : 0.0f);
            wetGain[c].SetTarget (settings.wetDb < muteBelowDb ? 0.0f : decibelsToGain (settings.wetDb));
        }
        else
        {
            // The host's bypass: the effect glides out and the plain input in.
            wetGain[c].SetTarget (0.0f);
            dryGain[c].SetTarget (1.0f);
        }
    }
}

void ProcessingChain::setVoiceTargets (const ChainSettings& settings) noexcept
{
    for (unsigned v = 0; v < numVoices; ++v)
    {
        const auto& voice = settings.voices[v];
        chorus->SetModFrequencyHz (v, voice.rateHz);
        chorus->SetDepth (v, voice.depthPercent / 100.0f * depthSpanPercent + depthFloorPercent);
        chorus->SetPhase (v, voice.phaseDegrees);
        chorus->SetShape (v, voice.shape);
    }
    chorus->SetActiveVoices (static_cast<unsigned> (std::clamp (settings.voiceCount, 1, static_cast<int> (numVoices))));
}

void ProcessingChain::setReverbTargets (const ChainSettings& settings) noexcept
{
    const float mind = settings.mindPercent / 100.0f;
    if (mind < mindHalf)
    {
        const float levelDb = mind / mindHalf * -fadeFloorDb + fadeFloorDb;
        reverb->wetGain.SetTarget (levelDb > silentBelowDb ? decibelsToGain (levelDb) : 0.0f);
        reverb->dryGain.SetTarget (1.0f);
        reverb->SetDecayMs (shortestDecayMs);
    }
    else
    {
        reverb->SetDecayMs ((mind - mindHalf) / mindHalf * decayRangeMs + shortestDecayMs);
        reverb->wetGain.SetTarget (1.0f);
        reverb->dryGain.SetTarget (1.0f);
    }
}

bool ProcessingChain::canSkip (const float* const* channels, int numChannels, int numSamples) const noexcept
{
    if (! silenceSkipping || quietRun < quietRunNeeded || ! reverb->HoldsOnlyZeros())
        return false;
    for (int c = 0; c < numChannels; ++c)
        if (! AllPositiveZeros (channels[c], numSamples))
            return false;
    return true;
}

void ProcessingChain::advanceSilently (int numChannels, int numSamples) noexcept
{
    // +0 in, +0 everywhere inside: the output would be +0, which is already
    // in the buffers. Everything that moves regardless moves on.
    chorus->AdvanceSilently (static_cast<unsigned> (numSamples), static_cast<unsigned> (numChannels));
    reverb->AdvanceSilently (static_cast<unsigned> (numSamples));
    for (size_t c = 0; c < static_cast<size_t> (numChannels); ++c)
    {
        dryDelay[c]->AdvanceSilently (numSamples);
        wetGain[c].Skip (numSamples);
        dryGain[c].Skip (numSamples);
    }
}

void ProcessingChain::processSlice (float* const* channels, int numChannels, int numSamples) noexcept
{
    lastSkipped = canSkip (channels, numChannels, numSamples);
    if (lastSkipped)
    {
        advanceSilently (numChannels, numSamples);
        return;
    }

    bool silentInput = true;
    for (int c = 0; c < numChannels; ++c)
    {
        sanitiseInput (channels[c], numSamples);
        silentInput = silentInput && AllPositiveZeros (channels[c], numSamples);
    }
    quietRun = silentInput ? std::min (quietRun + numSamples, quietRunNeeded) : 0;

    for (int c = 0; c < numChannels; ++c)
    {
        std::copy (channels[c], channels[c] + numSamples, dryCopy[static_cast<size_t> (c)].data());
    }

    chorus->Process (channels, static_cast<unsigned> (numSamples), static_cast<unsigned> (numChannels));
    reverb->Process (static_cast<unsigned> (numSamples), channels);

    for (int c = 0; c < numChannels; ++c)
        mixDryAndWet (channels[c], c, numSamples);
}

void ProcessingChain::mixDryAndWet (float* out, int channel, int numSamples) noexcept
{
    const auto c = static_cast<size_t> (channel);
    float* dry = dryCopy[c].data();
    dryDelay[c]->Process (numSamples, dry);

    // Two passes, each at its own gain's pace; w x out + d x dry rounds the
    // same whether both products are added in one pass or in two.
    // At rest (the usual case) each pass is one of the vector loops.
    const auto gated = [] (float w) noexcept { return w < wetGateGain ? 0.0f : w; };
    wetGain[c].ForRunOrEachTick (
        numSamples, [this, out, gated, numSamples] (float w) noexcept { scaleLoop (out, gated (w), out, numSamples); },
        [out, gated] (int k, float w) noexcept { out[k] = gated (w) * out[k]; });
    dryGain[c].ForRunOrEachTick (
        numSamples, [this, out, dry, numSamples] (float d) noexcept { addMulLoop (dry, d, out, numSamples); },
        [out, dry] (int k, float d) noexcept { out[k] = out[k] + d * dry[k]; });
}
