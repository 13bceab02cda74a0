#pragma once

namespace juce
{
class InputStream;
}

/** Whether every chunk of a WAV (RIFF or RF64) file except the audio itself
    lies within the file. JUCE's reader trusts each metadata chunk's length:
    one damaged length makes it allocate and walk gigabytes, minutes of work
    and memory for a file of fifty bytes. Only the "data" chunk may run past
    the end, as it does in a recording cut short. A stream that is not a WAV
    file at all passes (JUCE's reader refuses it by itself). Leaves the
    stream's position where it was. */
bool wavChunksFitInFile (juce::InputStream& stream);
