#include "WavChunks.h"

#include <juce_core/juce_core.h>

namespace
{
constexpr int chunkName (const char (&name)[5])
{
    return (int) juce::ByteOrder::littleEndianInt (name);
}
} // namespace

bool wavChunksFitInFile (juce::InputStream& stream)
{
    const auto start = stream.getPosition();
    const auto size = stream.getTotalLength();

    // The chunks JUCE's reader visits: from the fourth word up to the end the
    // RIFF header (or, for RF64, the ds64 chunk that must come first) gives.
    auto check = [&]
    {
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

        while (position < end && position + 8 <= size)
        {
            stream.setPosition (position);
            const int type = stream.readInt();
            const auto length = (juce::uint32) stream.readInt();
            juce::int64 chunkEnd = position + 8 + length + (length & 1);

            if (type == chunkName ("data"))
            {
                // RF64 keeps the audio's true length in ds64.
                if (rf64 && dataLength > 0)
                    chunkEnd = position + 8 + dataLength + (dataLength & 1);
            }
            else if (position + 8 + (juce::int64) length > size)
            {
                return false;
            }

            position = chunkEnd;
        }
        return true;
    };

    const bool fits = check();
    stream.setPosition (start);
    return fits;
}
