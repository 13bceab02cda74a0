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
    std::optional<double> tailSeconds; // unset: the processor's own tail
    bool bypass = false;
    std::string stateFile;
    std::string saveStateFile;
    std::string demoFile;
    std::string preset; // --preset NAME|FILE, applied after --state, before --set
    bool list = false;
    bool listPresets = false;
    bool help = false;
    bool version = false;
    std::string input;
    std::string output;
};

/** Parses argv; on a mistake returns the one-line message to show instead. */
std::optional<std::string> parseCommandLine (int argc, char** argv, RenderOptions& options);

/** Reads a number in its own unit: the whole text must be a finite number. */
std::optional<double> parseNumber (const std::string& text);

extern const char* const usageText;
