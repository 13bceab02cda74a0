#include "WavChunks.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdio>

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

bool readWavEncoding (juce::InputStream& stream, WavEncoding& encoding)
{
    const auto start = stream.getPosition();
    const auto size = stream.getTotalLength();

    auto read = [&] {
        stream.setPosition (0);
        const int kind = stream.readInt();
        if (kind != chunkName ("RIFF") && kind != chunkName ("RF64"))
            return false;
        stream.readInt();
        if (stream.readInt() != chunkName ("WAVE"))
            return false;

        bool haveFormat = false;
        juce::int64 position = 12, rf64DataLength = 0;
        while (position + 8 <= size)
        {
            stream.setPosition (position);
            const int type = stream.readInt();
            const auto length = (juce::uint32) stream.readInt();
            if (type == chunkName ("ds64") && length >= 28)
            {
                stream.readInt64();
                rf64DataLength = stream.readInt64();
            }
            else if (type == chunkName ("fmt ") && length >= 16)
            {
                encoding.formatTag = (juce::uint16) stream.readShort();
                encoding.channels = (juce::uint16) stream.readShort();
                encoding.sampleRate = (juce::uint32) stream.readInt();
                stream.skipNextBytes (6);
                encoding.bitsPerSample = (juce::uint16) stream.readShort();
                // WAVE_FORMAT_EXTENSIBLE: the real format is the first two
                // bytes of the sub-format GUID.
                if (encoding.formatTag == 0xfffe && length >= 40)
                {
                    stream.skipNextBytes (8);
                    encoding.formatTag = (juce::uint16) stream.readShort();
                }
                haveFormat = true;
            }
            else if (type == chunkName ("data"))
            {
                encoding.dataOffset = position + 8;
                const juce::int64 claimed = rf64DataLength > 0 ? rf64DataLength : (juce::int64) length;
                encoding.dataBytes = juce::jmin (claimed, size - encoding.dataOffset);
                break;
            }
            position += 8 + (juce::int64) length + (length & 1);
        }
        return haveFormat;
    };

    const bool found = read();
    stream.setPosition (start);
    return found;
}

std::string unsupportedWavEncoding (const WavEncoding& e)
{
    const auto bits = std::to_string (e.bitsPerSample);
    switch (e.formatTag)
    {
        case 1:
            return e.bitsPerSample == 8 || e.bitsPerSample == 16 || e.bitsPerSample == 24 || e.bitsPerSample == 32
                ? ""
                : bits + "-bit PCM WAV";
        case 3: return e.bitsPerSample == 32 ? "" : bits + "-bit float WAV";
        case 2: return "MS ADPCM WAV";
        case 6: return "A-law WAV";
        case 7: return "mu-law WAV";
        case 0x11: return "IMA ADPCM WAV";
        case 0x31: return "GSM 6.10 WAV";
        case 0x50:
        case 0x55: return "MPEG audio in a WAV";
        default: break;
    }
    char tag[32];
    std::snprintf (tag, sizeof (tag), "WAV with encoding 0x%04x", e.formatTag);
    return tag;
}

namespace
{
// JUCE's layout: RIFF header (12), "JUNK" of 52 bytes (room for a ds64
// chunk and the longer format), "fmt " of 16. Both forms written here take
// exactly as many bytes, with a shorter "JUNK".
constexpr int junkAt = 12, plainFormatAt = 72, headerEnd = 96;

/** A "JUNK" chunk of junkSize zeros, then a "fmt " chunk of formatSize
    bytes begun with its format tag and JUCE's channels, rate, bytes per
    second, block align and bits (from `bytes`, JUCE's header). */
void startFormat (juce::MemoryOutputStream& header, const char* bytes, int junkSize, int formatSize, int formatTag)
{
    header.write ("JUNK", 4);
    header.writeInt (junkSize);
    header.writeRepeatedByte (0, (size_t) junkSize);
    header.write ("fmt ", 4);
    header.writeInt (formatSize);
    header.writeShort ((short) (juce::uint16) formatTag);
    header.write (bytes + plainFormatAt + 10, 14);
}

/** The chunks from junkAt on for float samples: WAVE_FORMAT_IEEE_FLOAT with
    its (empty) extension size and the "fact" chunk every non-PCM format
    carries. sox reads the extensible form of float with a warning, this one
    silently. */
juce::MemoryBlock floatChunks (const char* bytes, long long frames)
{
    juce::MemoryOutputStream header;
    startFormat (header, bytes, 38, 18, 3);
    header.writeShort (0);
    header.write ("fact", 4);
    header.writeInt (4);
    header.writeInt ((int) (juce::uint32) std::min<long long> (frames, 0xffffffffLL));
    return header.getMemoryBlock();
}

/** The chunks from junkAt on for whole-number samples: the extensible
    format, with the valid bits and the speaker positions. */
juce::MemoryBlock extensiblePcmChunks (const char* bytes, int channels, int bits)
{
    juce::MemoryOutputStream header;
    startFormat (header, bytes, 28, 40, 0xfffe);
    header.writeShort (22);                      // the extension's size
    header.writeShort ((short) bits);            // valid bits
    header.writeInt (channels == 1 ? 0x4 : 0x3); // front centre, or front left and right
    // KSDATAFORMAT_SUBTYPE_PCM: 00000001-0000-0010-8000-00aa00389b71
    header.writeInt (1);
    header.writeShort (0);
    header.writeShort (0x10);
    const unsigned char tail[] = { 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };
    header.write (tail, sizeof (tail));
    return header.getMemoryBlock();
}

/** `size` bytes written over the file's own at `offset`. */
bool overwriteAt (const juce::File& file, int offset, const void* data, size_t size)
{
    juce::FileOutputStream out (file);
    if (! out.openedOk() || ! out.setPosition (offset))
        return false;
    out.write (data, size);
    out.flush();
    return out.getStatus().wasOk();
}
} // namespace

bool rewriteWavHeader (const juce::File& file, bool floatingPoint, long long frames)
{
    juce::MemoryBlock head;
    {
        juce::FileInputStream in (file);
        if (! in.openedOk() || in.readIntoMemoryBlock (head, headerEnd) != (size_t) headerEnd)
            return false;
    }
    const auto* bytes = static_cast<const char*> (head.getData());
    auto intAt = [&] (int offset) { return (int) juce::ByteOrder::littleEndianInt (bytes + offset); };
    auto shortAt = [&] (int offset) { return (int) juce::ByteOrder::littleEndianShort (bytes + offset); };

    // Past 4 GB the writer made an RF64 file, whose format chunk is the
    // extensible one already, always marked float.
    constexpr int rf64SubFormatAt = 12 + 36 + 8 + 24;
    if (intAt (junkAt) == chunkName ("ds64") && shortAt (48 + 8) == 0xfffe)
    {
        const auto subFormat = juce::ByteOrder::swapIfBigEndian ((juce::uint32) (floatingPoint ? 3 : 1));
        return overwriteAt (file, rf64SubFormatAt, &subFormat, sizeof subFormat);
    }

    if (intAt (junkAt) != chunkName ("JUNK") || intAt (junkAt + 4) != 52 || intAt (plainFormatAt) != chunkName ("fmt ")
        || intAt (plainFormatAt + 4) != 16)
        return false;

    const int channels = shortAt (plainFormatAt + 10);
    const int bits = shortAt (plainFormatAt + 22);
    if (channels < 1 || channels > 2)
        return false;

    const auto chunks = floatingPoint ? floatChunks (bytes, frames) : extensiblePcmChunks (bytes, channels, bits);
    jassert (chunks.getSize() == (size_t) (headerEnd - junkAt));
    return overwriteAt (file, junkAt, chunks.getData(), chunks.getSize());
}
