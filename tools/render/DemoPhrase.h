#pragma once

#include <string>

/** Writes a short stereo phrase of plucked chords (48 kHz, 32-bit float WAV):
    dry material on which both the chorus and the reverb are plainly audible. */
bool writeDemoPhrase (const std::string& path, std::string& error);
