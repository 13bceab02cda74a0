#include "RenderJob.h"
#include "PresetOptions.h"
#include "WavChunks.h"

#include "processor/ParameterValues.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <unistd.h>

namespace
{
juce::File fileFromArgument (const std::string& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path.c_str()));
}

juce::RangedAudioParameter* findParameter (GLOAudioProcessor& processor, const std::string& name)
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (100) == juce::String::fromUTF8 (name.c_str()))
            return dynamic_cast<juce::RangedAudioParameter*> (parameter);
    return nullptr;
}

/** Shows progress on a terminal, once a job has run for more than a second. */
class ProgressBar
{
public:
    explicit ProgressBar (juce::int64 total)
        : total (total),
          enabled (isatty (STDERR_FILENO) != 0)
    {}

    void update (juce::int64 done)
    {
        if (! enabled || total <= 0)
            return;

        const auto now = std::chrono::steady_clock::now();
        if (now - start < std::chrono::seconds (1) || now - lastDrawn < std::chrono::milliseconds (100))
            return;

        lastDrawn = now;
        draw (done);
        drawn = true;
    }

    void finish()
    {
        if (drawn)
        {
            draw (total);
            std::fputc ('\n', stderr);
        }
    }

private:
    void draw (juce::int64 done) const
    {
        constexpr int width = 40;
        const int filled = (int) (width * done / total);
        std::fprintf (stderr, "\r[%s%s] %3d%%", std::string ((size_t) filled, '#').c_str(),
                      std::string ((size_t) (width - filled), ' ').c_str(), (int) (100 * done / total));
        std::fflush (stderr);
    }

    juce::int64 total;
    bool enabled;
    bool drawn = false;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastDrawn {};
};
} // namespace

bool applyStateFile (GLOAudioProcessor& processor, const std::string& path, std::string& error)
{
    const auto file = fileFromArgument (path);
    juce::MemoryBlock data;

    if (! file.existsAsFile() || ! file.loadFileAsData (data))
    {
        error = "cannot read state file '" + path + "'";
        return false;
    }

    // A state written as plain XML (a preset file, a state edited by hand).
    if (GLOAudioProcessor::readStateElement (data.getData(), (int) data.getSize()) == nullptr
        && applyPlainState (processor, data))
        return true;

    // The plug-in ignores a state it cannot read; on the command line that
    // silence would hide a wrong file, so say so instead.
    if (GLOAudioProcessor::readStateElement (data.getData(), (int) data.getSize()) == nullptr)
    {
        error = "'" + path + "' is not a Lamentine state";
        return false;
    }

    processor.setStateInformation (data.getData(), (int) data.getSize());
    return true;
}

bool applySettings (GLOAudioProcessor& processor, const RenderOptions& options, std::string& error)
{
    for (const auto& [name, text] : options.settings)
    {
        auto* parameter = findParameter (processor, name);
        if (parameter == nullptr)
        {
            error = "unknown parameter '" + name + "' (--list shows the names)";
            return false;
        }

        const auto value = parseNumber (text);
        if (! value)
        {
            error = "cannot read '" + text + "' as a number for '" + name + "'";
            return false;
        }

        // The parameter's own assignment, as state restore uses it: clamped
        // and snapped to the step, and left alone when the value is already
        // there (so "Voice 1 Rate=0.4" keeps the exact default).
        setPlainValue (*parameter, *value);
    }
    return true;
}

void listParameters (GLOAudioProcessor& processor, std::ostream& out)
{
    const auto& parameters = processor.getParameters();

    for (int index = 0; index < parameters.size(); ++index)
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
        if (parameter == nullptr)
            continue;

        const auto& range = parameter->getNormalisableRange();
        const auto defaultValue = range.convertFrom0to1 (parameter->getDefaultValue());

        out << std::left << std::setw (16) << parameter->getName (100).toStdString() << "  " << std::setw (16)
            << (juce::String (range.start) + " .. " + juce::String (range.end)).toStdString() << "  default "
            << std::setw (6) << juce::String (defaultValue).toStdString() << "  " << std::setw (8)
            << parameterDefinitions[(size_t) index].unit << "  " << parameter->getCurrentValueAsText().toStdString()
            << '\n';
    }
}

namespace
{
std::string cannotWriteOutput (const RenderOptions& options) { return "cannot write output '" + options.output + "'"; }

/** A reader of the input, or nothing (and why) when it is not a mono or
    stereo WAV file at a rate the processor handles. */
std::unique_ptr<juce::AudioFormatReader> openInput (const juce::File& file, const std::string& name, std::string& error)
{
    if (! file.existsAsFile())
    {
        error = "cannot open input '" + name + "': no such file";
        return {};
    }

    auto stream = std::make_unique<juce::FileInputStream> (file);
    if (! stream->openedOk())
    {
        error = "cannot read input '" + name + "'";
        return {};
    }

    // Checked before JUCE's reader sees it: a damaged chunk length costs that
    // reader minutes and gigabytes.
    if (! wavChunksFitInFile (*stream))
    {
        error = "'" + name + "' is damaged: a chunk runs past the end of the file";
        return {};
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));
    if (reader == nullptr)
    {
        error = "'" + name + "' is not a WAV file";
        return {};
    }

    const int numChannels = (int) reader->numChannels;
    if (numChannels < 1 || numChannels > 2)
    {
        error = "'" + name + "' has " + std::to_string (numChannels) + " channels; only mono and stereo are supported";
        return {};
    }

    if (! (reader->sampleRate >= 8000.0 && reader->sampleRate <= 768000.0))
    {
        error = "'" + name + "' has an unsupported sample rate";
        return {};
    }
    return reader;
}

/** A 32-bit float WAV writer into `temporary`, with the input's rate and
    channel count, or nothing (and why). */
std::unique_ptr<juce::AudioFormatWriter> openOutput (const juce::TemporaryFile& temporary,
                                                     const juce::AudioFormatReader& input, const RenderOptions& options,
                                                     std::string& error)
{
    auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());
    if (! stream->openedOk())
    {
        error = cannotWriteOutput (options);
        return {};
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), input.sampleRate, input.numChannels, 32, {}, 0));
    if (writer == nullptr)
    {
        error = cannotWriteOutput (options);
        return {};
    }
    stream.release(); // now owned by the writer
    return writer;
}

void prepareProcessor (GLOAudioProcessor& processor, int numChannels, double sampleRate, int blockSize)
{
    const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    processor.setBusesLayout (layout);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

/** Frames of input to render. A damaged or truncated file's header may claim
    more audio than the file holds (up to 4 GB of it), which JUCE's reader pads
    with silence: render no more frames than the file can hold, not hours of nothing. */
juce::int64 inputFrames (const juce::AudioFormatReader& reader, const juce::File& file)
{
    const auto bytesPerFrame = (juce::int64) juce::jmax (1, (int) reader.numChannels * (int) reader.bitsPerSample / 8);
    return juce::jmin (reader.lengthInSamples, file.getSize() / bytesPerFrame);
}

/** Runs `totalLength` frames through the processor block by block: the
    input's first `inputLength` frames, then silence. */
bool processFrames (GLOAudioProcessor& processor, juce::AudioFormatReader& reader, juce::AudioFormatWriter& writer,
                    juce::int64 inputLength, juce::int64 totalLength, const RenderOptions& options, std::string& error)
{
    const int numChannels = (int) reader.numChannels;
    juce::AudioBuffer<float> buffer (numChannels, options.blockSize);
    juce::MidiBuffer midi;
    ProgressBar progress (totalLength);

    for (juce::int64 position = 0; position < totalLength; position += options.blockSize)
    {
        const int length = (int) std::min<juce::int64> (options.blockSize, totalLength - position);
        buffer.setSize (numChannels, length, false, false, true);
        buffer.clear();

        if (position < inputLength)
        {
            const int fromInput = (int) std::min<juce::int64> (length, inputLength - position);
            if (! reader.read (&buffer, 0, fromInput, position, true, numChannels > 1))
            {
                error = "cannot read audio from '" + options.input + "'";
                return false;
            }
        }

        if (options.bypass)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);

        if (! writer.writeFromAudioSampleBuffer (buffer, 0, length))
        {
            error = cannotWriteOutput (options);
            return false;
        }

        progress.update (position + length);
    }

    progress.finish();
    return true;
}
} // namespace

bool renderFile (GLOAudioProcessor& processor, const RenderOptions& options, std::string& error)
{
    const auto inputFile = fileFromArgument (options.input);
    const auto reader = openInput (inputFile, options.input, error);
    if (reader == nullptr)
        return false;

    // Written beside the target and renamed at the end, so a failed render
    // never leaves a truncated file or destroys an existing one.
    juce::TemporaryFile temporary (fileFromArgument (options.output));
    auto writer = openOutput (temporary, *reader, options, error);
    if (writer == nullptr)
        return false;

    const double sampleRate = reader->sampleRate;
    prepareProcessor (processor, (int) reader->numChannels, sampleRate, options.blockSize);

    const double tail = options.tailSeconds.value_or (processor.getTailLengthSeconds());
    const juce::int64 inputLength = inputFrames (*reader, inputFile);
    const juce::int64 totalLength = inputLength + (juce::int64) std::llround (tail * sampleRate);

    if (! processFrames (processor, *reader, *writer, inputLength, totalLength, options, error))
        return false;

    processor.releaseResources();

    if (! writer->flush())
    {
        error = cannotWriteOutput (options);
        return false;
    }
    writer.reset();

    if (! temporary.overwriteTargetFileWithTemporary())
    {
        error = cannotWriteOutput (options);
        return false;
    }
    return true;
}

bool saveStateFile (GLOAudioProcessor& processor, const std::string& path, std::string& error)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    const auto file = fileFromArgument (path);
    juce::TemporaryFile temporary (file);

    if (! temporary.getFile().replaceWithData (state.getData(), state.getSize())
        || ! temporary.overwriteTargetFileWithTemporary())
    {
        error = "cannot write state file '" + path + "'";
        return false;
    }
    return true;
}
