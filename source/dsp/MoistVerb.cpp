#include "dsp/MoistVerb.h"

#include "dsp/WaveShapes.h"
#include "dsp/ZeroRuns.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
using Design = MoistVerbDesign;

constexpr int NthPrime (int index)
{
    int found = -1;
    int candidate = 1;
    while (found < index)
    {
        ++candidate;
        bool isPrime = true;
        for (int d = 2; d * d <= candidate; ++d)
            if (candidate % d == 0)
                isPrime = false;
        if (isPrime)
            ++found;
    }
    return candidate;
}

static_assert (NthPrime (0) == 2 && NthPrime (9) == 29 && NthPrime (56) == 269, "prime table");

Smoother MakeGainSmoother (unsigned sampleRate)
{
    return Smoother (SmootherCoefficient (0.25f, static_cast<double> (sampleRate)));
}
} // namespace

MoistVerb::MoistVerb (unsigned rate, int channelCount)
    : dryGain (MakeGainSmoother (rate)),
      wetGain (MakeGainSmoother (rate)),
      sampleRate (rate),
      numChannels (channelCount)
{
    int total = 0;
    float shortest = 0.0f;
    for (size_t j = 0; j < numLines; ++j)
    {
        const float primeMs = static_cast<float> (NthPrime (Design::primeIndices[j]));
        delayLengths[j] = primeMs * static_cast<float> (sampleRate) / 1000.0f;
        const int base = static_cast<int> (delayLengths[j]);
        network.baseDelays[j] = static_cast<float> (base);

        // The modulation only shortens a line (it dips from base towards 0.998 x base),
        // so a ring of base + 2 samples holds every read, the interpolation's second
        // sample included. Rounded up to an even length, as a ModulatedDelay built
        // for half of it would be: the ring length takes part in the read arithmetic.
        const int half = (base + 3) / 2;
        network.lengths[j] = half < 1 ? 1 : 2 * half;
        network.lengthsAsFloat[j] = static_cast<float> (network.lengths[j]);
        network.starts[j] = total;
        total += network.lengths[j];
        shortest = j == 0 ? network.baseDelays[j] : std::min (shortest, network.baseDelays[j]);
    }
    storage.assign (static_cast<size_t> (total), 0.0f);
    longestLine = *std::max_element (network.lengths.begin(), network.lengths.end());
    zeroWriteRun = longestLine;
    network.rings = storage.data();

    lfo.SetFrequencyHz (Design::lfoHz, static_cast<float> (sampleRate));

    // Reads reach at least 0.998 x base - 2 slots back (the second interpolation
    // tap may round up a slot), so the taps of that many samples can be read
    // before any of them is fed.
    const int reach = static_cast<int> (shortest * (1.0f - Design::lfoDepth)) - 3;
    kernels::Variant variant = kernels::Widest();
    shiftedPhases = variant.shiftedPhases;
    if (reach < variant.lanes)
        variant = kernels::Baseline();
    if (reach >= variant.lanes)
    {
        lanes = variant.lanes;
        spanKernel = variant.reverbSpan;
        spanLength = std::min (chunkLength, (reach / lanes) * lanes);
    }
}

void MoistVerb::SetDecayMs (float ms) noexcept
{
    // The owner sets the decay every block; the gains only change with it.
    if (decaySet && std::memcmp (&ms, &decayMs, sizeof ms) == 0)
        return;
    decaySet = true;
    decayMs = ms;

    // Whole samples, as the unsigned count it stands for; a negative or NaN decay counts as 0,
    // which makes every gain 0 (the exponent becomes minus infinity).
    const float product = static_cast<float> (sampleRate) * (ms / 1000.0f);
    const float decaySamples = product > 0.0f ? std::trunc (product) : 0.0f;

    for (size_t j = 0; j < numLines; ++j)
        network.feedbackGains[j] = std::pow (10.0f, -3.0f * delayLengths[j] / decaySamples);
}

void MoistVerb::Process (unsigned numSamples, float* const* channels) noexcept
{
    float* left = channels[0];
    float* right = numChannels >= 2 ? channels[1] : nullptr;
    network.rings = storage.data(); // (a copied or moved reverb has its own)
    for (unsigned start = 0; start < numSamples; start += chunkLength)
        ProcessChunk (left + start, right != nullptr ? right + start : nullptr,
                      static_cast<int> (std::min<unsigned> (chunkLength, numSamples - start)));
    CountZeroWrites (numSamples);
}

void MoistVerb::CountZeroWrites (unsigned numSamples) noexcept
{
    // The slots this block wrote lie just behind each write index. While the
    // reverb rings, the first line looked at has sound and ends the search
    // at once.
    for (size_t j = 0; j < numLines; ++j)
    {
        const int length = network.lengths[j];
        const float* ring = storage.data() + network.starts[j];
        const int written = static_cast<int> (std::min<unsigned> (numSamples, static_cast<unsigned> (length)));
        const int w = network.writeIndices[j];
        const int direct = std::min (written, w); // the run just behind w
        if (! AllPositiveZeros (ring + w - direct, direct)
            || ! AllPositiveZeros (ring + length - (written - direct), written - direct))
        {
            zeroWriteRun = 0;
            return;
        }
    }
    zeroWriteRun = static_cast<int> (
        std::min<unsigned> (static_cast<unsigned> (zeroWriteRun) + numSamples, static_cast<unsigned> (longestLine)));
}

void MoistVerb::AdvanceSilently (unsigned numSamples) noexcept
{
    if (numSamples == 0)
        return;
    const int n = static_cast<int> (numSamples);
    dryGain.Skip (n);
    wetGain.Skip (n);

    // The next reads are scaled by the LFO of the last sample, taken before
    // its step (over rings of +0 it cannot change a read, but the state stays
    // the computed one).
    lfo.Advance (n - 1);
    readScale = wave_shapes::Sine (lfo.WithOffset (0.0f)) * Design::lfoDepth;
    lfo.Advance();

    for (size_t j = 0; j < numLines; ++j)
        network.writeIndices[j] = static_cast<int> ((static_cast<unsigned> (network.writeIndices[j]) + numSamples)
                                                    % static_cast<unsigned> (network.lengths[j]));
    zeroWriteRun = longestLine;
}

void MoistVerb::ProcessChunk (float* left, float* right, int n) noexcept
{
    // scale[k] is the LFO value x depth behind the reads of sample k: the one
    // the lines' previous writes used.
    alignas (16) float scale[chunkLength + 1];
    alignas (16) float dry[chunkLength], wet[chunkLength];

    // Phase offset 0 and shape 0 (the sine alone, unblended) on every line.
    alignas (16) float phases[chunkLength];
    lfo.Render (0.0f, phases, n, shiftedPhases);
    scale[0] = readScale;
    wave_shapes::Sines (phases, scale + 1, n);
    for (int k = 1; k <= n; ++k)
        scale[k] *= Design::lfoDepth;
    readScale = scale[n];

    dryGain.Fill (dry, n);
    wetGain.Fill (wet, n);

    // Several samples side by side, a span at a time, then one by one for the
    // rest (and for every sample where the shortest line is too short for spans).
    const int vectorSamples = spanLength > 0 ? (n / lanes) * lanes : 0;
    for (int start = 0; start < vectorSamples; start += spanLength)
        spanKernel (network, scale + start, dry + start, wet + start, left + start,
                    right != nullptr ? right + start : nullptr, std::min (spanLength, vectorSamples - start));

    for (int k = vectorSamples; k < n; ++k)
        kernels::ReverbSample (network, scale[k], dry[k], wet[k], left + k, right != nullptr ? right + k : nullptr);
}

size_t MoistVerb::MemoryBytes() const noexcept { return storage.size() * sizeof (float); }
