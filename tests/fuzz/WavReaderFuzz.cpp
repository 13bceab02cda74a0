// lamentine-render's input: any file a user points it at. Each input is the
// bytes of the input file, rendered with no tail through the renderer's own
// code (RenderJob.cpp) into a WAV file beside it.
//
// Invariants: a render succeeds exactly for the intact mono and stereo files
// JUCE's reader opens at a supported rate; a failed one leaves no output behind; a
// successful one writes the input's channel count and rate, no more frames
// than the input file can hold, and only finite samples.

#include "FuzzSupport.h"

#include "RenderJob.h"
#include "WavChunks.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdint>

namespace
{
GLOAudioProcessor* processor = nullptr;
juce::File folder, inFile, outFile;

std::unique_ptr<juce::AudioFormatReader> openWav (const juce::File& file)
{
    auto stream = file.createInputStream();
    if (stream == nullptr)
        return nullptr;
    juce::WavAudioFormat wav;
    return std::unique_ptr<juce::AudioFormatReader> (wav.createReaderFor (stream.release(), true));
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::startJuceRuntime();
    static TemporaryFolder scratch ("lamentine-fuzz-wav");
    folder = scratch.path();
    inFile = folder.getChildFile ("in.wav");
    outFile = folder.getChildFile ("out.wav");
    processor = new GLOAudioProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    outFile.deleteFile();
    FUZZ_CHECK (fuzz::writeFile (inFile, data, size), "cannot write the test file");

    RenderOptions options;
    options.input = inFile.getFullPathName().toStdString();
    options.output = outFile.getFullPathName().toStdString();
    options.blockSize = 256;
    options.tailSeconds = 0.0;

    std::string error;
    const bool rendered = renderFile (*processor, options, error);

    // A file with a damaged chunk length is refused before JUCE's reader,
    // which would take minutes over it, ever sees it.
    const auto stream = inFile.createInputStream();
    const bool intact = stream != nullptr && wavChunksFitInFile (*stream);
    const auto input = intact ? openWav (inFile) : nullptr;
    const bool supported = input != nullptr && (input->numChannels == 1 || input->numChannels == 2)
        && input->sampleRate >= 8000.0 && input->sampleRate <= 768000.0;
    FUZZ_CHECK (rendered == supported,
                rendered ? "rendered an unsupported file" : "refused a supported file: " + error);

    const int expectedFiles = rendered ? 2 : 1;
    FUZZ_CHECK (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*") == expectedFiles,
                "files left beside the input and output");

    if (! rendered)
    {
        FUZZ_CHECK (! error.empty(), "a refusal without a message");
        return 0;
    }

    const auto output = openWav (outFile);
    FUZZ_CHECK (output != nullptr, "the output is not a WAV file");
    FUZZ_CHECK (output->numChannels == input->numChannels && output->sampleRate == input->sampleRate,
                "the output's format differs from the input's");

    // However long the header says the audio is, the file holds at most one
    // frame per whole frame of bytes.
    const auto bytesPerFrame = (juce::int64) std::max (1u, input->numChannels * input->bitsPerSample / 8);
    FUZZ_CHECK (output->lengthInSamples <= (juce::int64) size / bytesPerFrame,
                "rendered " + std::to_string (output->lengthInSamples) + " frames from a file of "
                    + std::to_string (size) + " bytes");

    juce::AudioBuffer<float> audio ((int) output->numChannels, (int) output->lengthInSamples);
    output->read (&audio, 0, (int) output->lengthInSamples, 0, true, true);
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            FUZZ_CHECK (std::isfinite (audio.getSample (c, i)), "non-finite output");
    return 0;
}
