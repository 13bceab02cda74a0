// lamentine-render end to end: the real binary on generated WAV files.

#include "processor/PluginProcessor.h"
#include "support/TemporaryFolder.h"

#include "RenderFiles.h"
#include "RunRenderer.h"

#include "Version.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

namespace
{
using render_files::noise;
using render_files::read;
using render_files::renderInProcess;

// A fixture that adds helpers for running the binary, writing WAV files and comparing audio sample
// by sample. The folder is named from this prefix.
class RendererTest : public render_files::InFolderTest
{
protected:
    RendererTest()
        : InFolderTest ("lamentine-render-test")
    {}

    // Takes the arguments by value and moves them on, since runRenderer inserts the binary path
    // into its own copy.
    static RenderRun render (juce::StringArray args) { return runRenderer (std::move (args)); }

    // Defaults to 48 kHz and 32 bits, which is what the renderer writes back for such input.
    static void writeWav (const juce::File& target, const juce::AudioBuffer<float>& audio, double rate = 48000.0,
                          int bits = 32)
    {
        render_files::write (target, audio, rate, bits);
    }

    // An exact comparison with no tolerance: the binary and the in-process processor must produce
    // the same floats. ASSERT stops at the first mismatch, so a failure reports one sample instead
    // of thousands.
    static void expectIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        ASSERT_EQ (a.getNumChannels(), b.getNumChannels());
        ASSERT_EQ (a.getNumSamples(), b.getNumSamples());
        for (int c = 0; c < a.getNumChannels(); ++c)
            for (int i = 0; i < a.getNumSamples(); ++i)
                ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << "channel " << c << " sample " << i;
    }
};
} // namespace

// --list prints one line per parameter. Dry comes first, and Voice 3 Shape comes last with its
// current shape's name.
TEST_F (RendererTest, ListsTheSixteenParameters)
{
    const auto run = render ({ "--list" });
    EXPECT_EQ (run.exitCode, 0);
    const auto lines = juce::StringArray::fromLines (run.output.trim());
    ASSERT_EQ (lines.size(), 16);
    EXPECT_TRUE (lines[0].startsWith ("Dry"));
    EXPECT_TRUE (lines[3].contains ("voices"));
    EXPECT_TRUE (lines[15].startsWith ("Voice 3 Shape"));
    EXPECT_TRUE (lines[15].contains ("SINE"));
}

TEST_F (RendererTest, PrintsItsVersionAndMentionsTheOption)
{
    const auto version = render ({ "--version" });
    EXPECT_EQ (version.exitCode, 0);
    // The version output is exactly one line with nothing else in it.
    EXPECT_EQ (version.output, juce::String ("lamentine-render ") + versionString + "\n");

    const auto help = render ({ "--help" });
    EXPECT_EQ (help.exitCode, 0);
    EXPECT_TRUE (help.output.contains ("--version")) << help.output;
}

TEST_F (RendererTest, RendersExactlyWhatTheProcessorProduces)
{
    const auto input = noise (2, 5000);
    writeWav (file ("in.wav"), input);

    // With --tail 0 the output is as long as the input, matching renderInProcess with a tail of 0.
    const auto run = render ({ "--tail", "0", file ("in.wav").getFullPathName(), file ("out.wav").getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto out = read (file ("out.wav"));
    EXPECT_EQ (out.sampleRate, 48000.0);
    // 32 bits in means 32 bits out.
    EXPECT_EQ (out.bits, 32u);
    expectIdentical (out.samples, renderInProcess (input, 0));
}

TEST_F (RendererTest, SettingsAndTheDefaultTailReachTheOutput)
{
    const auto input = noise (2, 2000);
    writeWav (file ("in.wav"), input);

    // No --tail is given, so the default tail applies.
    const auto run = render ({ "--set", "Mind=80", "--set", "Voice Count=3", "--set", "Voice 2 Shape=1.5",
                               file ("in.wav").getFullPathName(), file ("out.wav").getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    // The default tail is longestTailSeconds converted to whole samples at 48 kHz. llround makes
    // the expected length an exact count.
    const int tail = (int) std::llround (GLOAudioProcessor::longestTailSeconds * 48000.0);
    // The same settings are applied in process. shapeParams[1] is Voice 2 Shape, because index 0
    // belongs to voice 1.
    const auto expected = renderInProcess (input, tail, [] (GLOAudioProcessor& p) {
        *p.mindParam = 80.0f;
        *p.voiceCountParam = 3;
        *p.shapeParams[1] = 1.5f;
    });
    expectIdentical (read (file ("out.wav")).samples, expected);
}

TEST_F (RendererTest, ReadsPcmAndMonoFiles)
{
    struct Case
    {
        int channels;
        int bits;
    };
    // Covers 16- and 24-bit PCM and mono input. Channel count and sample rate must carry through
    // to the output.
    for (const auto& c : { Case { 1, 16 }, Case { 2, 24 }, Case { 1, 32 } })
    {
        SCOPED_TRACE (testing::Message() << c.channels << " channels, " << c.bits << " bits");
        writeWav (file ("in.wav"), noise (c.channels, 3000), 44100.0, c.bits);
        const auto run =
            render ({ "--tail", "0.5", file ("in.wav").getFullPathName(), file ("out.wav").getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.output;
        const auto out = read (file ("out.wav"));
        EXPECT_EQ (out.samples.getNumChannels(), c.channels);
        // A 0.5 s tail at 44100 Hz adds 22050 samples after the 3000 input samples.
        EXPECT_EQ (out.samples.getNumSamples(), 3000 + 22050);
        EXPECT_EQ (out.sampleRate, 44100.0);
    }
}

TEST_F (RendererTest, SavedStateReproducesTheSettings)
{
    const auto input = noise (2, 3000);
    writeWav (file ("in.wav"), input);
    const auto in = file ("in.wav").getFullPathName();

    // a.wav is rendered from --set while the state is saved. b.wav is rendered from that state
    // alone. Identical audio shows that the state carries every setting that was used.
    ASSERT_EQ (render ({ "--tail", "0", "--set", "Mind=55", "--set", "Voice 1 Rate=0.9", "--save-state",
                         file ("s.state").getFullPathName(), in, file ("a.wav").getFullPathName() })
                   .exitCode,
               0);
    ASSERT_EQ (
        render ({ "--tail", "0", "--state", file ("s.state").getFullPathName(), in, file ("b.wav").getFullPathName() })
            .exitCode,
        0);
    expectIdentical (read (file ("a.wav")).samples, read (file ("b.wav")).samples);

    // --set still applies on top of a loaded state.
    const auto listed = render ({ "--state", file ("s.state").getFullPathName(), "--set", "Dry=-7", "--list" });
    EXPECT_TRUE (listed.output.contains ("55.00"));
    EXPECT_TRUE (listed.output.contains ("-7.00"));
}

TEST_F (RendererTest, BypassEndsOnThePlainInput)
{
    const auto input = noise (2, 48000);
    writeWav (file ("in.wav"), input);
    ASSERT_EQ (
        render ({ "--bypass", "--tail", "0", file ("in.wav").getFullPathName(), file ("out.wav").getFullPathName() })
            .exitCode,
        0);
    const auto out = read (file ("out.wav")).samples;
    // Only channel 1 from sample 24000 on, the second half second, must equal the input exactly.
    // Earlier samples are not checked.
    for (int i = 24000; i < 48000; ++i)
        ASSERT_EQ (out.getSample (1, i), input.getSample (1, i)) << i;
}

TEST_F (RendererTest, BadInputGetsOneClearLineAndNoOutput)
{
    writeWav (file ("in.wav"), noise (2, 1000));
    writeWav (file ("three.wav"), noise (3, 1000));
    file ("text.wav").replaceWithText ("RIFF? no, just text");
    file ("bad.state").replaceWithText ("not a state");
    const auto in = file ("in.wav").getFullPathName();
    const auto out = file ("out.wav").getFullPathName();

    struct Case
    {
        juce::StringArray args;
        const char* message;
    };
    // Covers unreadable files, a 3-channel file, a text file named .wav, bad settings, bad state
    // files, a missing output folder, bad option values and missing arguments.
    const Case cases[] = {
        { { file ("missing.wav").getFullPathName(), out }, "no such file" },
        { { file ("text.wav").getFullPathName(), out }, "is not an audio file" },
        { { file ("three.wav").getFullPathName(), out }, "3 channels" },
        { { "--set", "Colour=3", in, out }, "unknown parameter 'Colour'" },
        { { "--set", "Mind=lots", in, out }, "cannot read 'lots'" },
        { { "--set", "Mind=", in, out }, "cannot read ''" },
        { { "--state", file ("nothing.state").getFullPathName(), in, out }, "cannot read state file" },
        { { "--state", file ("bad.state").getFullPathName(), in, out }, "not a Lamentine state" },
        { { in, file ("no/such/folder/out.wav").getFullPathName() }, "does not exist" },
        { { "--block", "0", in, out }, "--block" },
        { { "--tail", "-1", in, out }, "--tail" },
        { { "--frobnicate", in, out }, "unknown option" },
        { { in }, "missing OUTPUT" },
        { {}, "missing INPUT and OUTPUT" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.args.joinIntoString (" "));
        expectRefusal (render (c.args), c.message);
        // No case may create out.wav, even one that fails only after its arguments were read.
        EXPECT_FALSE (file ("out.wav").exists());
    }
}

TEST_F (RendererTest, AFailedRenderLeavesAnExistingOutputAlone)
{
    // An existing output must survive a refused render unchanged.
    file ("out.wav").replaceWithText ("precious");
    const auto run =
        render ({ "--set", "Nope=1", file ("missing.wav").getFullPathName(), file ("out.wav").getFullPathName() });
    EXPECT_NE (run.exitCode, 0);
    EXPECT_EQ (file ("out.wav").loadFileAsString(), "precious");
}

TEST_F (RendererTest, MakesADemoPhrase)
{
    // --make-demo takes only an output path. The demo must be stereo, longer than 4 s at 48 kHz
    // (192000 samples), and peak above 0.1.
    ASSERT_EQ (render ({ "--make-demo", file ("demo.wav").getFullPathName() }).exitCode, 0);
    const auto demo = read (file ("demo.wav"));
    EXPECT_EQ (demo.samples.getNumChannels(), 2);
    EXPECT_GT (demo.samples.getNumSamples(), 48000 * 4);
    EXPECT_GT (demo.samples.getMagnitude (0, demo.samples.getNumSamples()), 0.1f);
}
