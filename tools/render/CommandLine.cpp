/*
 * Turns argv into RenderOptions. parseCommandLine reads each argument once, trying it first as a
 * stand-alone flag (applyFlag), then as an option that takes the next argument (takesValue and
 * applyValueOption, which hands numeric options to applyNumberOption), and otherwise keeping it as
 * a file name. Values go into the caller's RenderOptions as they are met, so a repeated option
 * keeps its last value, while each --set adds another setting. The first mistake stops parsing and
 * is returned as a message. Once the loop ends, applyFileNames checks that the names fit either
 * the single form or the batch form.
 */
#include "CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

// Every option listed here is recognised by applyFlag or takesValue below; the code also accepts
// -h for --help.
const char* const usageText = "usage: lamentine-render [options] INPUT OUTPUT\n"
                              "       lamentine-render [options] --output-dir DIR INPUT...\n"
                              "\n"
                              "Runs mono or stereo audio files through Lamentine, the same processor a host\n"
                              "loads, and writes them at the same rate, followed by the reverb's tail.\n"
                              "Reads WAV (8-32-bit PCM, 32/64-bit float), AIFF/AIFC, FLAC and Ogg Vorbis;\n"
                              "writes WAV, AIFF, FLAC or Ogg Vorbis, chosen by OUTPUT's extension\n"
                              "(.wav .aiff .aif .flac .ogg) or by --format.\n"
                              "\n"
                              "The batch form renders every INPUT file, and every file in every INPUT folder\n"
                              "(sub-folders too, kept as sub-folders of DIR), into DIR under the same name\n"
                              "with the output format's extension (WAV unless --format says otherwise).\n"
                              "Files it cannot read are listed and skipped; existing outputs are kept unless\n"
                              "--overwrite is given. An output is never written over its own input.\n"
                              "\n"
                              "options:\n"
                              "  --set \"NAME=VALUE\"   set a parameter, as --list names it (any case), with or\n"
                              "                       without its unit: \"Mind=50%\", \"Dry=-6 dB\",\n"
                              "                       \"Voice 1 Rate=0.5Hz\", \"Voice 1 Phase=90deg\",\n"
                              "                       \"Voice 2 Shape=square\"; repeatable. A value outside the\n"
                              "                       range is clamped, with a warning\n"
                              "  --strict             a value outside its range is an error instead\n"
                              "  --block N            samples per processing block (default 512)\n"
                              "  --tail SECONDS|auto  what is processed after the input: seconds of silence\n"
                              "                       (default: the plug-in's reported tail, about 2.2 s; none\n"
                              "                       with --bypass), or auto: until the output has stayed\n"
                              "                       below -90 dBFS for 50 ms (at most the reported tail)\n"
                              "  --bypass             process as a host does while the plug-in is bypassed\n"
                              "  --channels 1|2       2 renders a mono input to stereo, through the plug-in's\n"
                              "                       mono-in, stereo-out layout (default: as the input)\n"
                              "  --format FORMAT      wav, aiff, flac or ogg\n"
                              "  --bits 16|24|32|32f  sample format (default: 32f for WAV and AIFF, 24 for\n"
                              "                       FLAC, which holds 16 or 24 bits; Ogg Vorbis takes none)\n"
                              "  --no-dither          no TPDF dither when reducing to 16 or 24 bits (the\n"
                              "                       dither is seeded the same for every file and every run)\n"
                              "  --normalize DBFS     scale each output so that its peak is at DBFS\n"
                              "  --output-dir DIR     the batch form (see above)\n"
                              "  --jobs N             files rendered at once in the batch form (default: one\n"
                              "                       per core); outputs are the same whatever N is\n"
                              "  --overwrite          replace existing outputs in the batch form\n"
                              "  --state FILE         apply a saved state (or a preset file, levels included)\n"
                              "                       before any --preset and --set\n"
                              "  --preset NAME|FILE   apply a factory or user preset, or a preset file,\n"
                              "                       before any --set; presets leave Dry and Wet alone\n"
                              "  --save-state FILE    write the state after rendering (without INPUT and\n"
                              "                       OUTPUT: write it and exit)\n"
                              "  --list [--json]      print the parameters: name, range, default, unit, value\n"
                              "  --list-presets       print the factory and user presets\n"
                              "  --make-demo FILE     write a short synthesised phrase to render through it\n"
                              "  --version            print the renderer's version\n"
                              "  --help               show this text\n"
                              "\n"
                              "Metadata: a WAV's broadcast-wave description (bext) and cue points, and an\n"
                              "AIFF's markers, are kept when the output is of the same format; other\n"
                              "metadata, and all of it into another format, is dropped.\n"
                              "\n"
                              "Exit codes: 0 done (clipping is reported, not an error); 1 a file could not\n"
                              "be rendered (in a batch: after all the others are done); 2 a mistake on the\n"
                              "command line; 130 / 143 stopped by Ctrl-C / SIGTERM (finished outputs stay,\n"
                              "temporary files are removed).\n";

// Accepts only a text that is one finite number and nothing after it. strtod skips leading white
// space, so " 5" gives 5, but "5 " and "12abc" stop early and are refused. "inf" and "nan" parse
// but fail the finiteness check.
std::optional<double> parseNumber (const std::string& text)
{
    // Without this check an empty text would pass: strtod leaves end at the start, which for "" is
    // also the end, and the value would be 0.
    if (text.empty())
        return std::nullopt;

    // strtod sets errno only when it fails, so an ERANGE left over from an earlier call would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod (text.c_str(), &end);

    // ERANGE refuses both overflow ("1e999") and underflow ("1e-400").
    if (end != text.c_str() + text.size() || errno == ERANGE || ! std::isfinite (value))
        return std::nullopt;

    return value;
}

namespace
{
/** Sets the option if `arg` is one that stands alone; returns whether it was. */
bool applyFlag (const std::string& arg, RenderOptions& options)
{
    // Returning false lets the caller try the argument as a value option or a file name.
    if (arg == "--help" || arg == "-h")
        options.help = true;
    else if (arg == "--version")
        options.version = true;
    else if (arg == "--list")
        options.list = true;
    else if (arg == "--list-presets")
        options.listPresets = true;
    else if (arg == "--json")
        options.json = true;
    else if (arg == "--bypass")
        options.bypass = true;
    else if (arg == "--strict")
        options.strict = true;
    else if (arg == "--no-dither")
        options.dither = false;
    else if (arg == "--overwrite")
        options.overwrite = true;
    else
        return false;
    return true;
}

// Must agree with applyValueOption: a name listed here without its own branch there falls into
// that function's last case and is stored as demoFile.
bool takesValue (const std::string& arg)
{
    for (const auto* option : { "--set", "--block", "--tail", "--state", "--save-state", "--make-demo", "--preset",
                                "--format", "--bits", "--normalize", "--channels", "--output-dir", "--jobs" })
        if (arg == option)
            return true;
    return false;
}

// The range check comes before the cast, so the cast always fits in an int. The floor test refuses
// "2.5" but accepts "512.0" and "1e3" (1000).
std::optional<int> parseWholeNumber (const std::string& text, int lowest, int highest)
{
    const auto n = parseNumber (text);
    if (! n || *n < lowest || *n > highest || std::floor (*n) != *n)
        return std::nullopt;
    return (int) *n;
}

std::string lowerCase (std::string text)
{
    // The cast to unsigned char keeps std::tolower away from negative values, which it does not
    // accept.
    for (auto& c : text)
        c = (char) std::tolower ((unsigned char) c);
    return text;
}

/** --block, --tail, --normalize, --channels and --jobs: numbers in their ranges. */
std::optional<std::string> applyNumberOption (const std::string& arg, const std::string& text, RenderOptions& options)
{
    if (arg == "--block")
    {
        // 1 << 20 is the 1048576 named in the message.
        const auto n = parseWholeNumber (text, 1, 1 << 20);
        if (! n)
            return "--block expects a whole number of samples from 1 to 1048576, got \"" + text + "\"";
        options.blockSize = *n;
    }
    else if (arg == "--tail")
    {
        // Accepts any case, e.g. "AUTO", and returns before the numeric parse.
        if (lowerCase (text) == "auto")
        {
            options.tailAuto = true;
            return std::nullopt;
        }
        const auto seconds = parseNumber (text);
        if (! seconds || *seconds < 0 || *seconds > 3600)
            return "--tail expects seconds from 0 to 3600 or \"auto\", got \"" + text + "\"";
        // A numeric tail turns auto off, so of "--tail auto --tail 3" the last one wins.
        options.tailSeconds = *seconds;
        options.tailAuto = false;
    }
    else if (arg == "--normalize")
    {
        const auto db = parseNumber (text);
        // Both ends are allowed: 0 puts the peak at full scale, and -100 is the lowest level
        // accepted.
        if (! db || *db > 0 || *db < -100)
            return "--normalize expects a peak level in dBFS from -100 to 0, got \"" + text + "\"";
        options.normalizeDb = *db;
    }
    else if (arg == "--channels")
    {
        const auto n = parseWholeNumber (text, 1, 2);
        if (! n)
            return "--channels expects 1 or 2, got \"" + text + "\"";
        options.channels = *n;
    }
    else // --jobs
    {
        // The number of threads a batch actually uses is further capped by the count of queued
        // files in runBatch.
        const auto n = parseWholeNumber (text, 1, 1024);
        if (! n)
            return "--jobs expects a whole number from 1 to 1024, got \"" + text + "\"";
        options.jobs = *n;
    }
    return std::nullopt;
}

/** Applies an option that takes a value (see takesValue); returns the mistake's message, if any. */
std::optional<std::string> applyValueOption (const std::string& arg, const std::string& text, RenderOptions& options)
{
    // These five are the numeric options that applyNumberOption handles.
    if (arg == "--block" || arg == "--tail" || arg == "--normalize" || arg == "--channels" || arg == "--jobs")
        return applyNumberOption (arg, text, options);

    if (arg == "--set")
    {
        // Splits at the first '=', so the value may itself contain '='. "Dry=-6 dB" becomes
        // ("Dry", "-6 dB"). "=5" is refused because it has no name, while "Mind=" passes here with
        // an empty value.
        const auto equals = text.find ('=');
        if (equals == std::string::npos || equals == 0)
            return "--set expects \"NAME=VALUE\", got \"" + text + "\"";
        options.settings.emplace_back (text.substr (0, equals), text.substr (equals + 1));
    }
    else if (arg == "--format")
    {
        // Stored in lower case, so "WAV" and "wav" reach formatFromName as the same name.
        const auto format = lowerCase (text);
        if (format != "wav" && format != "aiff" && format != "flac" && format != "ogg")
            return "--format expects wav, aiff, flac or ogg, got \"" + text + "\"";
        options.format = format;
    }
    else if (arg == "--bits")
    {
        // Lower-casing turns "32F" into the "32f" that the float choice expects.
        const auto bits = lowerCase (text);
        if (bits != "16" && bits != "24" && bits != "32" && bits != "32f")
            return "--bits expects 16, 24, 32 or 32f, got \"" + text + "\"";
        options.bits = bits;
    }
    else
    {
        // Only the file-name options need this empty check; the branches above already refuse
        // empty text through their own checks. The chained conditional chooses the field to
        // assign, and any name not matched earlier lands in demoFile.
        if (text.empty())
            return "option " + arg + " needs a value";
        (arg == "--state"            ? options.stateFile
             : arg == "--save-state" ? options.saveStateFile
             : arg == "--preset"     ? options.preset
             : arg == "--output-dir" ? options.outputDir
                                     : options.demoFile) = text;
    }
    return std::nullopt;
}

/** Takes the file names from what is left of the command line. */
std::optional<std::string> applyFileNames (const std::vector<std::string>& positional, RenderOptions& options)
{
    // In the batch form every remaining name is an input, whether a file or a folder.
    if (options.isBatch())
    {
        if (positional.empty())
            return "--output-dir needs at least one INPUT file or folder after the options";
        options.inputs = positional;
        return std::nullopt;
    }

    if (positional.size() > 2)
        return "too many file names (expected INPUT OUTPUT, or --output-dir DIR INPUT...)";

    // One name is taken as an INPUT whose OUTPUT is missing.
    if (positional.size() == 1)
        return "missing OUTPUT after " + positional[0] + " (or give --output-dir DIR)";

    // Without files: list, make the demo, or write a state and stop.
    const bool somethingToDoWithoutFiles =
        options.list || options.listPresets || ! options.demoFile.empty() || ! options.saveStateFile.empty();
    // No names at all is allowed only when a list, a demo or a saved state gives the run something
    // to do.
    if (positional.empty() && ! somethingToDoWithoutFiles)
        return "missing INPUT and OUTPUT (see --help)";

    // Exactly two names at this point: INPUT then OUTPUT.
    if (positional.size() == 2)
    {
        options.input = positional[0];
        options.output = positional[1];
    }

    return std::nullopt;
}
} // namespace

// Returns nullopt when the command line is acceptable; otherwise returns the message for its first
// mistake, and options may already be partly filled in.
std::optional<std::string> parseCommandLine (int argc, char** argv, RenderOptions& options)
{
    std::vector<std::string> positional;

    // Starts at 1 to skip the program's own name.
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];

        if (applyFlag (arg, options))
            continue;

        if (takesValue (arg))
        {
            // A value option given as the last argument has nothing to take.
            if (i + 1 >= argc)
                return "option " + arg + " needs a value";
            // The ++i uses up the value so that it is not read again as an argument. This is why a
            // value starting with '-' works, e.g. "--normalize -6".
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

    // Checked after the loop, so --json and --list may come in either order.
    if (options.json && ! options.list)
        return "--json goes with --list";

    // Help and version returned earlier, so a line holding only --help never reaches these
    // file-name checks.
    return applyFileNames (positional, options);
}
