// lamentine-render's input: any file a user points it at, in any of the
// formats it reads (WAV, AIFF/AIFC, FLAC, Ogg Vorbis, told apart by their
// bytes). Each input is the bytes of the input file, rendered with no tail
// through the renderer's own code (RenderJob.cpp) into a WAV file beside it.
//
// Invariants: a render succeeds exactly when the renderer's reader opens the
// file (so a batch's planning and its rendering agree); a failed one says
// why and leaves no file behind; a successful one writes the input's channel
// count and rate, no more frames than the input holds (for uncompressed
// files, than its bytes can hold), and only finite samples.

#include "FuzzSupport.h"

#include "AudioInput.h"
#include "RenderJob.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdint>

namespace
{
RenderOptions options;
RenderSetup* setup = nullptr;
juce::File folder, inFile, outFile;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::startJuceRuntime();
    static TemporaryFolder scratch ("lamentine-fuzz-wav");
    folder = scratch.path();
    inFile = folder.getChildFile ("in"); // the renderer goes by the bytes, not the name
    outFile = folder.getChildFile ("out.wav");

    options.blockSize = 256;
    options.tailSeconds = 0.0;
    GLOAudioProcessor processor;
    setup = new RenderSetup { options, {} };
    processor.getStateInformation (setup->state);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    outFile.deleteFile();
    FUZZ_CHECK (fuzz::writeFile (inFile, data, size), "cannot write the test file");

    FileJob job { inFile, outFile, "in", "out.wav", AudioFileFormat::wav };
    const auto result = renderFile (*setup, job, nullptr, false);

    std::string error;
    const auto input = openAudioInput (inFile, "in", error);
    const bool supported = input.reader != nullptr;
    FUZZ_CHECK (result.ok == supported,
                result.ok ? "rendered a file the reader refuses" : "refused a file the reader opens: " + result.error);

    const int expectedFiles = result.ok ? 2 : 1;
    FUZZ_CHECK (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*") == expectedFiles,
                "files left beside the input and output");

    if (! result.ok)
    {
        FUZZ_CHECK (! result.error.empty() && ! error.empty(), "a refusal without a message");
        return 0;
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> output (wav.createReaderFor (outFile.createInputStream().release(), true));
    FUZZ_CHECK (output != nullptr, "the output is not a WAV file");
    FUZZ_CHECK (output->numChannels == input.reader->numChannels && output->sampleRate == input.reader->sampleRate,
                "the output's format differs from the input's");

    // However long the header says the audio is, no more than the file holds.
    FUZZ_CHECK (output->lengthInSamples <= input.frames,
                "rendered " + std::to_string (output->lengthInSamples) + " frames of " + std::to_string (input.frames));
    if (input.format == AudioFileFormat::wav || input.format == AudioFileFormat::aiff)
    {
        const auto bytesPerFrame =
            (juce::int64) std::max (1u, input.reader->numChannels * input.reader->bitsPerSample / 8);
        FUZZ_CHECK (output->lengthInSamples <= (juce::int64) size / bytesPerFrame,
                    "rendered " + std::to_string (output->lengthInSamples) + " frames from a file of "
                        + std::to_string (size) + " bytes");
    }

    juce::AudioBuffer<float> audio ((int) output->numChannels, (int) output->lengthInSamples);
    output->read (&audio, 0, (int) output->lengthInSamples, 0, true, true);
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            FUZZ_CHECK (std::isfinite (audio.getSample (c, i)), "non-finite output");
    return 0;
}
