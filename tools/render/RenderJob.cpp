#include "RenderJob.h"
#include "PresetOptions.h"

#include "Progress.h"
#include "SettingText.h"
#include "StopSignals.h"

#include "engine/ParameterTable.h"
#include "processor/ParameterValues.h"
#include "processor/PluginProcessor.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <optional>
#include <sstream>

juce::File fileFromArgument (const std::string& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path.c_str()));
}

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

bool applySettings (GLOAudioProcessor& processor, const RenderOptions& options, std::vector<std::string>& warnings,
                    std::string& error)
{
    std::vector<ResolvedSetting> resolved;
    if (! resolveSettings (options.settings, options.strict, resolved, warnings, error))
        return false;

    // The parameter's own assignment, as state restore uses it: snapped to
    // the step, and left alone when the value is already there (so "Voice 1
    // Rate=0.4" keeps the exact default).
    for (const auto& setting : resolved)
        setPlainValue (*processor.getParameters()[setting.parameterIndex], setting.value);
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

void listParametersJson (GLOAudioProcessor& processor, std::ostream& out)
{
    auto list = nlohmann::json::array();
    const auto& parameters = processor.getParameters();

    for (int index = 0; index < parameters.size(); ++index)
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
        if (parameter == nullptr)
            continue;
        const auto& info = parameterDefinitions[(size_t) index];
        const auto& range = parameter->getNormalisableRange();

        nlohmann::json entry {
            { "name", info.name },
            { "minimum", range.start },
            { "maximum", range.end },
            { "default", range.convertFrom0to1 (parameter->getDefaultValue()) },
            { "unit", info.unit },
            { "value", range.convertFrom0to1 (parameter->getValue()) },
            { "text", parameter->getCurrentValueAsText().toStdString() },
            { "kind",
              info.kind == ParameterInfo::Kind::integer     ? "integer"
                  : info.kind == ParameterInfo::Kind::shape ? "shape"
                                                            : "continuous" },
        };
        if (info.kind == ParameterInfo::Kind::shape)
            entry["shapes"] = std::vector<std::string> (shapeNames.begin(), shapeNames.end());
        list.push_back (entry);
    }
    out << list.dump (2) << '\n';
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

std::string dbfsText (float peak)
{
    if (peak <= 0.0f)
        return "-inf dBFS";
    std::ostringstream text;
    const double db = 20.0 * std::log10 ((double) peak);
    text << std::fixed << std::setprecision (1) << (db >= 0.05 ? "+" : "") << db << " dBFS";
    return text.str();
}

namespace
{
/** The output of --tail auto: below -90 dBFS for 50 ms after the input. */
constexpr float quietLevel = 3.16227766e-5f;
constexpr double quietSeconds = 0.05;

/** A processor as the host would have it for this file: the run's state,
    the layout for the file's channels, prepared for its rate. */
std::unique_ptr<GLOAudioProcessor> makeProcessor (const RenderSetup& setup, int channelsIn, int channelsOut,
                                                  double sampleRate)
{
    auto processor = std::make_unique<GLOAudioProcessor>();
    processor->setStateInformation (setup.state.getData(), (int) setup.state.getSize());

    auto set = [] (int n) { return n == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo(); };
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set (channelsIn));
    layout.outputBuses.add (set (channelsOut));
    if (! processor->setBusesLayout (layout))
        return {};
    processor->setRateAndBufferSizeDetails (sampleRate, setup.options.blockSize);
    processor->prepareToPlay (sampleRate, setup.options.blockSize);
    return processor;
}

/** Where an automatic tail ends: once every output channel has stayed
    below quietLevel for quietSeconds after the input. */
class QuietTail
{
public:
    explicit QuietTail (double sampleRate)
        : needed ((juce::int64) std::llround (quietSeconds * sampleRate))
    {}

    /** The frames of this block up to the tail's end, or -1 where it goes on;
        `position` is the block's first frame, frames before `inputFrames`
        are the input's and never end it. */
    int endIn (const juce::AudioBuffer<float>& buffer, int length, juce::int64 position, juce::int64 inputFrames)
    {
        for (int i = 0; i < length; ++i)
        {
            if (position + i < inputFrames)
                continue;
            bool quiet = true;
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                quiet = quiet && std::abs (buffer.getSample (c, i)) < quietLevel;
            run = quiet ? run + 1 : 0;
            if (run >= needed)
                return i + 1;
        }
        return -1;
    }

private:
    juce::int64 needed, run = 0;
};

/** The block's frames of the input, if it still has any, into the cleared buffer. */
bool readBlock (AudioInput& input, juce::AudioBuffer<float>& buffer, int length, juce::int64 position)
{
    if (position >= input.frames)
        return true;
    auto& reader = *input.reader;
    const int fromInput = (int) std::min<juce::int64> (length, input.frames - position);
    return reader.read (&buffer, 0, fromInput, position, true, reader.numChannels > 1);
}

/** One run of the processor over the file, block by block: the input, then
    silence up to `maxLength` frames (or fewer with an automatic tail). Each
    block goes to `sink`; returns the frames produced, or -1 on failure. */
template <typename Sink>
juce::int64 runPass (const RenderSetup& setup, AudioInput& input, int channelsOut, juce::int64 maxLength, bool autoTail,
                     const std::string& inputName, std::string& error, Sink&& sink,
                     std::atomic<juce::int64>* framesDone, ProgressLine* progress)
{
    const auto& options = setup.options;
    const int channelsIn = (int) input.reader->numChannels;
    auto processor = makeProcessor (setup, channelsIn, channelsOut, input.reader->sampleRate);
    if (processor == nullptr)
    {
        error = "the plug-in does not take " + std::to_string (channelsIn) + " in, " + std::to_string (channelsOut)
            + " out";
        return -1;
    }

    juce::AudioBuffer<float> buffer (channelsOut, options.blockSize);
    juce::MidiBuffer midi;
    QuietTail tail (input.reader->sampleRate);
    juce::int64 end = maxLength;
    for (juce::int64 position = 0; position < end; position += options.blockSize)
    {
        if (stopRequested())
        {
            error = "stopped";
            return -1;
        }

        int length = (int) std::min<juce::int64> (options.blockSize, end - position);
        buffer.setSize (channelsOut, length, false, false, true);
        buffer.clear();
        if (! readBlock (input, buffer, length, position))
        {
            error = "cannot read audio from '" + inputName + "'";
            return -1;
        }

        if (options.bypass)
            processor->processBlockBypassed (buffer, midi);
        else
            processor->processBlock (buffer, midi);

        if (const int tailEnd = autoTail ? tail.endIn (buffer, length, position, input.frames) : -1; tailEnd >= 0)
        {
            end = position + tailEnd;
            length = tailEnd;
        }

        if (! sink (buffer.getArrayOfReadPointers(), length))
            return -1;

        if (framesDone != nullptr)
            *framesDone += length;
        if (progress != nullptr)
            progress->update ((double) (position + length) / (double) std::max<juce::int64> (1, maxLength));
    }
    return end;
}

/** What the output is written as: format, sample format and dither, the
    input's rate, and its metadata where the writer reads the reader's keys
    (the same container, and the same frames: the tail only adds to the end). */
std::optional<OutputSpec> outputSpecFor (const FileJob& job, const RenderOptions& options, const AudioInput& input,
                                         int channelsOut, std::string& error)
{
    OutputSpec spec;
    spec.format = job.format;
    if (const auto mistake = chooseSampleFormat (job.format, options.bits, spec.sampleFormat))
    {
        error = *mistake;
        return std::nullopt;
    }
    spec.dither = options.dither;
    spec.sampleRate = input.reader->sampleRate;
    spec.channels = channelsOut;
    if (input.format == job.format && (job.format == AudioFileFormat::wav || job.format == AudioFileFormat::aiff))
        spec.metadata = input.reader->metadataValues;
    return spec;
}

/** Normalising needs the peak before the first sample is written: a first
    pass measures it (and where an automatic tail ends). Sets the gain that
    takes the peak to the level asked for; returns the frames to write, or
    -1 on failure. */
juce::int64 measurePass (const RenderSetup& setup, AudioInput& input, int channelsOut, juce::int64 maxLength,
                         const FileJob& job, std::string& error, float& gain)
{
    float peak = 0.0f;
    const auto length = runPass (
        setup, input, channelsOut, maxLength, setup.options.tailAuto, job.inputName, error,
        [&] (const float* const* channels, int n) {
            for (int c = 0; c < channelsOut; ++c)
                for (int i = 0; i < n; ++i)
                    peak = std::max (peak, std::abs (channels[c][i]));
            return true;
        },
        nullptr, nullptr);
    if (peak > 0.0f)
        gain = (float) (std::pow (10.0, *setup.options.normalizeDb / 20.0) / (double) peak);
    return length;
}
} // namespace

juce::int64 longestRender (const RenderOptions& options, juce::int64 inputFrames, double sampleRate)
{
    // The bypassed plug-in rings out nothing, so by default it gets no tail.
    const double reportedTail = options.bypass ? 0.0 : GLOAudioProcessor::longestTailSeconds;
    const double tail =
        options.tailAuto ? GLOAudioProcessor::longestTailSeconds : options.tailSeconds.value_or (reportedTail);
    return inputFrames + (juce::int64) std::llround (tail * sampleRate);
}

FileResult renderFile (const RenderSetup& setup, const FileJob& job, std::atomic<juce::int64>* framesDone,
                       bool showProgress)
{
    const auto started = std::chrono::steady_clock::now();
    const auto& options = setup.options;
    FileResult result;

    auto input = openAudioInput (job.input, job.inputName, result.error);
    if (input.reader == nullptr)
        return result;

    const int channelsIn = (int) input.reader->numChannels;
    if (options.channels == 1 && channelsIn == 2)
    {
        result.error = "'" + job.inputName
            + "' is stereo; --channels 1 would need a stereo-to-mono layout, "
              "which the plug-in does not have (mix it down first)";
        return result;
    }
    const int channelsOut = options.channels == 2 ? 2 : channelsIn;
    result.channels = channelsOut;
    result.sampleRate = input.reader->sampleRate;

    const auto spec = outputSpecFor (job, options, input, channelsOut, result.error);
    if (! spec)
        return result;

    const juce::int64 maxLength = longestRender (options, input.frames, input.reader->sampleRate);

    ProgressLine progressLine;
    ProgressLine* progress = showProgress ? &progressLine : nullptr;
    float gain = 1.0f;
    juce::int64 length = maxLength;
    if (options.normalizeDb)
    {
        length = measurePass (setup, input, channelsOut, maxLength, job, result.error, gain);
        if (length < 0)
            return result;
    }

    auto output = AudioOutput::create (job.output, job.outputName, *spec, result.error);
    if (output == nullptr)
        return result;

    const auto written = runPass (
        setup, input, channelsOut, length, options.tailAuto && ! options.normalizeDb, job.inputName, result.error,
        [&] (const float* const* channels, int n) {
            if (output->write (channels, n, gain))
                return true;
            result.error = output->writeError();
            return false;
        },
        framesDone, progress);
    if (written < 0)
        return result;
    if (progress != nullptr)
        progress->finish();

    if (! output->commit (result.error))
        return result;

    result.report = output->report();
    result.seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    result.ok = true;
    return result;
}
