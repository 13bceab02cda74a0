#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/** Gives every page of an Ogg file the stream serial number `serial` and
    its checksum again. JUCE's Ogg Vorbis writer numbers each stream from its
    shared random generator, so the same render would differ from run to run
    (and between --jobs) in those bytes alone; the number only has to tell
    apart streams chained in one file, and a render writes one. False when
    the file is not a sequence of whole Ogg pages. */
bool setOggSerialNumber (const juce::File& file, uint32_t serial);
