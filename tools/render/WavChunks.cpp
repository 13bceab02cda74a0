#include "WavChunks.h"

#include <juce_core/juce_core.h>

namespace
{
constexpr int chunkName (const char (&name)[5]) { return (int) juce::ByteOrder::littleEndianInt (name); }

/** Walks the chunks from `position` to `end` as JUCE's reader does; false
    when one other than the audio runs past the file's `size`.
    @param rf64DataLength  the audio's length from an RF64 file's ds64 chunk, else 0 */
bool chunksFit (juce::InputStream& stream, juce::int64 size, juce::int64 position, juce::int64 end,
                juce::int64 rf64DataLength)
{
    while (position < end && position + 8 <= size)
    {
        stream.setPosition (position);
        const int type = stream.readInt();
        const auto length = (juce::uint32) stream.readInt();
        juce::int64 chunkEnd = position + 8 + length + (length & 1);

        if (type == chunkName ("data"))
        {
            // RF64 keeps the audio's true length in ds64.
            if (rf64DataLength > 0)
                chunkEnd = position + 8 + rf64DataLength + (rf64DataLength & 1);
        }
        else if (position + 8 + (juce::int64) length > size)
        {
            return false;
        }

        position = chunkEnd;
    }
    return true;
}
} // namespace

bool wavChunksFitInFile (juce::InputStream& stream)
{
    const auto start = stream.getPosition();
    const auto size = stream.getTotalLength();

    // The chunks JUCE's reader visits: from the fourth word up to the end the
    // RIFF header (or, for RF64, the ds64 chunk that must come first) gives.
    auto check = [&] {
        stream.setPosition (0);
        const int kind = stream.readInt();
        const bool rf64 = kind == chunkName ("RF64");
        if (! rf64 && kind != chunkName ("RIFF"))
            return true;

        juce::int64 end = (juce::int64) (juce::uint32) stream.readInt() + 8;
        if (stream.readInt() != chunkName ("WAVE"))
            return true;

        juce::int64 position = 12, dataLength = 0;

        if (rf64)
        {
            if (stream.readInt() != chunkName ("ds64"))
                return true; // JUCE reads no further
            const auto length = (juce::uint32) stream.readInt();
            if (length < 28)
                return true; // JUCE gives up on such a file by itself
            if (20 + (juce::int64) length > size)
                return false;
            end = (juce::int64) stream.readInt64() + 8;
            dataLength = stream.readInt64();
            position = 20 + length + (length & 1);
        }

        return chunksFit (stream, size, position, end, dataLength);
    };

    const bool fits = check();
    stream.setPosition (start);
    return fits;
}
