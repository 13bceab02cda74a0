#pragma once

// Audio files for the renderer's end-to-end tests: written in every format
// the renderer reads, read back in every format it writes, and the same
// processor run in process as the reference.

#include "processor/PluginProcessor.h"
#include "support/NoiseBuffer.h"
#include "support/TemporaryFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace render_files
{
struct Audio
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0;
    unsigned bits = 0;
    bool floatingPoint = false;
    juce::StringPairArray metadata;
    bool readable = false;
};

/** A test with a temporary folder of its own, and the files in it by name. */
class InFolderTest : public ::testing::Test
{
protected:
    explicit InFolderTest (const char* folderName)
        : folder (folderName)
    {}
    void SetUp() override { ASSERT_TRUE (folder.exists()); }
    juce::File file (const juce::String& name) const { return folder.path().getChildFile (name); }
    juce::String path (const juce::String& name) const { return file (name).getFullPathName(); }

    TemporaryFolder folder;
};

inline juce::AudioBuffer<float> noise (int channels, int samples, float level = 0.5f, unsigned seed = 11u)
{
    return NoiseBuffer (channels, samples, seed, level);
}

inline std::unique_ptr<juce::AudioFormat> formatFor (const juce::File& file)
{
    const auto extension = file.getFileExtension().toLowerCase();
    if (extension == ".aiff" || extension == ".aif")
        return std::make_unique<juce::AiffAudioFormat>();
    if (extension == ".flac")
        return std::make_unique<juce::FlacAudioFormat>();
    if (extension == ".ogg")
        return std::make_unique<juce::OggVorbisAudioFormat>();
    return std::make_unique<juce::WavAudioFormat>();
}

/** Writes `audio` with JUCE's own writer for the file's extension. */
inline void write (const juce::File& target, const juce::AudioBuffer<float>& audio, double rate, int bits,
                   const juce::StringPairArray& metadata = {})
{
    target.deleteFile();
    auto format = formatFor (target);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format->createWriterFor (new juce::FileOutputStream (target), rate, (unsigned) audio.getNumChannels(), bits,
                                 metadata, format->getFormatName() == "Ogg-Vorbis file" ? 8 : 0));
    ASSERT_NE (writer, nullptr) << target.getFullPathName();
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

/** A 64-bit float WAV (which JUCE cannot write), samples as doubles. */
inline void writeFloat64Wav (const juce::File& target, const juce::AudioBuffer<float>& audio, double rate)
{
    juce::MemoryOutputStream out;
    const int channels = audio.getNumChannels(), frames = audio.getNumSamples();
    const int dataBytes = channels * frames * 8;
    out.write ("RIFF", 4);
    out.writeInt (4 + 8 + 16 + 8 + dataBytes);
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (3);
    out.writeShort ((short) channels);
    out.writeInt ((int) rate);
    out.writeInt ((int) rate * channels * 8);
    out.writeShort ((short) (channels * 8));
    out.writeShort (64);
    out.write ("data", 4);
    out.writeInt (dataBytes);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out.writeDouble ((double) audio.getSample (c, i));
    ASSERT_TRUE (target.replaceWithData (out.getData(), out.getDataSize()));
}

/** A WAV whose format chunk names `formatTag` (6 A-law, 7 mu-law...), with
    a little audio. */
inline void writeWavWithFormatTag (const juce::File& target, int formatTag, int bits, int rate = 48000)
{
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    out.writeInt (4 + 8 + 16 + 8 + 400);
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort ((short) formatTag);
    out.writeShort (1);
    out.writeInt (rate);
    out.writeInt (rate * bits / 8);
    out.writeShort ((short) (bits / 8));
    out.writeShort ((short) bits);
    out.write ("data", 4);
    out.writeInt (400);
    out.writeRepeatedByte (0x55, 400);
    ASSERT_TRUE (target.replaceWithData (out.getData(), out.getDataSize()));
}

/** Reads any file the renderer writes, with JUCE's readers. */
inline Audio read (const juce::File& source)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (source));
    Audio result;
    if (reader == nullptr)
        return result;
    result.samples.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&result.samples, 0, (int) reader->lengthInSamples, 0, true, true);
    result.sampleRate = reader->sampleRate;
    result.bits = reader->bitsPerSample;
    result.floatingPoint = reader->usesFloatingPointData;
    result.metadata = reader->metadataValues;
    result.readable = true;
    return result;
}

/** The processor a host loads, run in process over `input` plus
    `tailSamples` of silence in 512-sample blocks: what the binary must write. */
inline juce::AudioBuffer<float> renderInProcess (const juce::AudioBuffer<float>& input, int tailSamples,
                                                 std::function<void (GLOAudioProcessor&)> configure = {},
                                                 double rate = 48000.0, int outputChannels = 0)
{
    GLOAudioProcessor processor;
    if (configure)
        configure (processor);
    const int channelsIn = input.getNumChannels();
    const int channelsOut = outputChannels > 0 ? outputChannels : channelsIn;
    auto set = [] (int n) { return n == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo(); };
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set (channelsIn));
    layout.outputBuses.add (set (channelsOut));
    EXPECT_TRUE (processor.setBusesLayout (layout));
    processor.setRateAndBufferSizeDetails (rate, 512);
    processor.prepareToPlay (rate, 512);

    juce::AudioBuffer<float> audio (channelsOut, input.getNumSamples() + tailSamples);
    audio.clear();
    for (int c = 0; c < channelsIn; ++c)
        audio.copyFrom (c, 0, input, c, 0, input.getNumSamples());

    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += 512)
    {
        juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), channelsOut, start,
                                       std::min (512, audio.getNumSamples() - start));
        processor.processBlock (view, midi);
    }
    return audio;
}

inline void set (juce::RangedAudioParameter* parameter, float plain)
{
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

/** The largest difference between two buffers of the same shape. */
inline float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    EXPECT_EQ (a.getNumChannels(), b.getNumChannels());
    EXPECT_EQ (a.getNumSamples(), b.getNumSamples());
    float largest = 0.0f;
    for (int c = 0; c < std::min (a.getNumChannels(), b.getNumChannels()); ++c)
        for (int i = 0; i < std::min (a.getNumSamples(), b.getNumSamples()); ++i)
            largest = std::max (largest, std::abs (a.getSample (c, i) - b.getSample (c, i)));
    return largest;
}

/** Every file under a folder with its bytes: what "the file system as it
    was" means in the tests. */
inline std::map<juce::String, std::string> snapshot (const juce::File& folder)
{
    std::map<juce::String, std::string> files;
    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, true))
    {
        juce::MemoryBlock bytes;
        if (file.existsAsFile())
            file.loadFileAsData (bytes);
        files[file.getRelativePathFrom (folder)] =
            bytes.isEmpty() ? std::string() : std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
    }
    return files;
}
} // namespace render_files
