// lamentine-render's formats end to end: every input format and depth, every
// output format and depth, the sample format's header, metadata, and the
// refusals that must leave the file system as it was.

#include "support/TemporaryFolder.h"

#include "RenderFiles.h"
#include "RunRenderer.h"

#include <cmath>

using namespace render_files;

namespace
{
// Fixture for these tests: each test writes inputs and runs the renderer inside the `folder` it
// inherits, here named "lamentine-render-formats", and compares what comes out.
class RenderFormatsTest : public render_files::InFolderTest
{
protected:
    RenderFormatsTest()
        : InFolderTest ("lamentine-render-formats")
    {}

    // The in-process counterpart of the command line's "--set Mind=50", so an in-process render
    // and the binary's output should match sample for sample.
    static void mind50 (GLOAudioProcessor& p) { set (p.mindParam, 50.0f); }
};
} // namespace

TEST_F (RenderFormatsTest, ReadsEveryInputFormatAsItsDecodedAudio)
{
    struct Case
    {
        const char* name;
        int bits; // 0: a 64-bit float WAV of our own making
        int channels;
    };
    const Case cases[] = {
        { "pcm8.wav", 8, 2 },     { "pcm16.wav", 16, 1 },   { "pcm24.wav", 24, 2 },  { "float32.wav", 32, 2 },
        { "float64.wav", 0, 2 },  { "aiff16.aiff", 16, 2 }, { "aiff24.aif", 24, 1 }, { "flac16.flac", 16, 2 },
        { "flac24.flac", 24, 1 }, { "vorbis.ogg", 32, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto source = noise (c.channels, 6000);
        // Bits 0 goes through the 64-bit float writer; every other case goes through `write` at
        // its own depth, all at 44100 Hz.
        if (c.bits == 0)
            writeFloat64Wav (file (c.name), source, 44100.0);
        else
            write (file (c.name), source, 44100.0, c.bits);

        // The reference is the file as decoded (64-bit float rounded to float).
        const auto decoded = c.bits == 0 ? source : read (file (c.name)).samples;
        // A tail of 0.1 s at 44100 Hz is 4410 frames, the same tail that `renderInProcess` is
        // given below.
        const auto run = runRenderer ({ "--set", "Mind=50", "--tail", "0.1", path (c.name), path ("out.wav") });
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto out = read (file ("out.wav"));
        EXPECT_EQ (out.sampleRate, 44100.0);
        // Exact equality: the binary must decode each format just as the test's own reader did and
        // then process identically. Any decoding or rounding difference shows up here.
        EXPECT_EQ (largestDifference (out.samples, renderInProcess (decoded, 4410, mind50, 44100.0)), 0.0f);
    }
}

TEST_F (RenderFormatsTest, WritesEveryOutputFormatWithinItsQuantisation)
{
    write (file ("in.wav"), noise (2, 24000, 0.3f), 48000.0, 32);
    // The reference is the default output, which the next assertion requires to be floating point.
    // Each case below is measured against it.
    ASSERT_EQ (runRenderer ({ "--set", "Mind=50", path ("in.wav"), path ("reference.wav") }).exitCode, 0);
    const auto reference = read (file ("reference.wav"));
    ASSERT_TRUE (reference.floatingPoint);

    struct Case
    {
        const char* name;
        juce::StringArray extra;
        unsigned bits;
        float bound; // largest difference from the 32f render
    };
    // One step of 16-bit and 24-bit integer audio: 1/32768 ≈ 3.05e-5 and 1/8388608 ≈ 1.19e-7. A
    // bound of 1.5 steps allows half a step of rounding plus one of dither.
    const float lsb16 = 1.0f / 32768.0f, lsb24 = 1.0f / 8388608.0f;
    const Case cases[] = {
        { "f32.wav", {}, 32, 0.0f },
        { "b24.aiff", { "--bits", "24" }, 24, 1.5f * lsb24 },
        { "f32.aiff", {}, 32, 0.0f },
        { "i32.aif", { "--bits", "32" }, 32, 1.0e-7f },
        { "i32.wav", { "--bits", "32" }, 32, 1.0e-7f },
        { "i24.wav", { "--bits", "24" }, 24, 1.5f * lsb24 }, // half an LSB of rounding, one of dither
        { "i16.wav", { "--bits", "16" }, 16, 1.5f * lsb16 },
        { "nodither16.wav", { "--bits", "16", "--no-dither" }, 16, 0.5f * lsb16 },
        { "a16.aiff", { "--bits", "16" }, 16, 1.5f * lsb16 },
        { "a24.aif", { "--bits", "24" }, 24, 1.5f * lsb24 },
        { "default.flac", {}, 24, 1.5f * lsb24 },
        { "f16.flac", { "--bits", "16" }, 16, 1.5f * lsb16 },
        { "named.out", { "--format", "flac" }, 24, 1.5f * lsb24 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The case's own flags come first and the common arguments are appended, so the paths
        // always stay last.
        auto args = c.extra;
        args.addArray ({ "--set", "Mind=50", path ("in.wav"), path (c.name) });
        const auto run = runRenderer (args);
        ASSERT_EQ (run.exitCode, 0) << run.output;

        auto out = read (file (c.name));
        // `read` recognises formats by extension, so "named.out" is unreadable to it. The FLAC
        // reader is opened on the stream directly and fills the buffer and the bit depth that
        // `read` would have.
        if (! out.readable) // an unknown extension: read it by its format
        {
            juce::FlacAudioFormat flac;
            std::unique_ptr<juce::AudioFormatReader> reader (
                flac.createReaderFor (new juce::FileInputStream (file (c.name)), true));
            ASSERT_NE (reader, nullptr);
            // Two channels because the input was written in stereo; the reader writes into both
            // channels from frame 0.
            out.samples.setSize (2, (int) reader->lengthInSamples);
            reader->read (&out.samples, 0, (int) reader->lengthInSamples, 0, true, true);
            out.bits = reader->bitsPerSample;
        }
        EXPECT_EQ (out.bits, c.bits);
        EXPECT_LE (largestDifference (out.samples, reference.samples), c.bound);
    }

    // Lossy: close in level, not in samples.
    ASSERT_EQ (runRenderer ({ "--set", "Mind=50", path ("in.wav"), path ("lossy.ogg") }).exitCode, 0);
    const auto vorbis = read (file ("lossy.ogg"));
    ASSERT_TRUE (vorbis.readable);
    // Vorbis changes individual samples, so only channel 0's RMS over the 24000 input frames is
    // compared, within 5% of the reference's.
    EXPECT_NEAR (vorbis.samples.getRMSLevel (0, 0, 24000), reference.samples.getRMSLevel (0, 0, 24000),
                 0.05f * reference.samples.getRMSLevel (0, 0, 24000));
}

TEST_F (RenderFormatsTest, DitheredAndEncodedOutputIsTheSameAtEveryRun)
{
    // The dither's generator and the Ogg stream's number are seeded the same every time.
    write (file ("in.wav"), noise (2, 9000, 0.3f), 48000.0, 32);
    // Each format is rendered twice under the names "a" and "b", and the two results are compared.
    for (const auto* extension : { ".wav", ".flac", ".ogg" })
    {
        SCOPED_TRACE (extension);
        // Ogg gets no "--bits", which the refusal test shows is rejected for Vorbis. WAV and FLAC
        // are rendered at 16 bits so that dither is applied.
        const auto bits =
            juce::String (extension) == ".ogg" ? juce::StringArray() : juce::StringArray { "--bits", "16" };
        for (const auto* name : { "a", "b" })
        {
            auto args = bits;
            args.addArray ({ path ("in.wav"), path (juce::String (name) + extension) });
            ASSERT_EQ (runRenderer (args).exitCode, 0);
        }
        const auto files = snapshot (folder.path());
        // The two renders must match in the folder snapshot. If the dither or the Ogg stream
        // differed between runs, the entries would differ.
        EXPECT_TRUE (files.at (juce::String ("a") + extension) == files.at (juce::String ("b") + extension));
    }
}

TEST_F (RenderFormatsTest, SampleFormatHeadersAreTheFormsStrictReadersExpect)
{
    // What sox and other strict readers expect: WAVE_FORMAT_EXTENSIBLE with
    // the PCM sub-format and the channel mask beyond 16 bits; float as
    // WAVE_FORMAT_IEEE_FLOAT with its extension size.
    write (file ("in.wav"), noise (2, 1000), 48000.0, 16);
    struct Case
    {
        const char* bits;
        int subFormat;
    };
    // Sub-format 3 marks the float case and 1 the integer ones. The number also picks which header
    // layout is checked.
    for (const auto& c : { Case { "32f", 3 }, Case { "32", 1 }, Case { "24", 1 } })
    {
        SCOPED_TRACE (c.bits);
        ASSERT_EQ (runRenderer ({ "--bits", c.bits, path ("in.wav"), path ("out.wav") }).exitCode, 0);
        juce::FileInputStream in (file ("out.wav"));
        // 12 skips the RIFF header: "RIFF", the 4-byte size and "WAVE". The first chunk id
        // follows.
        juce::int64 position = 12;
        bool found = false;
        // Walks the chunks until "fmt " is found. Each step reads a 4-byte id and a 4-byte
        // little-endian length.
        while (position + 8 < in.getTotalLength() && ! found)
        {
            in.setPosition (position);
            char id[4];
            in.read (id, 4);
            const auto length = (juce::uint32) in.readInt();
            if (juce::String (id, 4) == "fmt " && c.subFormat == 3)
            {
                found = true;
                // Float uses an 18-byte fmt chunk: the 16 basic bytes plus a 2-byte extension
                // size, which must be zero.
                EXPECT_EQ (length, 18u);
                EXPECT_EQ (in.readShort(), 3);
                // After the 2-byte format tag, 14 bytes cover channels (2), rate (4), bytes per
                // second (4), alignment (2) and bits (2). That lands on the extension size.
                in.skipNextBytes (14);
                EXPECT_EQ (in.readShort(), 0); // no extension
            }
            else if (juce::String (id, 4) == "fmt ")
            {
                found = true;
                // The extensible form is 40 bytes long, and 0xfffe is its format tag.
                EXPECT_EQ (length, 40u);
                EXPECT_EQ ((juce::uint16) in.readShort(), 0xfffe);
                in.skipNextBytes (18);       // channels, rate, bytes per second, alignment, bits, size, valid bits
                EXPECT_EQ (in.readInt(), 3); // stereo: front left and right
                // Reads the first two bytes of the sub-format GUID, which hold the PCM or float
                // code.
                EXPECT_EQ (in.readShort(), c.subFormat);
            }
            // Chunks are padded to an even length. A 40-byte fmt at 12 moves the walk to 12 + 8 +
            // 40 = 60, and a 17-byte chunk would take 8 + 17 + 1.
            position += 8 + length + (length & 1);
        }
        EXPECT_TRUE (found);
    }
}

TEST_F (RenderFormatsTest, KeepsTheBroadcastDescriptionAndCuePointsOfAWav)
{
    juce::StringPairArray metadata;
    metadata.set (juce::WavAudioFormat::bwavDescription, "Door slam, take 3");
    metadata.set (juce::WavAudioFormat::bwavOriginator, "Gloamery");
    metadata.set ("NumCuePoints", "1");
    metadata.set ("Cue0Identifier", "1");
    metadata.set ("Cue0Offset", "1200");
    // The input carries a broadcast description, an originator and one cue point at offset 1200.
    // Only the description, the cue count and the offset are checked on the output.
    write (file ("in.wav"), noise (2, 4000), 48000.0, 24, metadata);

    ASSERT_EQ (runRenderer ({ path ("in.wav"), path ("out.wav") }).exitCode, 0);
    const auto out = read (file ("out.wav"));
    EXPECT_EQ (out.metadata[juce::WavAudioFormat::bwavDescription], "Door slam, take 3");
    EXPECT_EQ (out.metadata["NumCuePoints"], "1");
    EXPECT_EQ (out.metadata["Cue0Offset"], "1200");
}

TEST_F (RenderFormatsTest, ClippingIsReportedNotFatal)
{
    write (file ("loud.wav"), noise (2, 20000, 0.99f), 48000.0, 32);
    // Noise near 0.99 together with these Dry and Wet settings goes past full scale at 16 bits.
    // The render must still exit 0 and only report the clipping.
    const auto run =
        runRenderer ({ "--set", "Dry=3", "--set", "Wet=3", "--bits", "16", path ("loud.wav"), path ("out.wav") });
    EXPECT_EQ (run.exitCode, 0);
    EXPECT_TRUE (run.output.contains ("samples of")) << run.output;
    EXPECT_TRUE (run.output.contains ("clipped (peak +")) << run.output;
}

TEST_F (RenderFormatsTest, NormalizePutsThePeakWhereAsked)
{
    write (file ("in.wav"), noise (2, 20000, 0.99f), 48000.0, 32);
    struct Case
    {
        const char* db;
        const char* bits;
        float tolerance;
    };
    // Tolerances follow the depth: 1e-6 for float, two steps at 24 bits and two steps at 16 bits.
    for (const auto& c : { Case { "-1", "32f", 1e-6f }, Case { "-6", "24", 2.0f / 8388608.0f },
                           Case { "-0.1", "16", 2.0f / 32768.0f } })
    {
        SCOPED_TRACE (c.db);
        const auto run = runRenderer ({ "--set", "Dry=3", "--set", "Wet=3", "--normalize", c.db, "--bits", c.bits,
                                        path ("in.wav"), path ("out.wav") });
        ASSERT_EQ (run.exitCode, 0) << run.output;
        EXPECT_FALSE (run.output.contains ("clipped")) << run.output;
        const auto out = read (file ("out.wav"));
        // Decibels to linear: -6 dB gives 10^(-6/20) ≈ 0.501, -1 gives ≈ 0.891 and -0.1 gives ≈
        // 0.989.
        const float wanted = std::pow (10.0f, juce::String (c.db).getFloatValue() / 20.0f);
        // `getMagnitude` is the absolute peak over all channels, which "--normalize" must place at
        // the wanted level.
        EXPECT_NEAR (out.samples.getMagnitude (0, out.samples.getNumSamples()), wanted, c.tolerance);
    }
}

TEST_F (RenderFormatsTest, MonoRendersToStereoThroughThePluginsOwnLayout)
{
    const auto source = noise (1, 24000);
    write (file ("mono.wav"), source, 48000.0, 32);
    const auto run =
        runRenderer ({ "--channels", "2", "--set", "Mind=100", "--tail", "0.5", path ("mono.wav"), path ("wide.wav") });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto out = read (file ("wide.wav")).samples;
    ASSERT_EQ (out.getNumChannels(), 2);
    const auto expected = renderInProcess (
        source, 24000, [] (GLOAudioProcessor& p) { set (p.mindParam, 100.0f); }, 48000.0, 2);
    EXPECT_EQ (largestDifference (out, expected), 0.0f);

    // Once the reverb sounds the two sides part.
    float difference = 0.0f;
    // Starts at frame 24000, where the 24000-frame source ends, so only the tail is examined.
    // There the two channels must differ by more than 1e-3 somewhere.
    for (int i = 24000; i < out.getNumSamples(); ++i)
        difference = std::max (difference, std::abs (out.getSample (0, i) - out.getSample (1, i)));
    EXPECT_GT (difference, 1.0e-3f);
}

TEST_F (RenderFormatsTest, RefusalsNameTheReasonAndChangeNothing)
{
    write (file ("in.wav"), noise (2, 2000), 48000.0, 16);
    write (file ("stereo.wav"), noise (2, 2000), 48000.0, 16);
    writeWavWithFormatTag (file ("alaw.wav"), 6, 8);
    writeWavWithFormatTag (file ("mulaw.wav"), 7, 8);
    writeWavWithFormatTag (file ("pcm12.wav"), 1, 12);
    write (file ("slow.wav"), noise (1, 200), 4000.0, 16);
    file ("folder").createDirectory();
    // A symbolic link to in.wav, so that naming it as the output is refused just as naming in.wav
    // itself is.
    ASSERT_TRUE (file ("in.wav").createSymbolicLink (file ("link.wav"), true));

    struct Case
    {
        juce::StringArray args;
        const char* message;
    };
    const Case cases[] = {
        { { path ("in.wav"), path ("in.wav") }, "is the input itself" },
        { { path ("in.wav"), path ("link.wav") }, "is the input itself" },
        { { path ("in.wav"), path ("out.mp3") }, "no audio file extension" },
        { { path ("in.wav"), path ("out") }, "no audio file extension" },
        { { "--format", "flac", path ("in.wav"), path ("out.wav") }, "make them agree" },
        { { "--bits", "32f", path ("in.wav"), path ("out.flac") }, "FLAC output holds 16 or 24 bits" },
        { { "--bits", "16", path ("in.wav"), path ("out.ogg") }, "Ogg Vorbis has no bit depth" },
        { { path ("alaw.wav"), path ("out.wav") }, "cannot read (A-law WAV)" },
        { { path ("mulaw.wav"), path ("out.wav") }, "(mu-law WAV)" },
        { { path ("pcm12.wav"), path ("out.wav") }, "(12-bit PCM WAV)" },
        { { path ("slow.wav"), path ("out.wav") }, "sample rate of 4000 Hz; lamentine-render takes 8000 Hz to" },
        { { path ("folder"), path ("out.wav") }, "is a folder; to render the files in a folder use --output-dir" },
        { { path ("in.wav"), path ("missing/out.wav") }, "does not exist" },
        { { "--channels", "1", path ("stereo.wav"), path ("out.wav") }, "stereo-to-mono" },
    };

    // A single snapshot is taken before any case runs. Every refusal must leave the folder equal
    // to it, including the inputs written above.
    const auto before = snapshot (folder.path());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.args.joinIntoString (" "));
        expectRefusal (runRenderer (c.args), c.message);
        EXPECT_TRUE (snapshot (folder.path()) == before);
    }
}

TEST_F (RenderFormatsTest, AWriteThatFailsHalfwayLeavesThePreviousOutputAndNoTemporaryFile)
{
    // Far more than the file-size limit, so that the failure comes while
    // the audio is being written, after the output was opened.
    write (file ("in.wav"), noise (2, 96000), 48000.0, 32);
    // The existing out.wav holds known text, and every failed write must leave that text as it
    // was.
    ASSERT_TRUE (file ("out.wav").replaceWithText ("precious"));

    for (const auto* name : { "out.wav", "out.flac", "out.aiff" })
    {
        SCOPED_TRACE (name);
        if (juce::String (name) != "out.wav")
            ASSERT_TRUE (file (name).replaceWithText ("precious"));
        // The shell limits the size of files it may write and then execs the renderer, so the exit
        // code and output are the renderer's own. The input holds 96000 stereo 32-bit frames,
        // 768000 bytes of audio.
        const auto command = "ulimit -f 64; exec '" + juce::String (LAMENTINE_RENDER_PATH) + "' '" + path ("in.wav")
            + "' '" + path (name) + "'";
        juce::ChildProcess child;
        ASSERT_TRUE (child.start (juce::StringArray { "/bin/sh", "-c", command },
                                  juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
        const auto output = child.readAllProcessOutput();
        child.waitForProcessToFinish (60000);
        // A write that fails partway must exit 1 and print "cannot write output". The old file
        // must stay untouched and no "*_temp*" file may remain in the folder.
        EXPECT_EQ (child.getExitCode(), 1u) << output;
        EXPECT_TRUE (output.contains ("cannot write output")) << output;
        EXPECT_EQ (file (name).loadFileAsString(), "precious");
        EXPECT_EQ (folder.path().findChildFiles (juce::File::findFiles, false, "*_temp*").size(), 0);
    }
}

TEST_F (RenderFormatsTest, SoxReadsEveryOutputWithoutAWarning)
{
    // The test is skipped, not failed, when sox is absent.
    if (! juce::File ("/usr/bin/sox").existsAsFile())
        GTEST_SKIP() << "sox is not installed (tools/debian-test-packages.txt lists it)";

    ASSERT_EQ (runRenderer ({ "--make-demo", path ("demo.wav") }).exitCode, 0);
    for (const auto* output :
         { "demo.wav", "f.wav", "i32.wav", "i24.wav", "i16.wav", "m.aiff", "i32.aif", "i24.aif", "m.flac", "m.ogg" })
    {
        SCOPED_TRACE (output);
        if (juce::String (output) != "demo.wav")
        {
            // Names starting with 'i' carry their depth in characters 1 and 2, so "i24.aif" gives
            // "--bits 24". All other names use the default depth.
            const juce::String bits = output[0] == 'i' ? juce::String (output).substring (1, 3) : "";
            auto args = bits.isEmpty() ? juce::StringArray() : juce::StringArray { "--bits", bits };
            args.addArray ({ "--tail", "0.2", path ("demo.wav"), path (output) });
            ASSERT_EQ (runRenderer (args).exitCode, 0);
        }
        juce::ChildProcess sox;
        // sox reads each file to its null output "-n". Any text it prints fails the test, as does
        // a nonzero exit.
        ASSERT_TRUE (sox.start (juce::StringArray { "/usr/bin/sox", "-V2", path (output), "-n" },
                                juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
        const auto said = sox.readAllProcessOutput();
        sox.waitForProcessToFinish (30000);
        EXPECT_EQ (sox.getExitCode(), 0u) << said;
        EXPECT_TRUE (said.trim().isEmpty()) << said;
    }
}
