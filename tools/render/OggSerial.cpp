/*
 * Rewrites an Ogg file in memory so that every page carries one serial number. It walks the pages
 * one by one, stamping the serial and recomputing each page's checksum with `oggCrc`. The whole
 * buffer is then written back over the file. A page that is malformed or runs past the end stops
 * the walk before anything is written.
 */
#include "OggSerial.h"

#include <array>
#include <cstring>

namespace
{
/** Ogg's page checksum: CRC-32 with polynomial 0x04c11db7, not reflected,
    starting from 0, over the page with its checksum field zeroed. */
uint32_t oggCrc (const uint8_t* data, size_t size)
{
    // Built once, on the first call.
    static const auto table = [] {
        std::array<uint32_t, 256> t {};
        for (uint32_t i = 0; i < 256; ++i)
        {
            uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xff];
    return crc;
}

void putLittleEndian (uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t> (value >> (8 * i));
}
} // namespace

bool setOggSerialNumber (const juce::File& file, uint32_t serial)
{
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return false;
    auto* data = static_cast<uint8_t*> (bytes.getData());
    const size_t size = bytes.getSize();

    // Each page: "OggS", version, flags, granule (8), serial (4), sequence
    // (4), checksum (4), segment count, the segments' lengths, the segments.
    for (size_t page = 0; page < size;)
    {
        // 27 bytes is the fixed header up to the segment count.
        if (page + 27 > size || std::memcmp (data + page, "OggS", 4) != 0)
            return false;
        const size_t segments = data[page + 26];
        if (page + 27 + segments > size)
            return false;
        // Three segments of 255, 255 and 10 bytes give a page of 27 + 3 + 520 = 550 bytes.
        size_t length = 27 + segments;
        for (size_t s = 0; s < segments; ++s)
            length += data[page + 27 + s];
        if (page + length > size)
            return false;

        putLittleEndian (data + page + 14, serial);
        // The checksum field is zeroed first, because the checksum covers the page with that field
        // zero.
        putLittleEndian (data + page + 22, 0);
        putLittleEndian (data + page + 22, oggCrc (data + page, length));
        page += length;
    }
    return file.replaceWithData (bytes.getData(), bytes.getSize());
}
