/*
 * Reads 64-bit float WAV sample data straight from the stream, converted to 32-bit floats. It
 * starts at the data offset and length taken from an already parsed `WavEncoding`. `create` checks
 * that encoding and builds the reader. `readSamples` seeks to the asked frame, reads up to 4096
 * frames at a time into a block allocated on first use and kept, and de-interleaves each channel
 * into the caller's buffers.
 */
#include "Float64WavReader.h"

#include <cstring>

std::unique_ptr<juce::AudioFormatReader> Float64WavReader::create (std::unique_ptr<juce::InputStream> stream,
                                                                   const WavEncoding& encoding)
{
    // Format tag 3 is IEEE float in WAV; any other tag or width is left to other readers.
    if (encoding.formatTag != 3 || encoding.bitsPerSample != 64 || encoding.channels < 1)
        return {};
    // The constructor is private; the stream passes to the `AudioFormatReader` base, which holds
    // it as `input`.
    return std::unique_ptr<juce::AudioFormatReader> (new Float64WavReader (stream.release(), encoding));
}

Float64WavReader::Float64WavReader (juce::InputStream* stream, const WavEncoding& encoding)
    : juce::AudioFormatReader (stream, "WAV file"),
      dataOffset (encoding.dataOffset)
{
    sampleRate = encoding.sampleRate;
    numChannels = (unsigned int) encoding.channels;
    bitsPerSample = 64;
    usesFloatingPointData = true;
    // Whole frames only: stereo with 1,600,008 data bytes gives 1,600,008 / 16 = 100,000 frames;
    // the 8 bytes of a partial frame are dropped.
    lengthInSamples = encoding.dataBytes / (8 * encoding.channels);
}

bool Float64WavReader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                    juce::int64 startSampleInFile, int numSamples)
{
    // Beyond the data (a file cut short) reads as silence, as JUCE's readers do.
    clearSamplesBeyondAvailableLength (destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile,
                                       numSamples, lengthInSamples);
    // The clearing call trims `numSamples` to what the file still holds, so a read wholly past the
    // end stops here.
    if (numSamples <= 0)
        return true;

    const int frameBytes = 8 * (int) numChannels;
    constexpr int framesPerRead = 4096;
    if (frameBlockFrames == 0)
    {
        frameBlock.malloc ((size_t) framesPerRead * (size_t) frameBytes);
        frameBlockFrames = framesPerRead;
    }

    // Stereo frames are 16 bytes, so frame 1000 starts at dataOffset + 16000.
    input->setPosition (dataOffset + startSampleInFile * frameBytes);
    for (int done = 0; done < numSamples;)
    {
        const int frames = juce::jmin (frameBlockFrames, numSamples - done);
        const int got = input->read (frameBlock.get(), frames * frameBytes);
        // A short or failed read (a negative count) zero-fills the rest of the block, so those
        // frames come out as silence.
        if (got < frames * frameBytes)
            std::memset (frameBlock.get() + juce::jmax (0, got), 0,
                         (size_t) (frames * frameBytes - juce::jmax (0, got)));

        for (int c = 0; c < numDestChannels; ++c)
        {
            if (destChannels[c] == nullptr)
                continue;
            // The buffers are typed `int*` by the reader interface but hold floats, as
            // `usesFloatingPointData` declares.
            auto* dest = reinterpret_cast<float*> (destChannels[c]) + startOffsetInDestBuffer + done;
            // Destination channels beyond the file's repeat its last channel: a mono file fills
            // both channels of a stereo buffer from channel 0.
            const int source = juce::jmin (c, (int) numChannels - 1);
            for (int i = 0; i < frames; ++i)
            {
                double sample;
                // `memcpy` avoids an unaligned double read; WAV data is little-endian, hence the
                // swap on big-endian hosts.
                std::memcpy (&sample, frameBlock.get() + (size_t) (i * frameBytes + source * 8), 8);
                sample = juce::ByteOrder::swapIfBigEndian (sample);
                dest[i] = (float) sample;
            }
        }
        done += frames;
    }
    return true;
}
