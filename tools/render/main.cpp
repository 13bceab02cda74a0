// lamentine-render: the plug-in's processor on audio files, without a host.

#include "CommandLine.h"
#include "DemoPhrase.h"
#include "PresetOptions.h"
#include "RenderJob.h"

#include "processor/PluginProcessor.h"

#include "Version.h"

#include <iostream>

namespace
{
int fail (const std::string& message)
{
    std::cerr << "lamentine-render: " << message << '\n';
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    RenderOptions options;
    if (const auto mistake = parseCommandLine (argc, argv, options))
    {
        std::cerr << "lamentine-render: " << *mistake << '\n';
        return 2;
    }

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

    std::string error;

    if (! options.demoFile.empty())
    {
        if (! writeDemoPhrase (options.demoFile, error))
            return fail (error);
        if (options.input.empty() && ! options.list && ! options.listPresets && options.saveStateFile.empty())
            return 0;
    }

    // The processor's parameters and JUCE's file and audio classes expect an
    // initialised JUCE runtime; no window is ever opened.
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    GLOAudioProcessor processor;

    if (! options.stateFile.empty() && ! applyStateFile (processor, options.stateFile, error))
        return fail (error);

    if (! options.preset.empty() && ! applyPreset (processor, options.preset, error))
        return fail (error);

    if (! applySettings (processor, options, error))
        return fail (error);

    if (options.list)
        listParameters (processor, std::cout);

    if (options.listPresets)
        listPresets (std::cout, std::cerr);

    if (! options.input.empty() && ! renderFile (processor, options, error))
        return fail (error);

    if (! options.saveStateFile.empty() && ! saveStateFile (processor, options.saveStateFile, error))
        return fail (error);

    return 0;
}
