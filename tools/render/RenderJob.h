#pragma once

#include "AudioInput.h"
#include "AudioOutput.h"
#include "CommandLine.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <ostream>
#include <string>
#include <vector>

class GLOAudioProcessor;

// Each step returns false and fills `error` with one line naming the problem.

/** Applies a state saved by the plug-in (or by --save-state). */
bool applyStateFile (GLOAudioProcessor&, const std::string& path, std::string& error);

/** Sets parameters by name, as people write them (see SettingText.h), as a
    host's automation would; a clamped value adds a line to `warnings`. */
bool applySettings (GLOAudioProcessor&, const RenderOptions&, std::vector<std::string>& warnings, std::string& error);

/** One line per parameter: name, range, default, unit and current text. */
void listParameters (GLOAudioProcessor&, std::ostream&);

/** The same as a JSON array of objects, for scripts. */
void listParametersJson (GLOAudioProcessor&, std::ostream&);

/** Writes the processor's state; the file appears only complete. */
bool saveStateFile (GLOAudioProcessor&, const std::string& path, std::string& error);

/** A file as the user named it, against the working folder. */
juce::File fileFromArgument (const std::string& path);

/** What every file of a run shares: the options and the configured
    processor's state, which each file's own processor starts from. */
struct RenderSetup
{
    const RenderOptions& options;
    juce::MemoryBlock state;
};

/** One file to render. */
struct FileJob
{
    juce::File input, output;
    std::string inputName, outputName; // as shown to the user
    AudioFileFormat format = AudioFileFormat::wav;
};

struct FileResult
{
    bool ok = false;
    std::string error;
    OutputReport report;
    double sampleRate = 0;
    int channels = 0;
    double seconds = 0; // taken to render
};

/** Renders one file on a processor of its own, so that files can render
    side by side. `framesDone` (if given) counts the frames processed, for
    an overall progress display; `showProgress` draws this file's own bar. */
FileResult renderFile (const RenderSetup&, const FileJob&, std::atomic<juce::int64>* framesDone, bool showProgress);

/** Frames a render of `inputFrames` gives at most: the input and its tail. */
juce::int64 longestRender (const RenderOptions&, juce::int64 inputFrames, double sampleRate);

/** "-3.2 dBFS", "-inf dBFS". */
std::string dbfsText (float peak);
