#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

/** What the user asked lamentine-render to do. */
struct RenderOptions
{
    std::vector<std::pair<std::string, std::string>> settings; // --set NAME=VALUE, in order
    int blockSize = 512;
    std::optional<double> tailSeconds; // unset: the processor's own tail (none when bypassed)
    bool tailAuto = false;             // --tail auto: end once the output has died away
    bool bypass = false;
    bool strict = false; // out-of-range --set values are errors, not clamped
    std::string stateFile;
    std::string saveStateFile;
    std::string demoFile;
    std::string preset; // --preset NAME|FILE, applied after --state, before --set
    bool list = false;
    bool listPresets = false;
    bool json = false; // --list as JSON
    bool help = false;
    bool version = false;

    std::string format;                // --format: wav, aiff, flac or ogg; empty: from the name
    std::string bits;                  // --bits: 16, 24, 32 or 32f; empty: the format's default
    bool dither = true;                // TPDF dither when reducing to 16 or 24 bits
    std::optional<double> normalizeDb; // --normalize: each output's peak, in dBFS
    int channels = 0;                  // --channels: 0 as the input; 2 widens a mono input

    // The two-file form.
    std::string input;
    std::string output;

    // The batch form: --output-dir DIR IN...
    std::string outputDir;
    std::vector<std::string> inputs;
    int jobs = 0; // 0: one per core
    bool overwrite = false;

    bool isBatch() const { return ! outputDir.empty(); }
};

/** Parses argv; on a mistake returns the one-line message to show instead. */
std::optional<std::string> parseCommandLine (int argc, char** argv, RenderOptions& options);

/** Reads a number in its own unit: the whole text must be a finite number. */
std::optional<double> parseNumber (const std::string& text);

extern const char* const usageText;
