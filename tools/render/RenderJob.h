#pragma once

#include "CommandLine.h"

#include <ostream>
#include <string>

class GLOAudioProcessor;

// Each step returns false and fills `error` with one line naming the problem.

/** Applies a state saved by the plug-in (or by --save-state). */
bool applyStateFile (GLOAudioProcessor&, const std::string& path, std::string& error);

/** Sets parameters by host name, in their own unit, as a host's automation would. */
bool applySettings (GLOAudioProcessor&, const RenderOptions&, std::string& error);

/** One line per parameter: name, range, default, unit and current text. */
void listParameters (GLOAudioProcessor&, std::ostream&);

/** Renders the input file to the output file; the output appears only complete. */
bool renderFile (GLOAudioProcessor&, const RenderOptions&, std::string& error);

/** Writes the processor's state; the file appears only complete. */
bool saveStateFile (GLOAudioProcessor&, const std::string& path, std::string& error);
