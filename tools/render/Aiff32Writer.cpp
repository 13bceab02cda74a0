/*
 * Writes 32-bit AIFC files. The constructor writes a header with zero frames, write() appends
 * interleaved big-endian samples and counts frames, and the destructor seeks to the start and
 * writes the header again with the real counts. The header's length is fixed, so the rewrite
 * overwrites it in place.
 */
#include "Aiff32Writer.h"

#include <cmath>

namespace
{
/** A sample rate as the 80-bit IEEE extended number AIFF keeps it in. */
void writeExtended (juce::OutputStream& out, double value)
{
    int exponent = 0;
    const double fraction = std::frexp (value, &exponent); // value = fraction * 2^exponent, fraction in [0.5, 1)
    // Example: 48000 gives fraction 0.732421875 and exponent 16, stored as 16398 with the
    // mantissa's top bit set, because the extended format keeps its integer bit explicit.
    const auto mantissa = (juce::uint64) std::ldexp (fraction, 64);
    out.writeShortBigEndian ((short) (value > 0 ? exponent - 1 + 16383 : 0));
    out.writeInt64BigEndian (value > 0 ? (juce::int64) mantissa : 0);
}

constexpr int headerBytes = 12 + (8 + 4) + (8 + 36) + (8 + 8); // FORM, FVER, COMM, SSND's header
} // namespace

juce::AudioFormatWriter* Aiff32Writer::create (juce::OutputStream* out, double sampleRate, int numChannels,
                                               bool floatingPoint)
{
    // Returning null here leaves `out` with the caller; only a constructed writer takes it over.
    if (out == nullptr || numChannels < 1 || numChannels > 2)
        return nullptr;
    return new Aiff32Writer (out, sampleRate, numChannels, floatingPoint);
}

Aiff32Writer::Aiff32Writer (juce::OutputStream* out, double rate, int channels, bool floatingPoint)
    : juce::AudioFormatWriter (out, "AIFF file", rate, (unsigned) channels, 32)
{
    usesFloatingPointData = floatingPoint;
    writeHeader();
}

Aiff32Writer::~Aiff32Writer()
{
    // If the stream cannot seek, the file keeps its zero-frame header.
    if (output != nullptr && output->setPosition (0))
        writeHeader();
}

void Aiff32Writer::writeHeader()
{
    const juce::int64 dataBytes = framesWritten * numChannels * 4;
    auto& out = *output;
    out.write ("FORM", 4);
    // Example: stereo with 1000 frames gives dataBytes 8000, so FORM claims 84 - 8 + 8000 = 8076
    // bytes and SSND claims 8008.
    out.writeIntBigEndian ((int) (headerBytes - 8 + dataBytes));
    out.write ("AIFC", 4);
    out.write ("FVER", 4);
    out.writeIntBigEndian (4);
    out.writeIntBigEndian ((int) 0xa2805140); // AIFC version 1
    out.write ("COMM", 4);
    out.writeIntBigEndian (36);
    out.writeShortBigEndian ((short) numChannels);
    out.writeIntBigEndian ((int) framesWritten);
    out.writeShortBigEndian (32);
    writeExtended (out, sampleRate);
    // The compression type and its name as a Pascal string padded to even.
    if (usesFloatingPointData)
        out.write ("fl32\x0c"
                   "32-bit float\0",
                   4 + 14);
    else
        out.write ("NONE\x0c"
                   "uncompressed\0",
                   4 + 14);
    out.write ("SSND", 4);
    out.writeIntBigEndian ((int) (8 + dataBytes));
    out.writeIntBigEndian (0); // offset
    out.writeIntBigEndian (0); // block size
}

bool Aiff32Writer::write (const int** samples, int numSamples)
{
    // Once a write has failed, every later call reports failure. An empty call writes nothing and
    // succeeds.
    if (failed || numSamples <= 0)
        return ! failed;

    const size_t bytes = (size_t) numSamples * numChannels * 4;
    // The block only grows, so later calls of the same size or smaller reuse it.
    if (bytes > blockBytes)
    {
        block.realloc (bytes);
        blockBytes = bytes;
    }
    // Interleaved and big-endian; a float's bits travel as an int's.
    auto* out = reinterpret_cast<juce::uint32*> (block.get());
    for (int i = 0; i < numSamples; ++i)
        for (unsigned c = 0; c < numChannels; ++c)
            out[(size_t) i * numChannels + c] =
                juce::ByteOrder::swapIfLittleEndian ((juce::uint32) (samples[c] != nullptr ? samples[c][i] : 0));

    if (! output->write (block.get(), bytes))
    {
        failed = true;
        return false;
    }
    // Counted only after a successful write, so the final header never claims frames that were
    // never written.
    framesWritten += numSamples;
    return true;
}
