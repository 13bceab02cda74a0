#pragma once

#include "dsp/ModulatedDelay.h"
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
    the rest from the mid signal; the output mixes dry and wet through two
    smoothed gains (0.25 s glide) that the owner sets.
*/
class MoistVerb
{
public:
    static constexpr int numLines = 16;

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

    /** Bytes held by the delay lines' buffers. */
    size_t MemoryBytes() const noexcept;

    /** Feedback gain of line j (0 .. 15): the share of its signal kept per pass. */
    float GetFeedbackGain (int j) const noexcept { return feedbackGains[static_cast<size_t> (j)]; }

    /** Gain of the input passed through, 0 .. 1. The owner sets its target. */
    Smoother dryGain;
    /** Gain of the reverberated signal, 0 .. 1. The owner sets its target. */
    Smoother wetGain;

private:
    unsigned sampleRate;
    int numChannels;
    std::array<float, numLines> delayLengths {};   // samples, fractional
    std::array<float, numLines> feedbackGains {};
    std::vector<ModulatedDelay> lines;
};
