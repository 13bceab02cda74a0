#include "DecodedLength.h"

#include <FLAC/stream_decoder.h>
#include <vorbis/vorbisfile.h>

namespace
{
/** Beyond this many frames per byte of file a claim is checked by decoding.
    Music and recordings compress to well under one frame per byte; a FLAC
    file of digital silence in 4096-frame blocks holds about 250, and only
    then is the whole file decoded (fast: silence decodes at thousands of
    times real time). */
constexpr juce::int64 plausibleFramesPerByte = 64;

bool plausible (const juce::File& file, juce::int64 claimedFrames)
{
    return claimedFrames <= file.getSize() * plausibleFramesPerByte;
}

FLAC__StreamDecoderWriteStatus countFlacFrames (const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                const FLAC__int32* const[], void* counted)
{
    *static_cast<juce::int64*> (counted) += frame->header.blocksize;
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void ignoreFlacError (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}
} // namespace

juce::int64 plausibleFlacFrames (const juce::File& file, juce::int64 claimedFrames)
{
    if (plausible (file, claimedFrames))
        return claimedFrames;

    juce::int64 counted = 0;
    if (auto* decoder = FLAC__stream_decoder_new())
    {
        // The audio's checksum is not checked: a frame that decodes counts.
        if (FLAC__stream_decoder_init_file (decoder, file.getFullPathName().toRawUTF8(), countFlacFrames, nullptr,
                                            ignoreFlacError, &counted)
            == FLAC__STREAM_DECODER_INIT_STATUS_OK)
            FLAC__stream_decoder_process_until_end_of_stream (decoder);
        FLAC__stream_decoder_delete (decoder);
    }
    return juce::jmin (counted, claimedFrames);
}

juce::int64 plausibleVorbisFrames (const juce::File& file, juce::int64 claimedFrames)
{
    if (plausible (file, claimedFrames))
        return claimedFrames;

    OggVorbis_File vorbis;
    if (ov_fopen (file.getFullPathName().toRawUTF8(), &vorbis) != 0)
        return 0;
    juce::int64 counted = 0;
    for (;;)
    {
        float** pcm = nullptr;
        int section = 0;
        const long got = ov_read_float (&vorbis, &pcm, 4096, &section);
        if (got == OV_HOLE) // a gap in the stream: decoding goes on after it
            continue;
        if (got <= 0 || counted >= claimedFrames)
            break;
        counted += got;
    }
    ov_clear (&vorbis);
    return juce::jmin (counted, claimedFrames);
}
