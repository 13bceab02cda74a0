#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** Writes 32-bit AIFC files, which JUCE's AIFF writer (8 to 24 bits) does
    not: 32-bit float ("fl32", as Logic, sox and JUCE's own reader take it)
    or 32-bit integer ("NONE"). Takes samples as JUCE's writers do: floats
    for float, left-justified ints for integer. The sizes in the header are
    written again when the writer goes. */
class Aiff32Writer : public juce::AudioFormatWriter
{
public:
    /** Null when `out` is null or the channel count is not 1 or 2. Owns `out` on success. */
    static juce::AudioFormatWriter* create (juce::OutputStream* out, double sampleRate, int numChannels,
                                            bool floatingPoint);

    ~Aiff32Writer() override;

    bool write (const int** samples, int numSamples) override;

private:
    Aiff32Writer (juce::OutputStream* out, double sampleRate, int numChannels, bool floatingPoint);
    void writeHeader();

    juce::int64 framesWritten = 0;
    juce::HeapBlock<char> block;
    size_t blockBytes = 0;
    bool failed = false;
};
