#pragma once

#include <string>

namespace juce
{
class InputStream;
}

/** Whether every chunk of a WAV (RIFF or RF64) file except the audio itself
    lies within the file. JUCE's reader trusts each metadata chunk's length:
    one damaged length makes it allocate and walk gigabytes, minutes of work
    and memory for a file of fifty bytes. Only the "data" chunk may run past
    the end, as it does in a recording cut short. A stream that is not a WAV
    file at all passes (JUCE's reader refuses it by itself). Leaves the
    stream's position where it was. */
bool wavChunksFitInFile (juce::InputStream& stream);

/** What a WAV file's "fmt " chunk says about its samples, and where they are. */
struct WavEncoding
{
    int formatTag = 0; // 1 PCM, 3 float, ...; for WAVE_FORMAT_EXTENSIBLE its sub-format's
    int channels = 0;
    double sampleRate = 0;
    int bitsPerSample = 0;
    long long dataOffset = 0, dataBytes = 0; // the "data" chunk's samples; 0 bytes when none was found
};

/** Reads the encoding of a RIFF or RF64 WAV stream; false when the stream is
    not a WAV file or has no format chunk. Leaves the stream's position where
    it was. */
bool readWavEncoding (juce::InputStream& stream, WavEncoding& encoding);

/** Why a WAV encoding cannot be rendered ("A-law WAV", "12-bit PCM WAV"...),
    or empty when JUCE's reader takes it. 64-bit float is named too: it has
    a reader of its own (Float64WavReader). */
std::string unsupportedWavEncoding (const WavEncoding& encoding);

namespace juce
{
class File;
}

/** Rewrites the header JUCE's WAV writer leaves on a mono or stereo file
    (a padding chunk, then a plain 16-byte format chunk) into one of the
    same size that strict readers such as sox take without a warning: for
    float, WAVE_FORMAT_IEEE_FLOAT with its extension size and a "fact" chunk
    of `frames`; for 24- and 32-bit PCM, WAVE_FORMAT_EXTENSIBLE with valid
    bits and speaker mask. False when the file does not start as that
    writer writes it. */
bool rewriteWavHeader (const juce::File& file, bool floatingPoint, long long frames);
