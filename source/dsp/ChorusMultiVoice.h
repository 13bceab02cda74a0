#pragma once

#include "dsp/ModulatedDelay.h"
#include "dsp/Smoother.h"

#include <vector>

/** A chorus of several modulated delay voices per channel that replaces each
    channel by the normalised sum of its voices (wet only).

    Each voice starts at a 66.6 ms base delay swept from 0 up to 33% of it at
    0.2 Hz. The setters address voice v in every channel. Changing the number
    of heard voices fades voices in and out (5 ms) and glides the 1 / count
    normalisation (10 ms), so it does not click; every voice runs all the time
    so that one fading in already holds the recent signal.
*/
class ChorusMultiVoice
{
public:
    /** @param numChannels   most channels Process will be given
        @param maxBlockSize  most samples per channel Process will be given
        @param sampleRate    samples per second
        @param numVoices     voices per channel, all heard at first
    */
    ChorusMultiVoice (unsigned numChannels, unsigned maxBlockSize, float sampleRate, unsigned numVoices);

    /** Replaces channels[0 .. numChannels-1], numSamples each, by the voice sum.
        Extra channels beyond the constructed count are left alone; a block
        longer than maxBlockSize is processed in pieces with the same result.
    */
    void Process (float* const* channels, unsigned numSamples, unsigned numChannels) noexcept;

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

private:
    ModulatedDelay& Voice (unsigned c, unsigned v) noexcept { return voices[c * numVoices + v]; }
    Smoother& VoiceGain (unsigned c, unsigned v) noexcept   { return voiceGains[c * numVoices + v]; }
    void ProcessChunk (float* channel, unsigned c, unsigned offset, unsigned numSamples) noexcept;

    unsigned numChannels;
    unsigned numVoices;
    unsigned activeVoices;
    int voiceSampleRate;
    std::vector<float> scratch;
    std::vector<ModulatedDelay> voices;  // channel-major: voice v of channel c at c * numVoices + v
    std::vector<Smoother> voiceGains;    // same layout, 0 or 1
    std::vector<Smoother> outputGains;   // one per channel, glides to 1 / activeVoices
};
