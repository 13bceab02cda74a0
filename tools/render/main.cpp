// lamentine-render: the plug-in's processor on audio files, without a host.

#include "Batch.h"
#include "CommandLine.h"
#include "DemoPhrase.h"
#include "PresetOptions.h"
#include "RenderJob.h"
#include "StopSignals.h"

#include "processor/PluginProcessor.h"

#include "Version.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace
{
int fail (const std::string& message, int exitCode = 1)
{
    std::cerr << "lamentine-render: " << message << '\n';
    return exitCode;
}

/** The output format of the two-file form, from --format or OUTPUT's
    extension; never WAV data under some other name. */
std::optional<std::string> outputFormatFor (const RenderOptions& options, AudioFileFormat& format)
{
    const auto byName = formatForFileName (fileFromArgument (options.output));
    if (! options.format.empty())
    {
        format = *formatFromName (options.format);
        if (byName && *byName != format)
            return "'" + options.output + "' is named as " + formatName (*byName) + " but --format asks for "
                + options.format + "; make them agree";
        return std::nullopt;
    }
    if (! byName)
        return "'" + options.output
            + "' has no audio file extension lamentine-render writes (.wav, .aiff, .flac, .ogg); "
              "rename it or give --format";
    format = *byName;
    return std::nullopt;
}

/** The two-file form: INPUT to OUTPUT, with a bar on a terminal. */
int renderOneFile (const RenderSetup& setup)
{
    const auto& options = setup.options;
    FileJob job;
    job.input = fileFromArgument (options.input);
    job.output = fileFromArgument (options.output);
    job.inputName = options.input;
    job.outputName = options.output;
    if (const auto mistake = outputFormatFor (options, job.format))
        return fail (*mistake, 2);

    SampleFormat sampleFormat;
    if (const auto mistake = chooseSampleFormat (job.format, options.bits, sampleFormat))
        return fail (*mistake, 2);

    if (isSameFile (job.input, job.output))
        return fail ("refused: '" + options.output + "' is the input itself; write the output to another file", 2);

    const auto result = renderFile (setup, job, nullptr, true);
    if (const int signal = stopSignal())
        return fail ("stopped; no output written", 128 + signal);
    if (! result.ok)
        return fail (result.error);

    if (result.report.clippedSamples > 0)
        std::cerr << "lamentine-render: warning: " << result.report.clippedSamples << " samples of '" << options.output
                  << "' clipped (peak " << dbfsText (result.report.peak)
                  << "); --normalize -1 or --bits 32f keeps them\n";
    return 0;
}
/** --help and --version, which answer without anything else. */
std::optional<int> answerAtOnce (const RenderOptions& options)
{
    if (options.help)
    {
        std::cout << usageText;
        return 0;
    }
    if (options.version)
    {
        std::cout << "lamentine-render " << versionString << '\n';
        return 0;
    }
    return std::nullopt;
}

/** What needs no processor: the demo phrase (the end, where it is all that
    was asked) and the batch form's sample format. An exit code to stop with,
    or nullopt to go on. */
std::optional<int> prepare (const RenderOptions& options)
{
    std::string error;
    if (! options.demoFile.empty())
    {
        if (! writeDemoPhrase (options.demoFile, error))
            return fail (error);
        if (options.input.empty() && ! options.isBatch() && ! options.list && ! options.listPresets
            && options.saveStateFile.empty())
            return 0;
    }

    if (options.isBatch() && ! options.format.empty())
    {
        SampleFormat sampleFormat;
        if (const auto mistake = chooseSampleFormat (*formatFromName (options.format), options.bits, sampleFormat))
            return fail (*mistake, 2);
    }
    return std::nullopt;
}

/** The processor set as asked: saved state, then preset, then single values.
    An exit code to stop with, or nullopt to go on. */
std::optional<int> configure (GLOAudioProcessor& processor, const RenderOptions& options)
{
    std::string error;
    if (! options.stateFile.empty() && ! applyStateFile (processor, options.stateFile, error))
        return fail (error);

    if (! options.preset.empty() && ! applyPreset (processor, options.preset, error))
        return fail (error);

    std::vector<std::string> warnings;
    if (! applySettings (processor, options, warnings, error))
        return fail (error, 2);
    for (const auto& warning : warnings)
        std::cerr << "lamentine-render: warning: " << warning << '\n';
    return std::nullopt;
}

/** --list (as text or JSON) and --list-presets. */
void listWhatWasAsked (GLOAudioProcessor& processor, const RenderOptions& options)
{
    if (options.list)
    {
        if (options.json)
            listParametersJson (processor, std::cout);
        else
            listParameters (processor, std::cout);
    }
    if (options.listPresets)
        listPresets (std::cout, std::cerr);
}

/** The renders asked for, then --save-state: the exit code. */
int renderAndSave (GLOAudioProcessor& processor, const RenderOptions& options)
{
    // Every file renders on a processor of its own, started from this one's state.
    RenderSetup setup { options, {} };
    processor.getStateInformation (setup.state);

    const int exitCode = options.isBatch() ? runBatch (setup) : options.input.empty() ? 0 : renderOneFile (setup);
    if (exitCode != 0)
        return exitCode;

    std::string error;
    if (! options.saveStateFile.empty() && ! saveStateFile (processor, options.saveStateFile, error))
        return fail (error);
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    RenderOptions options;
    if (const auto mistake = parseCommandLine (argc, argv, options))
        return fail (*mistake, 2);
    if (const auto exitCode = answerAtOnce (options))
        return *exitCode;

    installStopSignals();
    if (const auto exitCode = prepare (options))
        return *exitCode;

    // The processor's parameters and JUCE's file and audio classes expect an
    // initialised JUCE runtime; no window is ever opened.
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    GLOAudioProcessor processor;
    if (const auto exitCode = configure (processor, options))
        return *exitCode;
    listWhatWasAsked (processor, options);
    return renderAndSave (processor, options);
}
