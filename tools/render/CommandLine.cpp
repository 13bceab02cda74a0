#include "CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

const char* const usageText = "usage: lamentine-render [options] INPUT.wav OUTPUT.wav\n"
                              "\n"
                              "Runs a mono or stereo WAV file (16/24-bit PCM or 32-bit float) through Lamentine\n"
                              "and writes a 32-bit float WAV of the same rate and channel count.\n"
                              "\n"
                              "options:\n"
                              "  --set \"NAME=VALUE\"   set a parameter by its name, in its own unit\n"
                              "                       (e.g. --set \"Mind=60\" --set \"Voice Count=3\"); repeatable\n"
                              "  --block N            samples per processing block (default 512)\n"
                              "  --tail SECONDS       silence processed after the input (default: the\n"
                              "                       plug-in's reported tail; 0 for none)\n"
                              "  --bypass             process as a host does while the plug-in is bypassed\n"
                              "  --state FILE         apply a saved state (or a preset file, levels included)\n"
                              "                       before any --preset and --set\n"
                              "  --preset NAME|FILE   apply a factory or user preset, or a preset file,\n"
                              "                       before any --set; presets leave Dry and Wet alone\n"
                              "  --save-state FILE    write the state after rendering (without INPUT and\n"
                              "                       OUTPUT: write it and exit)\n"
                              "  --list               print the parameters: name, range, default, unit, value\n"
                              "  --list-presets       print the factory and user presets\n"
                              "  --make-demo FILE     write a short synthesised phrase to render through it\n"
                              "  --version            print the renderer's version\n"
                              "  --help               show this text\n";

std::optional<double> parseNumber (const std::string& text)
{
    if (text.empty())
        return std::nullopt;

    errno = 0;
    char* end = nullptr;
    const double value = std::strtod (text.c_str(), &end);

    if (end != text.c_str() + text.size() || errno == ERANGE || ! std::isfinite (value))
        return std::nullopt;

    return value;
}

namespace
{
/** Sets the option if `arg` is one that stands alone; returns whether it was. */
bool applyFlag (const std::string& arg, RenderOptions& options)
{
    if (arg == "--help" || arg == "-h")
        options.help = true;
    else if (arg == "--version")
        options.version = true;
    else if (arg == "--list")
        options.list = true;
    else if (arg == "--list-presets")
        options.listPresets = true;
    else if (arg == "--bypass")
        options.bypass = true;
    else
        return false;
    return true;
}

bool takesValue (const std::string& arg)
{
    for (const auto* option : { "--set", "--block", "--tail", "--state", "--save-state", "--make-demo", "--preset" })
        if (arg == option)
            return true;
    return false;
}

/** Applies an option that takes a value (see takesValue); returns the mistake's message, if any. */
std::optional<std::string> applyValueOption (const std::string& arg, const std::string& text, RenderOptions& options)
{
    if (arg == "--set")
    {
        const auto equals = text.find ('=');
        if (equals == std::string::npos || equals == 0)
            return "--set expects \"NAME=VALUE\", got \"" + text + "\"";
        options.settings.emplace_back (text.substr (0, equals), text.substr (equals + 1));
    }
    else if (arg == "--block")
    {
        const auto n = parseNumber (text);
        if (! n || *n < 1 || *n > 1 << 20 || std::floor (*n) != *n)
            return "--block expects a whole number of samples from 1 to 1048576, got \"" + text + "\"";
        options.blockSize = (int) *n;
    }
    else if (arg == "--tail")
    {
        const auto seconds = parseNumber (text);
        if (! seconds || *seconds < 0 || *seconds > 3600)
            return "--tail expects seconds from 0 to 3600, got \"" + text + "\"";
        options.tailSeconds = *seconds;
    }
    else
    {
        if (text.empty())
            return "option " + arg + " needs a value";
        (arg == "--state"            ? options.stateFile
             : arg == "--save-state" ? options.saveStateFile
             : arg == "--preset"     ? options.preset
                                     : options.demoFile) = text;
    }
    return std::nullopt;
}

/** Takes INPUT.wav and OUTPUT.wav from what is left of the command line. */
std::optional<std::string> applyFileNames (const std::vector<std::string>& positional, RenderOptions& options)
{
    if (positional.size() > 2)
        return "too many file names (expected INPUT.wav OUTPUT.wav)";

    if (positional.size() == 1)
        return "missing OUTPUT.wav after " + positional[0];

    // Without files: list, make the demo, or write a state and stop.
    const bool somethingToDoWithoutFiles =
        options.list || options.listPresets || ! options.demoFile.empty() || ! options.saveStateFile.empty();
    if (positional.empty() && ! somethingToDoWithoutFiles)
        return "missing INPUT.wav and OUTPUT.wav (see --help)";

    if (positional.size() == 2)
    {
        options.input = positional[0];
        options.output = positional[1];
    }

    return std::nullopt;
}
} // namespace

std::optional<std::string> parseCommandLine (int argc, char** argv, RenderOptions& options)
{
    std::vector<std::string> positional;

    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];

        if (applyFlag (arg, options))
            continue;

        if (takesValue (arg))
        {
            if (i + 1 >= argc)
                return "option " + arg + " needs a value";
            if (const auto mistake = applyValueOption (arg, argv[++i], options))
                return mistake;
        }
        else if (arg.size() > 1 && arg[0] == '-')
            return "unknown option " + arg + " (see --help)";
        else
            positional.push_back (arg);
    }

    // Help and version need no files.
    if (options.help || options.version)
        return std::nullopt;

    return applyFileNames (positional, options);
}
