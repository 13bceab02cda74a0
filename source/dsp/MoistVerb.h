#pragma once

#include "dsp/Kernels.h"
#include "dsp/LfoPhase.h"
#include "dsp/MoistVerbDesign.h"
#include "dsp/Smoother.h"

#include <array>
#include <cstddef>
#include <vector>

/** A sixteen-line feedback delay network reverb for one or two channels,
    processed in place.

    The lines have prime lengths from 3 ms to 269 ms, share one slow 1.1 Hz
    pitch wobble (0.2% of each length), are mixed in the feedback path by an
    orthonormal Hadamard matrix and scaled by per-line gains that set the
    decay time. Line 0 is fed from the left input, line 1 from the right and
    the rest from the mid signal (MoistVerbDesign holds these tables); the
    output mixes dry and wet through two smoothed gains (0.25 s glide) that
    the owner sets.

    Each line behaves exactly like a ModulatedDelay built with that length,
    depth and rate and tapped with Peek before it is fed. Because all sixteen
    share the LFO, its sine is computed once per sample; because even the
    shortest line reads further back than a few dozen samples, the taps of a
    span of samples can all be read before any of them is fed, several
    consecutive samples side by side, which turns the network into vector
    arithmetic (Kernels.h).
*/
class MoistVerb
{
public:
    using Design = MoistVerbDesign;
    static constexpr int numLines = Design::numLines;

    /** @param sampleRate   samples per second
        @param numChannels  1 for mono, 2 or more for stereo (only channels 0 and 1 are used)
    */
    MoistVerb (unsigned sampleRate, int numChannels);

    /** Sets the feedback gains for a 60 dB decay over ms milliseconds (> 0;
        0 silences the feedback). Takes effect at once.
    */
    void SetDecayMs (float ms) noexcept;

    /** Processes channels[0] and, in stereo, channels[1] in place. */
    void Process (unsigned numSamples, float* const* channels) noexcept;

    /** True when every line holds nothing but +0 samples: with silent (+0)
        input the reverb then gives +0 and writes +0, and AdvanceSilently
        may stand in for Process. Learnt from the writes as blocks go by
        (a line's decay reaches exact zeros under flush-to-zero).
    */
    bool HoldsOnlyZeros() const noexcept { return zeroWriteRun >= longestLine; }

    /** What Process does to the state for numSamples samples of +0 input
        while HoldsOnlyZeros(): the LFO, the write positions and the gains
        move on in exactly the arithmetic Process would use; the buffers
        stay +0 and so would the output.
    */
    void AdvanceSilently (unsigned numSamples) noexcept;

    /** Bytes held by the delay lines' buffers. */
    size_t MemoryBytes() const noexcept;

    /** Feedback gain of line j (0 .. 15): the share of its signal kept per pass. */
    float GetFeedbackGain (int j) const noexcept { return network.feedbackGains[static_cast<size_t> (j)]; }

    /** Samples this instance computes side by side: 8 (AVX2), 4 or 1. */
    int GetLanes() const noexcept { return lanes; }

    /** Gain of the input passed through, 0 .. 1. The owner sets its target. */
    Smoother dryGain;
    /** Gain of the reverberated signal, 0 .. 1. The owner sets its target. */
    Smoother wetGain;

private:
    static constexpr int chunkLength = Design::maxSpan;

    void ProcessChunk (float* left, float* right, int numSamples) noexcept;
    void CountZeroWrites (unsigned numSamples) noexcept;

    unsigned sampleRate;
    int numChannels;
    std::array<float, numLines> delayLengths {}; // samples, fractional
    float decayMs = 0.0f;                        // the decay the gains were set for
    bool decaySet = false;

    // The sixteen rings back to back: one allocation, sized for the lines in use.
    std::vector<float> storage;
    MoistVerbNetwork network;

    // The LFO all lines share.
    LfoPhase lfo;
    // LFO value x depth behind the reads of the next sample (each line is read
    // at the delay its last write used). Before the first sample a line reads at
    // delay 0, which base - 1 x base gives exactly.
    float readScale = 1.0f;

    // Samples whose taps are read before any of them is fed (a multiple of
    // lanes), and the loop that does so; 0 and none at rates so low that the
    // 3 ms line is under about eight samples long (there one sample's write is
    // read by the next ones).
    int spanLength = 0;
    int lanes = 1;
    kernels::ReverbSpan spanKernel = nullptr;
    kernels::ShiftedPhases shiftedPhases = kernels::ShiftedPhasesX4;

    // Samples since any line was last written anything but +0 (only counted
    // on to longestLine, the longest ring: by then every slot is +0). The
    // rings start out as +0.
    int zeroWriteRun = 0;
    int longestLine = 0;
};
