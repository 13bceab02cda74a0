#include "dsp/ChorusMultiVoice.h"

#include "dsp/DspAssert.h"
#include "dsp/InterpolatedRead.h"
#include "dsp/ModulatedDelay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
constexpr float kBaseDelaySeconds = 0.0666f;
constexpr int kChunk = 256;

/** A sample this large (or not finite) could make an interpolated read
    infinite or NaN, and then even a voice at gain 0 would reach the output.
    Told from the bits: magnitudes order like their bit patterns, NaN above
    all, and an integer comparison lets the compiler test many at once.
*/
constexpr uint32_t kLargestTameBits = 0x7149f2cau; // 1e30f
inline uint32_t WildBit (const float* x) noexcept
{
    uint32_t bits;
    std::memcpy (&bits, x, sizeof bits);
    return (bits & 0x7fffffffu) > kLargestTameBits ? 1u : 0u;
}

} // namespace

ChorusMultiVoice::ChorusMultiVoice (unsigned channelCount, float sampleRate, unsigned voiceCount)
    : numChannels (channelCount),
      numVoices (voiceCount),
      activeVoices (voiceCount),
      voiceSampleRate (static_cast<int> (sampleRate))
{
    Smoother outputGain (SmootherCoefficient (0.01f, static_cast<double> (sampleRate)));
    outputGain.RestAt (1.0f);
    outputGains.assign (numChannels, outputGain);

    const Smoother voiceGain (SmootherCoefficient (0.005f, static_cast<double> (sampleRate)));
    voiceGains.assign (static_cast<size_t> (numChannels) * numVoices, voiceGain);

    const int rate = voiceSampleRate;
    // Twice the base delay, so the buffer (twice this again) leaves room for longer base delays.
    const int maxDelay = static_cast<int> (kBaseDelaySeconds * sampleRate * 2.0f);
    const int baseDelay = static_cast<int> (static_cast<float> (rate) * kBaseDelaySeconds);
    length = DelayRing::LengthFor (maxDelay);
    chunkLength = std::max (1, std::min (kChunk, length / 2));

    DelaySweep sweep = ModulatedDelay::MakeSweep (rate);
    if (baseDelay < length)
        sweep.delaySamples.SetTarget (static_cast<float> (baseDelay));
    sweep.lfo.SetFrequencyHz (0.2f, static_cast<float> (rate));
    sweep.depth.SetTarget (0.33f);
    sweep.delaySamples.coefficient = SmootherCoefficientSingle (0.1f, static_cast<float> (rate));
    sweeps.assign (static_cast<size_t> (numChannels) * numVoices, sweep);

    rings.reserve (numChannels);
    for (unsigned c = 0; c < numChannels; ++c)
        rings.emplace_back (length);
    samplesWritten.assign (numChannels, 0);
    lastWildSample.assign (numChannels, std::numeric_limits<int64_t>::min() / 2);

    work.assign ((3 + 2 * static_cast<size_t> (numChannels)) * static_cast<size_t> (chunkLength) + numChannels + 8,
                 0.0f);
    tame.assign (numChannels, 0);
    handled.assign (numChannels, 0);

    kernels::Variant variant = kernels::Widest();
    sweepDelays = variant.sweepDelays;
    shiftedPhases = variant.shiftedPhases;
    mulAdd = variant.mulAdd;
    scale = variant.scale;
    if (length < 2 * variant.lanes)
        variant = kernels::Baseline();
    if (length >= 2 * variant.lanes)
    {
        ringReads = variant.ringReads;
        readLanes = variant.lanes;
    }
    groupsDone.assign (static_cast<size_t> (chunkLength / readLanes + 1), 0);
}

size_t ChorusMultiVoice::MemoryBytes() const noexcept
{
    return (rings.size() * static_cast<size_t> (length) + work.size()) * sizeof (float);
}

void ChorusMultiVoice::Process (float* const* channels, unsigned numSamples, unsigned channelCount) noexcept
{
    const unsigned count = std::min (channelCount, numChannels);
    // A zero voice count would make the normalisation infinite.
    const float normalisation = 1.0f / static_cast<float> (std::max (activeVoices, 1u));

    for (unsigned c = 0; c < count; ++c)
        outputGains[c].SetTarget (normalisation);

    if (count == 0)
        return;
    const unsigned chunk = static_cast<unsigned> (chunkLength);
    for (unsigned offset = 0; offset < numSamples; offset += chunk)
        ProcessChunk (channels, count, offset, static_cast<int> (std::min (chunk, numSamples - offset)));
}

void ChorusMultiVoice::AdvanceSilently (unsigned numSamples, unsigned channelCount) noexcept
{
    const unsigned count = std::min (channelCount, numChannels);
    const float normalisation = 1.0f / static_cast<float> (std::max (activeVoices, 1u));
    for (unsigned c = 0; c < count; ++c)
        outputGains[c].SetTarget (normalisation);
    if (count == 0 || numSamples == 0)
        return;

    const int n = static_cast<int> (numSamples);
    for (unsigned v = 0; v < numVoices; ++v)
    {
        // Channels in the same state stay in the same state: their LFOs are
        // stepped once, as Process shares them.
        const DelaySweep before = Sweep (0, v);
        Sweep (0, v).Skip (n);
        for (unsigned c = 1; c < count; ++c)
        {
            if (Sweep (c, v).SameStateAs (before))
                Sweep (c, v) = Sweep (0, v);
            else
                Sweep (c, v).Skip (n);
        }
        for (unsigned c = 0; c < count; ++c)
            VoiceGain (c, v).Skip (n);
    }
    for (unsigned c = 0; c < count; ++c)
    {
        outputGains[c].Skip (n);
        rings[c].Advance (n);
        samplesWritten[c] += n;
    }
}

ChorusMultiVoice::WorkSpace ChorusMultiVoice::Work() noexcept
{
    const size_t chunk = static_cast<size_t> (chunkLength);
    float* delays = work.data();
    float* sums = delays + 3 * chunk;
    return { delays, { delays + chunk, delays + 2 * chunk }, sums, sums + numChannels * chunk };
}

void ChorusMultiVoice::ProcessChunk (float* const* channels, unsigned count, unsigned offset, int n) noexcept
{
    const WorkSpace space = Work();
    WriteRings (channels, count, offset, n, space);
    AddVoices (count, n, space);
    ApplyOutputGains (channels, count, offset, n, space);
}

void ChorusMultiVoice::WriteRings (float* const* channels, unsigned count, unsigned offset, int n,
                                   const WorkSpace& space) noexcept
{
    // Every channel's piece goes into its ring first, keeping what it
    // overwrites: a read of a delay under one sample touches the slot after
    // the one just written, which still holds its old sample at that point.
    const size_t chunk = static_cast<size_t> (chunkLength);
    for (unsigned c = 0; c < count; ++c)
    {
        const float* io = channels[c] + offset;
        float* ring = Ring (c);
        float* stale = space.stales + c * (chunk + 1);
        const int w0 = rings[c].WriteIndex();
        tame[c] = StaysTame (c, io, n) ? 1 : 0;
        // stale[j] = the slot w0 + j (wrapped) for j = 1 .. n, in at most two runs.
        const int start = w0 + 1 < length ? w0 + 1 : 0;
        const int run = std::min (n, length - start);
        std::memcpy (stale + 1, ring + start, static_cast<size_t> (run) * sizeof (float));
        std::memcpy (stale + 1 + run, ring, static_cast<size_t> (n - run) * sizeof (float));

        const int first = std::min (n, length - w0);
        std::memcpy (ring + w0, io, static_cast<size_t> (first) * sizeof (float));
        std::memcpy (ring, io + first, static_cast<size_t> (n - first) * sizeof (float));
        std::fill (space.sums + c * chunk, space.sums + c * chunk + n, 0.0f);
    }
}

bool ChorusMultiVoice::IsSilent (unsigned c, unsigned v) const noexcept
{
    return VoiceGain (c, v).RestsAt (0.0f) && tame[c] != 0 && Sweep (c, v).IsSteady();
}

int ChorusMultiVoice::FindPartner (unsigned c, unsigned v, unsigned count) const noexcept
{
    // Channels driven alike (the usual case) share the voice's delays and the
    // read positions that follow from them.
    for (unsigned other = c + 1; other < count; ++other)
        if (handled[other] == 0 && rings[other].WriteIndex() == rings[c].WriteIndex()
            && Sweep (other, v).SameStateAs (Sweep (c, v)) && ! IsSilent (other, v))
            return static_cast<int> (other);
    return -1;
}

void ChorusMultiVoice::AddVoices (unsigned count, int n, const WorkSpace& space) noexcept
{
    const size_t chunk = static_cast<size_t> (chunkLength);
    for (unsigned v = 0; v < numVoices; ++v)
    {
        std::fill (handled.begin(), handled.end(), 0);
        for (unsigned c = 0; c < count; ++c)
        {
            if (handled[c] != 0)
                continue;
            handled[c] = 1;
            DelaySweep& sweep = Sweep (c, v);
            if (IsSilent (c, v))
            {
                // Nobody hears it, but it keeps its place in its cycle.
                sweep.Skip (n);
                VoiceGain (c, v).Skip (n);
                continue;
            }

            const int partner = FindPartner (c, v, count);
            sweep.Render (space.delays, n, sweepDelays, shiftedPhases);
            if (partner >= 0)
            {
                Sweep (static_cast<unsigned> (partner), v) = sweep;
                handled[static_cast<size_t> (partner)] = 1;
            }

            ReadVoice (c, partner, space.delays, space.stales, space.reads[0], space.reads[1], n);
            AddVoice (VoiceGain (c, v), space.reads[0], space.sums + c * chunk, n);
            if (partner >= 0)
                AddVoice (VoiceGain (static_cast<unsigned> (partner), v), space.reads[1],
                          space.sums + static_cast<size_t> (partner) * chunk, n);
        }
    }
}

void ChorusMultiVoice::ApplyOutputGains (float* const* channels, unsigned count, unsigned offset, int n,
                                         const WorkSpace& space) noexcept
{
    const size_t chunk = static_cast<size_t> (chunkLength);
    for (unsigned c = 0; c < count; ++c)
    {
        float* io = channels[c] + offset;
        const float* sum = space.sums + c * chunk;
        outputGains[c].ForRunOrEachTick (
            n, [this, io, sum, n] (float g) noexcept { scale (sum, g, io, n); },
            [io, sum] (int k, float g) noexcept { io[k] = g * sum[k]; });
        rings[c].Advance (n);
    }
}

void ChorusMultiVoice::AddVoice (Smoother& gain, const float* reads, float* sum, int n) noexcept
{
    gain.ForRunOrEachTick (
        n, [this, reads, sum, n] (float g) noexcept { mulAdd (reads, g, sum, n); },
        [reads, sum] (int k, float g) noexcept { sum[k] = reads[k] * g + sum[k]; });
}

bool ChorusMultiVoice::StaysTame (unsigned c, const float* input, int n) noexcept
{
    // A wild sample's bits without the sign exceed kLargestTameBits: the
    // difference (both below 2^31) is then negative, and the OR keeps its sign.
    int32_t wild = 0;
    for (int k = 0; k < n; ++k)
    {
        uint32_t bits;
        std::memcpy (&bits, input + k, sizeof bits);
        wild |= static_cast<int32_t> (kLargestTameBits) - static_cast<int32_t> (bits & 0x7fffffffu);
    }

    const int64_t start = samplesWritten[c];
    if (wild < 0)
        for (int k = n; --k >= 0;)
            if (WildBit (input + k) != 0)
            {
                lastWildSample[c] = start + k;
                break;
            }
    samplesWritten[c] = start + n;

    // Reads in this piece reach back at most one ring length before it.
    return lastWildSample[c] < start - length;
}

void ChorusMultiVoice::ReadVoice (unsigned c, int partner, const float* delays, const float* stales, float* readsA,
                                  float* readsB, int n) noexcept
{
    const size_t chunk = static_cast<size_t> (chunkLength);
    const int w0 = rings[c].WriteIndex();

    // The read of sample k, as ModulatedDelay::ProcessSingle makes it right after
    // writing that sample: slots written later in this piece still hold their old value.
    const auto exactRead = [&] (unsigned channel, int k) noexcept {
        const float* ring = Ring (channel);
        const float* stale = stales + channel * (chunk + 1);
        const int w = (w0 + k) % length;
        const auto sampleAt = [&] (int slot) noexcept {
            int ahead = slot - w;
            if (ahead < 0)
                ahead += length;
            return ahead >= 1 && ahead <= n - 1 - k ? stale[k + ahead] : ring[slot];
        };
        return ReadInterpolatedFrom (sampleAt, length, w, delays[k]);
    };
    const auto exactReads = [&] (int from, int to) noexcept {
        for (int k = from; k < to; ++k)
        {
            readsA[k] = exactRead (c, k);
            if (partner >= 0)
                readsB[k] = exactRead (static_cast<unsigned> (partner), k);
        }
    };

    // Delays in [1, length - n - 3] read neither the slot after the newest nor
    // one overwritten later in the piece, so the ring as written serves them.
    const int vectorCount = ringReads != nullptr ? (n / readLanes) * readLanes : 0;
    if (vectorCount > 0)
    {
        ringReads (Ring (c), partner >= 0 ? Ring (static_cast<unsigned> (partner)) : nullptr, length, w0, delays, 1.0f,
                   static_cast<float> (length - n - 3), readsA, readsB, groupsDone.data(), vectorCount);
        for (int group = 0; group < vectorCount / readLanes; ++group)
            if (groupsDone[static_cast<size_t> (group)] == 0)
                exactReads (group * readLanes, (group + 1) * readLanes);
    }
    exactReads (vectorCount, n);
}

void ChorusMultiVoice::SetBaseDelaySeconds (unsigned v, float seconds) noexcept
{
    if (v >= numVoices)
        return;
    // Compared as a float so that no out-of-range value is ever converted to int;
    // trunc (samples) lies in 0 .. length - 1 exactly when -1 < samples < length.
    const float samples = static_cast<float> (voiceSampleRate) * seconds;
    if (! (samples > -1.0f && samples < static_cast<float> (length)))
        return;
    for (unsigned c = 0; c < numChannels; ++c)
        Sweep (c, v).delaySamples.SetTarget (static_cast<float> (static_cast<int> (samples)));
}

void ChorusMultiVoice::SetModFrequencyHz (unsigned v, float hz) noexcept
{
    if (v >= numVoices)
        return;
    for (unsigned c = 0; c < numChannels; ++c)
        Sweep (c, v).lfo.SetFrequencyHz (hz, static_cast<float> (voiceSampleRate));
}

void ChorusMultiVoice::SetDepth (unsigned v, float percent) noexcept
{
    if (v >= numVoices)
        return;
    for (unsigned c = 0; c < numChannels; ++c)
        Sweep (c, v).depth.SetTarget (percent / 100.0f);
}

void ChorusMultiVoice::SetPhase (unsigned v, float degrees) noexcept
{
    if (v >= numVoices)
        return;
    for (unsigned c = 0; c < numChannels; ++c)
        Sweep (c, v).phaseOffset.SetTarget (degrees / 360.0f);
}

void ChorusMultiVoice::SetShape (unsigned v, float shape) noexcept
{
    if (v >= numVoices)
        return;
    for (unsigned c = 0; c < numChannels; ++c)
        Sweep (c, v).shape.SetTarget (shape);
}

void ChorusMultiVoice::SetActiveVoices (unsigned n) noexcept
{
    activeVoices = n;
    for (unsigned i = 0; i < numVoices; ++i)
        for (unsigned c = 0; c < numChannels; ++c)
            VoiceGain (c, i).SetTarget (i < n ? 1.0f : 0.0f);
}
