#pragma once

#include <juce_core/juce_core.h>

#include <ostream>
#include <string>

class GLOAudioProcessor;

/** Applies a preset as the window does (every parameter but "Dry" and
    "Wet"): `nameOrFile` is a preset file, or else the name of a factory or
    user preset, ignoring case. Returns false with one line in `error`. */
bool applyPreset (GLOAudioProcessor&, const std::string& nameOrFile, std::string& error);

/** The factory presets with their descriptions, then the user's presets and
    where they live; files that are not presets are named on `problems`. */
void listPresets (std::ostream& out, std::ostream& problems);

/** Applies a state written as plain XML (a preset file, or a state edited by
    hand) in full, levels included, as a saved state would be; false when
    the text is not such a state. */
bool applyPlainState (GLOAudioProcessor&, const juce::MemoryBlock& data);
