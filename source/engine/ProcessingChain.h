#pragma once

#include "engine/ChainSettings.h"

#include "dsp/BasicDelay.h"
#include "dsp/ChorusMultiVoice.h"
#include "dsp/MoistVerb.h"
#include "dsp/Smoother.h"

#include <array>
#include <memory>
#include <vector>

/** The whole sound of one instance, free of any plug-in format: the input
    made safe, a dry copy through its delay line, the chorus voices into the
    reverb, both mixed at the Dry and Wet levels, and the bypass crossfade.
    Mono or stereo, in place.

    prepare() allocates everything; process() then allocates nothing, takes
    no lock and accepts blocks of any length (longer than prepared ones are
    processed in prepared-sized slices with the same result).
*/
class ProcessingChain
{
public:
    static constexpr int maxChannels = 2;

    ProcessingChain();
    ~ProcessingChain();

    /** Builds the DSP for a sample rate (8 kHz and up), the longest block
        expected (at least 1 is assumed) and 1 or 2 channels. A later call
        starts again from silence; the levels resume from where they were
        headed and take the next block's settings at once.
    */
    void prepare (double sampleRate, int maxBlockSize, int numChannels);

    /** Back to silence with the current preparation, as a new prepare() would
        leave it. Allocates: not for the audio thread.
    */
    void reset();

    /** Processes numChannels channels of numSamples samples in place with the
        given settings; `active` false plays the host's bypass (a glide to the
        plain input). Before prepare() the audio passes unchanged; channels
        beyond the prepared ones are silenced, and so is everything when fewer
        channels arrive than were prepared.
    */
    void process (float* const* channels, int numChannels, int numSamples, const ChainSettings& settings,
                  bool active) noexcept;

    /** Whether silence may skip the work it does not need (the default): once
        the input and everything the chain could still read back are exactly
        +0, a block only moves the LFOs, write positions and gliding levels
        on, as the full computation would, and passes its silence through.
        The output is the same bits either way; off is for the tests that
        prove it, and for measurements.
    */
    void setSilenceSkipping (bool allowed) noexcept { silenceSkipping = allowed; }

    /** Whether the last slice processed took the silent path. */
    bool lastSliceWasSkipped() const noexcept { return lastSkipped; }

    bool isPrepared() const noexcept { return chorus != nullptr; }
    int getPreparedChannels() const noexcept { return preparedChannels; }
    int getPreparedBlockSize() const noexcept { return preparedBlockSize; }

    /** Bytes the DSP holds (rings, work space, dry copies). */
    size_t memoryBytes() const noexcept;

private:
    void setTargets (const ChainSettings& settings, bool active) noexcept;
    void setLevelTargets (const ChainSettings& settings, bool active) noexcept;
    void setVoiceTargets (const ChainSettings& settings) noexcept;
    void setReverbTargets (const ChainSettings& settings) noexcept;
    void processSlice (float* const* channels, int numChannels, int numSamples) noexcept;
    void mixDryAndWet (float* out, int channel, int numSamples) noexcept;
    bool canSkip (const float* const* channels, int numChannels, int numSamples) const noexcept;
    void advanceSilently (int numChannels, int numSamples) noexcept;

    double preparedRate = 0.0;
    int preparedBlockSize = 0;
    int preparedChannels = 0;

    std::array<Smoother, maxChannels> dryGain, wetGain;
    std::array<std::vector<float>, maxChannels> dryCopy;
    std::array<std::unique_ptr<BasicDelay>, maxChannels> dryDelay;
    std::unique_ptr<ChorusMultiVoice> chorus;
    std::unique_ptr<MoistVerb> reverb;
    kernels::Scale scaleLoop = kernels::ScaleX4;    // the wet signal by its gain
    kernels::AddMul addMulLoop = kernels::AddMulX4; // the dry signal into it

    // +0 input samples in a row (counted up to quietRunNeeded): after as
    // many as the longest ring before the reverb holds, the dry delays and
    // the chorus rings hold only +0. A fresh chain holds only +0.
    int quietRun = 0;
    int quietRunNeeded = 0;
    bool silenceSkipping = true;
    bool lastSkipped = false;
};
