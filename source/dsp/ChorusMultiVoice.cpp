#include "dsp/ChorusMultiVoice.h"

#include "dsp/Fast.h"

#include <algorithm>

namespace
{
constexpr float kBaseDelaySeconds = 0.0666f;
} // namespace

ChorusMultiVoice::ChorusMultiVoice (unsigned channelCount, unsigned maxBlockSize, float sampleRate, unsigned voiceCount)
    : numChannels (channelCount),
      numVoices (voiceCount),
      activeVoices (voiceCount),
      voiceSampleRate (static_cast<int> (sampleRate)),
      scratch (std::max (maxBlockSize, 1u), 0.0f)
{
    Smoother outputGain;
    outputGain.current = 1.0f;
    outputGain.target = 1.0f;
    outputGain.coefficient = SmootherCoefficient (0.01f, static_cast<double> (sampleRate));
    outputGains.assign (numChannels, outputGain);

    Smoother voiceGain;
    voiceGain.coefficient = SmootherCoefficient (0.005f, static_cast<double> (sampleRate));
    voiceGains.assign (static_cast<size_t> (numChannels) * numVoices, voiceGain);

    const int rate = voiceSampleRate;
    // Twice the base delay, so the buffer (twice this again) leaves room for longer base delays.
    const int maxDelay = static_cast<int> (kBaseDelaySeconds * sampleRate * 2.0f);
    const int baseDelay = static_cast<int> (static_cast<float> (rate) * kBaseDelaySeconds);

    voices.reserve (static_cast<size_t> (numChannels) * numVoices);
    for (unsigned i = 0; i < numChannels * numVoices; ++i)
    {
        voices.emplace_back (rate, maxDelay);
        ModulatedDelay& voice = voices.back();
        if (baseDelay < voice.GetBufferLength())
            voice.SetDelaySamples (static_cast<float> (baseDelay));
        voice.SetFrequencyHz (0.2f);
        voice.SetDepth (0.33f);
        voice.DelaySamplesSmoother().coefficient = SmootherCoefficientSingle (0.1f, static_cast<float> (rate));
    }
}

void ChorusMultiVoice::Process (float* const* channels, unsigned numSamples, unsigned channelCount) noexcept
{
    const unsigned count = std::min (channelCount, numChannels);
    const unsigned chunk = static_cast<unsigned> (scratch.size());
    // A zero voice count would make the normalisation infinite.
    const float normalisation = 1.0f / static_cast<float> (std::max (activeVoices, 1u));

    for (unsigned c = 0; c < count; ++c)
    {
        outputGains[c].SetTarget (normalisation);
        for (unsigned offset = 0; offset < numSamples; offset += chunk)
            ProcessChunk (channels[c], c, offset, std::min (chunk, numSamples - offset));
    }
}

void ChorusMultiVoice::ProcessChunk (float* channel, unsigned c, unsigned offset, unsigned numSamples) noexcept
{
    const int n = static_cast<int> (numSamples);
    float* io = channel + offset;
    float* sum = scratch.data();
    FAST::Zero (n, sum);

    // All of a voice's block before the next voice's; the input stays intact until the final copy.
    for (unsigned v = 0; v < numVoices; ++v)
    {
        ModulatedDelay& voice = Voice (c, v);
        Smoother& gain = VoiceGain (c, v);
        for (int k = 0; k < n; ++k)
        {
            const float y = voice.ProcessSingle (io[k]);
            sum[k] = y * gain.Tick() + sum[k];
        }
    }

    Smoother& outputGain = outputGains[c];
    for (int k = 0; k < n; ++k)
        sum[k] = outputGain.Tick() * sum[k];

    FAST::Copy (n, sum, io);
}

void ChorusMultiVoice::SetBaseDelaySeconds (unsigned v, float seconds) noexcept
{
    if (v >= numVoices)
        return;
    // Compared as a float so that no out-of-range value is ever converted to int;
    // trunc (samples) lies in 0 .. length - 1 exactly when -1 < samples < length.
    const float samples = static_cast<float> (voiceSampleRate) * seconds;
    for (unsigned c = 0; c < numChannels; ++c)
    {
        ModulatedDelay& voice = Voice (c, v);
        if (samples > -1.0f && samples < static_cast<float> (voice.GetBufferLength()))
            voice.SetDelaySamples (static_cast<float> (static_cast<int> (samples)));
    }
}

void ChorusMultiVoice::SetModFrequencyHz (unsigned v, float hz) noexcept
{
    if (v >= numVoices)
        return;
    for (unsigned c = 0; c < numChannels; ++c)
        Voice (c, v).SetFrequencyHz (hz);
}

void ChorusMultiVoice::SetDepth (unsigned v, float percent) noexcept
{
    if (v >= numVoices)
        return;
    for (unsigned c = 0; c < numChannels; ++c)
        Voice (c, v).SetDepth (percent / 100.0f);
}

void ChorusMultiVoice::SetPhase (unsigned v, float degrees) noexcept
{
    if (v >= numVoices)
        return;
    for (unsigned c = 0; c < numChannels; ++c)
        Voice (c, v).SetPhaseOffset (degrees / 360.0f);
}

void ChorusMultiVoice::SetShape (unsigned v, float shape) noexcept
{
    if (v >= numVoices)
        return;
    for (unsigned c = 0; c < numChannels; ++c)
        Voice (c, v).SetShape (shape);
}

void ChorusMultiVoice::SetActiveVoices (unsigned n) noexcept
{
    activeVoices = n;
    for (unsigned i = 0; i < numVoices; ++i)
        for (unsigned c = 0; c < numChannels; ++c)
            VoiceGain (c, i).SetTarget (i < n ? 1.0f : 0.0f);
}
