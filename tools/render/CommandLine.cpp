#include "CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

const char* const usageText =
    "usage: lamentine-render [options] INPUT.wav OUTPUT.wav\n"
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
    "  --state FILE         apply a saved state before any --set\n"
    "  --save-state FILE    write the state after rendering\n"
    "  --list               print the parameters: name, range, default, unit, value\n"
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

std::optional<std::string> parseCommandLine (int argc, char** argv, RenderOptions& options)
{
    std::vector<std::string> positional;

    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];

        auto value = [&] () -> std::optional<std::string>
        {
            if (i + 1 >= argc)
                return std::nullopt;
            return std::string (argv[++i]);
        };

        auto needsValue = [&] { return "option " + arg + " needs a value"; };

        if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--version")
            options.version = true;
        else if (arg == "--list")
            options.list = true;
        else if (arg == "--bypass")
            options.bypass = true;
        else if (arg == "--set")
        {
            const auto text = value();
            if (! text)
                return needsValue();
            const auto equals = text->find ('=');
            if (equals == std::string::npos || equals == 0)
                return "--set expects \"NAME=VALUE\", got \"" + *text + "\"";
            options.settings.emplace_back (text->substr (0, equals), text->substr (equals + 1));
        }
        else if (arg == "--block")
        {
            const auto text = value();
            if (! text)
                return needsValue();
            const auto n = parseNumber (*text);
            if (! n || *n < 1 || *n > 1 << 20 || std::floor (*n) != *n)
                return "--block expects a whole number of samples from 1 to 1048576, got \"" + *text + "\"";
            options.blockSize = (int) *n;
        }
        else if (arg == "--tail")
        {
            const auto text = value();
            if (! text)
                return needsValue();
            const auto seconds = parseNumber (*text);
            if (! seconds || *seconds < 0 || *seconds > 3600)
                return "--tail expects seconds from 0 to 3600, got \"" + *text + "\"";
            options.tailSeconds = *seconds;
        }
        else if (arg == "--state" || arg == "--save-state" || arg == "--make-demo")
        {
            const auto text = value();
            if (! text || text->empty())
                return needsValue();
            (arg == "--state" ? options.stateFile : arg == "--save-state" ? options.saveStateFile : options.demoFile) = *text;
        }
        else if (arg.size() > 1 && arg[0] == '-')
            return "unknown option " + arg + " (see --help)";
        else
            positional.push_back (arg);
    }

    if (options.help || options.version)
        return std::nullopt;

    if (positional.size() > 2)
        return "too many file names (expected INPUT.wav OUTPUT.wav)";

    if (positional.size() == 1)
        return "missing OUTPUT.wav after " + positional[0];

    if (positional.empty() && ! options.list && options.demoFile.empty())
        return "missing INPUT.wav and OUTPUT.wav (see --help)";

    if (positional.size() == 2)
    {
        options.input = positional[0];
        options.output = positional[1];
    }

    return std::nullopt;
}
