#pragma once

#include <juce_core/juce_core.h>

/** How many frames a FLAC or Ogg Vorbis file really decodes to, when its
    header claims more than such a file could plausibly hold. A damaged
    header's length is believed by JUCE's readers, which pad with silence:
    a 100-byte FLAC file may claim 2^36 frames, days of nothing to render.
    Uncompressed files are bounded by their size instead (see AudioInput).

    Returns `claimedFrames` when the claim is plausible for the file's size
    (nothing is decoded then), else the frames the codec's own library
    decodes from the file, at most the claim. */
juce::int64 plausibleFlacFrames (const juce::File& file, juce::int64 claimedFrames);
juce::int64 plausibleVorbisFrames (const juce::File& file, juce::int64 claimedFrames);
