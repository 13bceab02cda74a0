#pragma once

#include "dsp/DelayRing.h"
#include "dsp/DelaySweep.h"
#include "dsp/Kernels.h"
#include "dsp/Smoother.h"

#include <cstdint>
#include <vector>

/** A chorus of several modulated delay voices per channel that replaces each
    channel by the normalised sum of its voices (wet only).

    Each voice starts at a 66.6 ms base delay swept from 0 up to 33% of it at
    0.2 Hz. The setters address voice v in every channel. Changing the number
    of heard voices fades voices in and out (5 ms) and glides the 1 / count
    normalisation (10 ms), so it does not click; every voice keeps running so
    that one fading in already holds the recent signal.

    Each voice behaves exactly like a ModulatedDelay of its own. Since all
    voices of a channel write the same input at the same index into buffers of
    the same length, they share one ring buffer per channel; the LFO of a
    voice is computed once per block and, as long as the channels have been
    driven alike (the usual case), once for both channels, which then also
    share the read positions.
*/
class ChorusMultiVoice
{
public:
    /** @param numChannels   most channels Process will be given
        @param sampleRate    samples per second
        @param numVoices     voices per channel, all heard at first
    */
    ChorusMultiVoice (unsigned numChannels, float sampleRate, unsigned numVoices);

    /** Replaces channels[0 .. numChannels-1], numSamples each, by the voice sum.
        Extra channels beyond the constructed count are left alone; any block
        length works (longer blocks are processed in pieces with the same result).
    */
    void Process (float* const* channels, unsigned numSamples, unsigned numChannels) noexcept;

    /** What Process does to the state for numSamples samples of +0 input in
        numChannels channels whose rings hold only +0 (the last RingLength()
        samples written were +0): every sweep, gain and write position moves
        on exactly as there; the rings and the output stay +0.
    */
    void AdvanceSilently (unsigned numSamples, unsigned numChannels) noexcept;

    /** Samples each channel's ring holds: how long +0 input must last before it is all +0. */
    int RingLength() const noexcept { return length; }

    /** Base delay of voice v in seconds; ignored unless it fits the voice's
        buffer (0 up to about 0.266 s). Glides over 0.1 s.
    */
    void SetBaseDelaySeconds (unsigned v, float seconds) noexcept;

    /** LFO rate of voice v in Hz. */
    void SetModFrequencyHz (unsigned v, float hz) noexcept;

    /** Sweep depth of voice v in percent of its base delay, 0 .. 100. */
    void SetDepth (unsigned v, float percent) noexcept;

    /** LFO phase offset of voice v in degrees, 0 .. 360. */
    void SetPhase (unsigned v, float degrees) noexcept;

    /** Wave shape of voice v, 0 .. 3; fractional values blend neighbouring shapes. */
    void SetShape (unsigned v, float shape) noexcept;

    /** Hears voices 0 .. n-1 and fades the others out; n should be at least 1. */
    void SetActiveVoices (unsigned n) noexcept;

    /** Bytes held by the ring buffers and the work space. */
    size_t MemoryBytes() const noexcept;

private:
    DelaySweep& Sweep (unsigned c, unsigned v) noexcept { return sweeps[c * numVoices + v]; }
    const DelaySweep& Sweep (unsigned c, unsigned v) const noexcept { return sweeps[c * numVoices + v]; }
    Smoother& VoiceGain (unsigned c, unsigned v) noexcept { return voiceGains[c * numVoices + v]; }
    const Smoother& VoiceGain (unsigned c, unsigned v) const noexcept { return voiceGains[c * numVoices + v]; }
    float* Ring (unsigned c) noexcept { return rings[c].Data(); }

    /** Where a piece's work space lies: a voice's delays and its reads in up
        to two channels, then per channel the sum and the slots the piece
        overwrote.
    */
    struct WorkSpace
    {
        float* delays;
        float* reads[2];
        float* sums;   // chunkLength per channel
        float* stales; // chunkLength + 1 per channel
    };
    WorkSpace Work() noexcept;

    void ProcessChunk (float* const* channels, unsigned numChannels, unsigned offset, int numSamples) noexcept;
    void WriteRings (float* const* channels, unsigned numChannels, unsigned offset, int numSamples,
                     const WorkSpace&) noexcept;
    void AddVoices (unsigned numChannels, int numSamples, const WorkSpace&) noexcept;
    void ApplyOutputGains (float* const* channels, unsigned numChannels, unsigned offset, int numSamples,
                           const WorkSpace&) noexcept;
    bool IsSilent (unsigned c, unsigned v) const noexcept;
    int FindPartner (unsigned c, unsigned v, unsigned numChannels) const noexcept;
    bool StaysTame (unsigned c, const float* input, int numSamples) noexcept;
    void ReadVoice (unsigned c, int partner, const float* delays, const float* stales, float* readsA, float* readsB,
                    int numSamples) noexcept;
    void AddVoice (Smoother& gain, const float* reads, float* sum, int numSamples) noexcept;

    unsigned numChannels;
    unsigned numVoices;
    unsigned activeVoices;
    int voiceSampleRate;
    int length;      // ring length in samples: twice the longest delay a voice is built for
    int chunkLength; // samples per piece of work: short enough that a piece never laps the ring

    std::vector<DelayRing> rings;        // one ring per channel, shared by its voices
    std::vector<int64_t> samplesWritten; // per channel, since construction
    std::vector<int64_t> lastWildSample; // per channel: when a sample that could overflow a read was written

    std::vector<DelaySweep> sweeps;    // channel-major: voice v of channel c at c * numVoices + v
    std::vector<Smoother> voiceGains;  // same layout, 0 or 1
    std::vector<Smoother> outputGains; // one per channel, glides to 1 / activeVoices

    std::vector<float> work;         // laid out as WorkSpace says
    std::vector<char> tame, handled; // per channel
    std::vector<unsigned char> groupsDone;

    // Reads several samples side by side (Kernels.h); none for tiny rings.
    kernels::RingReads ringReads = nullptr;
    int readLanes = 1;
    kernels::SweepDelays sweepDelays = kernels::SweepDelaysX4;
    kernels::ShiftedPhases shiftedPhases = kernels::ShiftedPhasesX4;
    kernels::MulAdd mulAdd = kernels::MulAddX4; // voices into their channel's sum
    kernels::Scale scale = kernels::ScaleX4;    // the sums by the output gains
};
