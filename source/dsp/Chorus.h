#pragma once

#include "dsp/Smoother.h"
#include "dsp/WowDelay.h"

#include <vector>

/** A two-tap chorus that mixes dry and wet itself.

    Per channel, tap A sweeps from 6.66 ms up to about 14.66 ms at 0.2 Hz and
    tap B is a fixed delay of about 10.8 ms; their average is the wet signal,
    inverted on the second channel for width, mixed half and half with the dry.
*/
class Chorus
{
public:
    /** @param numChannels  channels processed by Process
        @param sampleRate   samples per second
    */
    Chorus (unsigned numChannels, float sampleRate);

    /** Processes every constructed channel in place, numSamples samples each. */
    void Process (float* const* channels, unsigned numSamples) noexcept;

    /** One sample of one channel; channel must be below the constructed count. */
    float ProcessSingle (float x, int channel) noexcept;

private:
    struct Channel
    {
        WowDelay tapA;
        WowDelay tapB;
        Smoother mix; // wet share, 0 .. 1
    };

    std::vector<Channel> channels;
};
