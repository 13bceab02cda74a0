#include "AudioInput.h"

#include "DecodedLength.h"
#include "Float64WavReader.h"
#include "WavChunks.h"

#include <optional>

namespace
{
/** The container a stream holds, from its first bytes; false for none we read. */
bool sniffFormat (juce::InputStream& stream, AudioFileFormat& format)
{
    char magic[12] {};
    stream.setPosition (0);
    const auto got = stream.read (magic, sizeof (magic));
    stream.setPosition (0);
    auto is = [&] (int offset, const char* word) {
        return got >= offset + 4 && std::memcmp (magic + offset, word, 4) == 0;
    };

    if ((is (0, "RIFF") || is (0, "RF64")) && is (8, "WAVE"))
        format = AudioFileFormat::wav;
    else if (is (0, "FORM") && (is (8, "AIFF") || is (8, "AIFC")))
        format = AudioFileFormat::aiff;
    else if (is (0, "fLaC"))
        format = AudioFileFormat::flac;
    else if (is (0, "OggS"))
        format = AudioFileFormat::ogg;
    else
        return false;
    return true;
}

/** A WAV file's reader: JUCE's, or ours for 64-bit float; null (and why)
    for an encoding neither reads. */
std::unique_ptr<juce::AudioFormatReader> openWav (std::unique_ptr<juce::FileInputStream> stream,
                                                  const std::string& name, std::string& error)
{
    // Checked before JUCE's reader sees it: a damaged chunk length costs that
    // reader minutes and gigabytes.
    if (! wavChunksFitInFile (*stream))
    {
        error = "'" + name + "' is damaged: a chunk runs past the end of the file";
        return {};
    }

    WavEncoding encoding;
    if (! readWavEncoding (*stream, encoding))
    {
        error = "'" + name + "' is a damaged WAV file: it has no format chunk";
        return {};
    }

    if (encoding.formatTag == 3 && encoding.bitsPerSample == 64)
    {
        auto reader = Float64WavReader::create (std::move (stream), encoding);
        if (reader == nullptr) // a header it cannot take, e.g. no channels
            error = "'" + name + "' is a damaged WAV file";
        return reader;
    }

    // JUCE's reader would take some of these for PCM and play noise.
    if (const auto unsupported = unsupportedWavEncoding (encoding); ! unsupported.empty())
    {
        error = "'" + name + "' is in a format lamentine-render cannot read (" + unsupported
            + "); convert it to PCM or float WAV, AIFF or FLAC first";
        return {};
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));
    if (reader == nullptr)
        error = "'" + name + "' is a damaged WAV file";
    return reader;
}

/** Frames to render. A damaged or truncated file's header may claim more
    audio than the file holds (up to 4 GB of it), which JUCE's readers pad
    with silence: render no more frames than the file can hold, not hours of
    nothing. Compressed files are decoded to count when their claim is
    implausible for their size. */
juce::int64 framesHeld (const juce::AudioFormatReader& reader, AudioFileFormat format, const juce::File& file)
{
    if (format == AudioFileFormat::flac)
        return plausibleFlacFrames (file, reader.lengthInSamples);
    if (format == AudioFileFormat::ogg)
        return plausibleVorbisFrames (file, reader.lengthInSamples);
    const auto bytesPerFrame = (juce::int64) juce::jmax (1, (int) reader.numChannels * (int) reader.bitsPerSample / 8);
    return juce::jmin (reader.lengthInSamples, file.getSize() / bytesPerFrame);
}

std::string rateText (double rate)
{
    return juce::String (rate, rate == std::floor (rate) ? 0 : 2).toStdString() + " Hz";
}

/** The file's stream, if it is a file that can be read. */
std::unique_ptr<juce::FileInputStream> openInputStream (const juce::File& file, const std::string& name,
                                                        std::string& error)
{
    if (file.isDirectory())
    {
        error = "'" + name + "' is a folder; to render the files in a folder use --output-dir DIR " + name;
        return {};
    }
    if (! file.existsAsFile())
    {
        error = "cannot open input '" + name + "': no such file";
        return {};
    }
    auto stream = std::make_unique<juce::FileInputStream> (file);
    if (! stream->openedOk())
    {
        error = "cannot read input '" + name + "': " + stream->getStatus().getErrorMessage().toStdString();
        return {};
    }
    return stream;
}

/** JUCE's reader of an AIFF, FLAC or Ogg file; null (and why) where it cannot read it. */
std::unique_ptr<juce::AudioFormatReader> openWithJuce (std::unique_ptr<juce::FileInputStream> stream,
                                                       AudioFileFormat format, const std::string& name,
                                                       std::string& error)
{
    std::unique_ptr<juce::AudioFormatReader> reader (juceFormatFor (format)->createReaderFor (stream.release(), true));
    if (reader == nullptr)
    {
        error = "'" + name + "' is a damaged or unsupported "
            + (format == AudioFileFormat::aiff       ? "AIFF"
                   : format == AudioFileFormat::flac ? "FLAC"
                                                     : "Ogg")
            + " file";
        return {};
    }
    // JUCE's AIFF reader takes any sample size its header names and divides
    // by the frame's size when it reads: 0 bits would crash it.
    if (const int bits = (int) reader->bitsPerSample;
        format == AudioFileFormat::aiff && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    {
        error = "'" + name + "' is in a format lamentine-render cannot read (" + std::to_string (bits)
            + "-bit AIFF); convert it to 16, 24 or 32 bits first";
        return {};
    }
    return reader;
}

/** Why the renderer cannot take what the reader reads (its channels, its rate); nullopt where it can. */
std::optional<std::string> unsupportedShape (const juce::AudioFormatReader& reader, const std::string& name)
{
    const int numChannels = (int) reader.numChannels;
    if (numChannels < 1 || numChannels > 2)
        return "'" + name + "' has " + std::to_string (numChannels) + " channels; only mono and stereo are supported";

    const double rate = reader.sampleRate;
    if (! (rate >= lowestInputRate && rate <= highestInputRate))
        return "'" + name + "' has a sample rate of " + rateText (rate) + "; lamentine-render takes "
            + rateText (lowestInputRate) + " to " + rateText (highestInputRate);
    return std::nullopt;
}
} // namespace

AudioInput openAudioInput (const juce::File& file, const std::string& name, std::string& error)
{
    AudioInput input;
    auto stream = openInputStream (file, name, error);
    if (stream == nullptr)
        return input;

    if (! sniffFormat (*stream, input.format))
    {
        error = "'" + name + "' is not an audio file lamentine-render reads (WAV, AIFF, FLAC or Ogg Vorbis)";
        return input;
    }

    input.reader = input.format == AudioFileFormat::wav ? openWav (std::move (stream), name, error)
                                                        : openWithJuce (std::move (stream), input.format, name, error);
    if (input.reader == nullptr)
        return input;
    if (const auto reason = unsupportedShape (*input.reader, name))
    {
        error = *reason;
        input.reader.reset();
        return input;
    }

    // A header's length may even read as negative (an AIFF's frame count
    // is taken as a signed number): that file holds nothing.
    input.frames = juce::jmax<juce::int64> (0, framesHeld (*input.reader, input.format, file));
    return input;
}

std::unique_ptr<juce::AudioFormat> juceFormatFor (AudioFileFormat format)
{
    switch (format)
    {
        case AudioFileFormat::wav: return std::make_unique<juce::WavAudioFormat>();
        case AudioFileFormat::aiff: return std::make_unique<juce::AiffAudioFormat>();
        case AudioFileFormat::flac: return std::make_unique<juce::FlacAudioFormat>();
        case AudioFileFormat::ogg: return std::make_unique<juce::OggVorbisAudioFormat>();
    }
    return {};
}
