#pragma once

#include "WavChunks.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

/** Reads a 64-bit float WAV file, which JUCE's WAV reader refuses, as
    32-bit float (what the processor takes): each sample rounded to the
    nearest float. */
class Float64WavReader : public juce::AudioFormatReader
{
public:
    /** Null when the encoding is not 64-bit float or holds no channels. */
    static std::unique_ptr<juce::AudioFormatReader> create (std::unique_ptr<juce::InputStream> stream,
                                                            const WavEncoding& encoding);

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

private:
    Float64WavReader (juce::InputStream* stream, const WavEncoding& encoding);

    juce::int64 dataOffset;
    juce::HeapBlock<char> frameBlock;
    int frameBlockFrames = 0;
};
