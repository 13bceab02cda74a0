// lamentine-render on damaged input files found by tests/fuzz/WavReaderFuzz.cpp
// and tests/fuzz/StateBlobFuzz.cpp: the real binary, run as a user would.

#include "support/TemporaryFolder.h"

#include "RunRenderer.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>

namespace
{
class RenderInputRegressionTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (temporaryFolder.exists()); }

    static int render (juce::StringArray args, juce::String& output)
    {
        auto run = runRenderer (std::move (args));
        output = run.output;
        return run.exitCode;
    }

    /** The frames in a rendered WAV file; nothing when it cannot be read as one. */
    static std::optional<juce::int64> framesInWav (const juce::File& file)
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));
        if (reader == nullptr)
            return std::nullopt;
        return reader->lengthInSamples;
    }

    /** The frames of `input` rendered without a tail into out.wav; nothing
        when the render failed (reported with the renderer's output) or its
        output cannot be read. */
    std::optional<juce::int64> framesRenderedWithoutTail (const juce::File& input) const
    {
        juce::String output;
        const auto out = folder.getChildFile ("out.wav");
        const int exitCode = render ({ "--tail", "0", input.getFullPathName(), out.getFullPathName() }, output);
        EXPECT_EQ (exitCode, 0) << output;
        return exitCode == 0 ? framesInWav (out) : std::nullopt;
    }

    /** A stereo 16-bit WAV at 48 kHz holding `frames` frames whose data chunk
        claims `claimedBytes`, as a file cut short while it was written says. */
    juce::File truncatedWav (int frames, juce::uint32 claimedBytes)
    {
        juce::MemoryOutputStream out;
        const juce::uint32 dataBytes = (juce::uint32) frames * 4;
        out.write ("RIFF", 4);
        out.writeInt ((int) (36 + dataBytes));
        out.write ("WAVEfmt ", 8);
        out.writeInt (16);
        out.writeShort (1);   // PCM
        out.writeShort (2);   // channels
        out.writeInt (48000); // rate
        out.writeInt (48000 * 4);
        out.writeShort (4);  // bytes per frame
        out.writeShort (16); // bits
        out.write ("data", 4);
        out.writeInt ((int) claimedBytes);
        for (int i = 0; i < frames * 2; ++i)
            out.writeShort ((short) (i * 97 % 20000 - 10000));

        auto file = folder.getChildFile ("truncated.wav");
        EXPECT_TRUE (file.replaceWithData (out.getData(), out.getDataSize()));
        return file;
    }

    TemporaryFolder temporaryFolder { "lamentine-render-regression" };
    const juce::File& folder = temporaryFolder.path();
};
} // namespace

TEST_F (RenderInputRegressionTest, RendersTheFramesAFileHoldsNotWhatItsHeaderClaims)
{
    struct Case
    {
        const char* what;
        juce::uint32 claimedBytes;
        juce::int64 fewestFrames, mostFrames;
    };
    const Case cases[] = {
        // A billion frames of padding, hours of work. At most the 100 frames
        // plus the header's 44 bytes read as frames.
        { "header claims 4 GB", 0xfffffff0u, 100, 100 + 44 / 4 },
        { "intact", 400, 100, 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto input = truncatedWav (100, c.claimedBytes);
        const auto outputFile = folder.getChildFile ("out.wav");

        juce::String output;
        const auto started = juce::Time::getMillisecondCounter();
        ASSERT_EQ (render ({ "--tail", "0", input.getFullPathName(), outputFile.getFullPathName() }, output), 0)
            << output;
        EXPECT_LT (juce::Time::getMillisecondCounter() - started, 30000u);

        const auto frames = framesInWav (outputFile);
        ASSERT_TRUE (frames.has_value());
        EXPECT_GE (*frames, c.fewestFrames);
        EXPECT_LE (*frames, c.mostFrames);
    }
}

TEST_F (RenderInputRegressionTest, AStateFileThatIsNotUtf8IsRefusedNotRead)
{
    // JUCE's state envelope around text ending in a lone UTF-8 lead byte.
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt (4);
    out.write ("<W>\xff", 4);
    out.writeByte (0);
    const auto state = folder.getChildFile ("bad.state");
    ASSERT_TRUE (state.replaceWithData (out.getData(), out.getDataSize()));

    juce::String output;
    EXPECT_EQ (render ({ "--state", state.getFullPathName(), "--list" }, output), 1);
    EXPECT_TRUE (output.contains ("is not a Lamentine state")) << output;
}

TEST_F (RenderInputRegressionTest, ADamagedChunkLengthIsRefusedAtOnce)
{
    // As found: 56 bytes whose "cue " chunk claims 1.7 GB. JUCE's reader
    // allocated that much and walked it for minutes.
    const char found[] = "RIFF\x88\0\0\0WAVEfmt \x10\0\0\0\0,\0\0\0\x03\0"
                         "8\0\0\x9bqH\xcf>\x8c"
                         "cue \x0f\xac\x87iM6%\x1d";
    const auto input = folder.getChildFile ("damaged.wav");
    ASSERT_TRUE (input.replaceWithData (found, sizeof (found) - 1));

    juce::String output;
    const auto started = juce::Time::getMillisecondCounter();
    EXPECT_EQ (
        render ({ "--tail", "0", input.getFullPathName(), folder.getChildFile ("out.wav").getFullPathName() }, output),
        1);
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 30000u);
    EXPECT_TRUE (output.contains ("is damaged")) << output;
    EXPECT_FALSE (folder.getChildFile ("out.wav").exists());
}

TEST_F (RenderInputRegressionTest, MetadataAfterTheAudioStillRenders)
{
    auto input = truncatedWav (100, 400);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (input.loadFileAsData (bytes));
    juce::MemoryOutputStream out;
    out.write (bytes.getData(), bytes.getSize());
    out.write ("LIST", 4);
    out.writeInt (12);
    out.write ("INFOICMT", 8);
    out.writeInt (0);
    // The RIFF size covers the new chunk.
    auto* riffSize = static_cast<char*> (const_cast<void*> (out.getData())) + 4;
    const auto total = (juce::uint32) out.getDataSize() - 8;
    std::memcpy (riffSize, &total, 4);
    ASSERT_TRUE (input.replaceWithData (out.getData(), out.getDataSize()));

    const auto frames = framesRenderedWithoutTail (input);
    ASSERT_TRUE (frames.has_value());
    EXPECT_EQ (*frames, 100);
}

TEST_F (RenderInputRegressionTest, AFlacHeaderClaimingDaysRendersWhatTheFileHolds)
{
    // Found by the fuzzer: a FLAC file's STREAMINFO may claim 2^36 - 1
    // frames, which JUCE's reader would pad with silence for days.
    auto file = folder.getChildFile ("claims-days.flac");
    {
        juce::AudioBuffer<float> audio (2, 2000);
        for (int i = 0; i < 2000; ++i)
            audio.setSample (i % 2, i, 0.25f * std::sin ((float) i * 0.05f));
        juce::FlacAudioFormat flac;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            flac.createWriterFor (new juce::FileOutputStream (file), 48000.0, 2, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (audio, 0, 2000);
    }
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    auto* data = static_cast<unsigned char*> (bytes.getData());
    ASSERT_EQ (std::memcmp (data, "fLaC", 4), 0);
    // STREAMINFO's total sample count: the low 36 bits of bytes 18 to 25.
    data[21] |= 0x0f;
    std::memset (data + 22, 0xff, 4);
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

    const auto frames = framesRenderedWithoutTail (file);
    ASSERT_TRUE (frames.has_value());
    EXPECT_EQ (*frames, 2000);
}

TEST_F (RenderInputRegressionTest, AnAiffWhoseFrameCountReadsNegativeRendersNothingOfIt)
{
    // Found by the fuzzer: numSampleFrames 0x88000040, a negative number to
    // JUCE's reader, made the render fail without a word.
    const unsigned char bytes[] = {
        0x46, 0x4f, 0x52, 0x4d, 0x00, 0x00, 0x00, 0xae, 0x41, 0x49, 0x46, 0x46, 0x43, 0x4f, 0x4d, 0x4d, 0x00,
        0x00, 0x00, 0x12, 0x00, 0x01, 0x88, 0x00, 0x00, 0x40, 0x00, 0x10, 0x40, 0x0e, 0xac, 0x44, 0x00, 0x00,
        0x01, 0x00, 0x00, 0xac, 0x12, 0xc6, 0x06, 0x34, 0xf9, 0x12, 0xec, 0x8f, 0xe1, 0xc9, 0xd9, 0xb6, 0xd5,
        0x0e, 0x4f, 0xd7, 0x00, 0x00, 0x40, 0x00, 0x10, 0x40, 0x0e, 0xac, 0x44, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x53, 0x53, 0x4e, 0x44, 0x00, 0x6a, 0x2a, 0xc9, 0x25, 0xec, 0x1d, 0xac, 0x2b, 0x00, 0x30,
    };
    const auto file = folder.getChildFile ("negative.aiff");
    ASSERT_TRUE (file.replaceWithData (bytes, sizeof (bytes)));
    const auto frames = framesRenderedWithoutTail (file);
    ASSERT_TRUE (frames.has_value());
    EXPECT_EQ (*frames, 0);
}

TEST_F (RenderInputRegressionTest, AnAiffOfZeroBitSamplesIsRefused)
{
    // Found by the fuzzer: JUCE's AIFF reader divides by the frame's size,
    // 0 for a header naming 0-bit samples.
    juce::MemoryOutputStream aiff;
    aiff.write ("FORM", 4);
    aiff.writeIntBigEndian (4 + 26 + 8 + 8 + 64);
    aiff.write ("AIFFCOMM", 8);
    aiff.writeIntBigEndian (18);
    aiff.writeShortBigEndian (1); // channels
    aiff.writeIntBigEndian (64);  // frames
    aiff.writeShortBigEndian (0); // bits per sample
    const unsigned char rate44100[] = { 0x40, 0x0e, 0xac, 0x44, 0, 0, 0, 0, 0, 0 };
    aiff.write (rate44100, sizeof (rate44100));
    aiff.write ("SSND", 4);
    aiff.writeIntBigEndian (8 + 64);
    aiff.writeRepeatedByte (0x1c, 8 + 64);
    const auto file = folder.getChildFile ("zero-bits.aiff");
    ASSERT_TRUE (file.replaceWithData (aiff.getData(), aiff.getDataSize()));

    juce::String output;
    const auto out = folder.getChildFile ("out.wav");
    EXPECT_EQ (render ({ file.getFullPathName(), out.getFullPathName() }, output), 1);
    EXPECT_TRUE (output.contains ("(0-bit AIFF)")) << output;
    EXPECT_FALSE (out.exists());
}

TEST_F (RenderInputRegressionTest, AFloat64WavWithoutChannelsIsRefusedWithItsReason)
{
    // Found by the fuzzer: a 64-bit float WAV whose format chunk names no
    // channels was refused with an empty message.
    const unsigned char bytes[] = {
        0x52, 0x49, 0x46, 0x46, 0x24, 0x01, 0x00, 0x00, 0x57, 0x41, 0x56, 0x45, 0x66, 0x6d, 0x74, 0x20, 0x10, 0x00,
        0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0xb8, 0x0b, 0x00, 0x10, 0x00, 0x40, 0x00,
        0x64, 0x61, 0x74, 0x61, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xd0, 0xbf, 0x4e, 0x34,
        0x6a, 0x75, 0x63, 0x65, 0x31, 0x37, 0x41, 0x75, 0x64, 0x69, 0x6f, 0x50, 0x61, 0x72, 0x61, 0x6d, 0x65, 0x74,
        0x65, 0x72, 0x49, 0x6e, 0x74, 0x45, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xe0, 0xbf, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x55, 0xc5, 0xbf, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xe0, 0x3f,
    };
    const auto file = folder.getChildFile ("no-channels.wav");
    ASSERT_TRUE (file.replaceWithData (bytes, sizeof (bytes)));
    juce::String output;
    EXPECT_EQ (
        render ({ "--tail", "0", file.getFullPathName(), folder.getChildFile ("out.wav").getFullPathName() }, output),
        1);
    EXPECT_TRUE (output.contains ("is a damaged WAV file")) << output;
}
