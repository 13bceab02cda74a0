#include "AudioOutput.h"

#include "Aiff32Writer.h"
#include "OggSerial.h"
#include "WavChunks.h"

#include <cmath>
#include <mutex>

/** A file stream that remembers its first failure where the caller can
    still see it after the writer that owns the stream has deleted it: JUCE's
    writers write their final header from their destructors, and a buffered
    stream reports a full disk only when it flushes. */
class AudioOutput::CheckedStream : public juce::OutputStream
{
public:
    CheckedStream (const juce::File& file, std::shared_ptr<juce::Result> status)
        : inner (file),
          status (std::move (status))
    {
        // A new temporary file: start empty whatever was there.
        if (inner.openedOk())
        {
            inner.setPosition (0);
            inner.truncate();
        }
        check();
    }

    ~CheckedStream() override
    {
        inner.flush();
        check();
    }

    bool openedOk() const { return inner.openedOk(); }

    void flush() override
    {
        inner.flush();
        check();
    }

    bool setPosition (juce::int64 position) override
    {
        const bool ok = inner.setPosition (position);
        check();
        return ok;
    }

    juce::int64 getPosition() override { return inner.getPosition(); }

    bool write (const void* data, size_t bytes) override
    {
        const bool ok = inner.write (data, bytes);
        check();
        return ok;
    }

private:
    void check()
    {
        if (inner.getStatus().failed() && status->wasOk())
            *status = inner.getStatus();
    }

    juce::FileOutputStream inner;
    std::shared_ptr<juce::Result> status;
};

namespace
{
int bitsOf (SampleFormat format)
{
    switch (format)
    {
        case SampleFormat::int16: return 16;
        case SampleFormat::int24: return 24;
        case SampleFormat::int32:
        case SampleFormat::float32: return 32;
    }
    return 32;
}

/** FLAC's default effort; Vorbis at quality 0.8 (about 256 kbps for
    stereo), transparent for reverb tails. */
int qualityIndexFor (AudioFileFormat format)
{
    return format == AudioFileFormat::flac ? 5 : format == AudioFileFormat::ogg ? 8 : 0;
}

std::string lowerCase (std::string text)
{
    for (auto& c : text)
        c = (char) std::tolower ((unsigned char) c);
    return text;
}

/** Seeds of the dither generators, one per channel: fixed, so that every
    run and every --jobs gives the same file. */
constexpr uint32_t ditherSeed (int channel) { return 0x4c616d65u + 0x9e3779b9u * (uint32_t) channel; }
} // namespace

namespace
{
/** JUCE's one shared random generator names temporary files and numbers Ogg
    streams; it is not made for several threads at once (a batch's jobs). */
std::mutex& systemRandomInUse()
{
    static std::mutex inUse;
    return inUse;
}
} // namespace

std::unique_ptr<juce::TemporaryFile> temporaryFileBeside (const juce::File& target)
{
    const std::lock_guard<std::mutex> lock (systemRandomInUse());
    return std::make_unique<juce::TemporaryFile> (target);
}

std::optional<AudioFileFormat> formatForFileName (const juce::File& file)
{
    const auto extension = lowerCase (file.getFileExtension().toStdString());
    if (extension == ".wav" || extension == ".wave")
        return AudioFileFormat::wav;
    if (extension == ".aif" || extension == ".aiff" || extension == ".aifc")
        return AudioFileFormat::aiff;
    if (extension == ".flac")
        return AudioFileFormat::flac;
    if (extension == ".ogg" || extension == ".oga")
        return AudioFileFormat::ogg;
    return std::nullopt;
}

std::string formatName (AudioFileFormat format)
{
    switch (format)
    {
        case AudioFileFormat::wav: return "wav";
        case AudioFileFormat::aiff: return "aiff";
        case AudioFileFormat::flac: return "flac";
        case AudioFileFormat::ogg: return "ogg";
    }
    return "wav";
}

std::optional<AudioFileFormat> formatFromName (const std::string& name)
{
    for (auto format : { AudioFileFormat::wav, AudioFileFormat::aiff, AudioFileFormat::flac, AudioFileFormat::ogg })
        if (formatName (format) == lowerCase (name))
            return format;
    return std::nullopt;
}

std::optional<std::string> chooseSampleFormat (AudioFileFormat format, const std::string& bits, SampleFormat& chosen)
{
    switch (format)
    {
        case AudioFileFormat::wav:
        case AudioFileFormat::aiff:
            chosen = bits == "16" ? SampleFormat::int16
                : bits == "24"    ? SampleFormat::int24
                : bits == "32"    ? SampleFormat::int32
                                  : SampleFormat::float32;
            return std::nullopt;
        case AudioFileFormat::flac:
            if (bits == "32" || bits == "32f")
                return std::string ("FLAC output holds 16 or 24 bits; for 32 use a .wav or .aiff output");
            chosen = bits == "16" ? SampleFormat::int16 : SampleFormat::int24;
            return std::nullopt;
        case AudioFileFormat::ogg:
            if (! bits.empty())
                return std::string ("Ogg Vorbis has no bit depth; leave out --bits for an .ogg output");
            chosen = SampleFormat::float32;
            return std::nullopt;
    }
    return std::nullopt;
}

AudioOutput::AudioOutput (const juce::File& targetFile, const std::string& displayName, const OutputSpec& outputSpec)
    : target (targetFile),
      name (displayName),
      spec (outputSpec),
      temporary (temporaryFileBeside (targetFile)),
      streamStatus (std::make_shared<juce::Result> (juce::Result::ok()))
{}

AudioOutput::~AudioOutput()
{
    // The writer first: it writes its last header into the temporary file,
    // which TemporaryFile then deletes.
    writer.reset();
}

std::string AudioOutput::writeError() const
{
    const auto reason = streamStatus->failed() ? streamStatus->getErrorMessage().toStdString() : std::string();
    return "cannot write output '" + name + "'" + (reason.empty() ? "" : ": " + reason);
}

std::unique_ptr<AudioOutput> AudioOutput::create (const juce::File& target, const std::string& name,
                                                  const OutputSpec& spec, std::string& error)
{
    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory())
    {
        error = "cannot write output '" + name + "': the folder '" + folder.getFullPathName().toStdString()
            + "' does not exist (create it first)";
        return {};
    }
    if (target.isDirectory())
    {
        error = "cannot write output '" + name + "': it is a folder";
        return {};
    }

    std::unique_ptr<AudioOutput> output (new AudioOutput (target, name, spec));
    auto stream = std::make_unique<CheckedStream> (output->temporary->getFile(), output->streamStatus);
    if (! stream->openedOk())
    {
        error = output->writeError();
        if (! folder.hasWriteAccess())
            error = "cannot write output '" + name + "': the folder '" + folder.getFullPathName().toStdString()
                + "' is not writable";
        return {};
    }

    const int bits = bitsOf (spec.sampleFormat);
    // Metadata keys belong to the format they were read from (JUCE's WAV
    // and AIFF writers each read their own).
    const auto format = juceFormatFor (spec.format);
    const auto layout = spec.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    // JUCE's AIFF writer stops at 24 bits: 32-bit AIFC is ours.
    if (spec.format == AudioFileFormat::aiff && bits == 32)
        output->writer.reset (Aiff32Writer::create (stream.get(), spec.sampleRate, spec.channels,
                                                    spec.sampleFormat == SampleFormat::float32));
    else
    {
        const std::lock_guard<std::mutex> lock (systemRandomInUse());
        output->writer.reset (format->createWriterFor (stream.get(), spec.sampleRate, layout, bits, spec.metadata,
                                                       qualityIndexFor (spec.format)));
    }
    if (output->writer == nullptr)
    {
        error = "cannot write output '" + name + "': " + format->getFormatName().toStdString() + " cannot hold "
            + std::to_string (spec.channels) + " channels of " + std::to_string (bits) + "-bit audio at "
            + std::to_string ((int) spec.sampleRate) + " Hz";
        return {};
    }
    output->stream = stream.release(); // now owned by the writer

    const bool fixed = spec.sampleFormat != SampleFormat::float32;
    for (int c = 0; c < spec.channels; ++c)
    {
        if (fixed)
            output->quantisers.emplace_back (bits, spec.dither, ditherSeed (c));
        output->fixedPoint.emplace_back();
        output->scaled.emplace_back();
    }
    return output;
}

bool AudioOutput::write (const float* const* channels, int numSamples, float gain)
{
    if (numSamples <= 0)
        return true;

    for (int c = 0; c < spec.channels; ++c)
    {
        auto& out = scaled[(size_t) c];
        out.resize ((size_t) numSamples);
        for (int i = 0; i < numSamples; ++i)
        {
            out[(size_t) i] = channels[c][i] * gain;
            written.peak = std::max (written.peak, std::abs (out[(size_t) i]));
        }
    }
    written.frames += numSamples;

    if (spec.sampleFormat == SampleFormat::float32)
    {
        std::vector<const float*> pointers;
        for (auto& channel : scaled)
            pointers.push_back (channel.data());
        if (spec.format == AudioFileFormat::ogg)
            for (auto& channel : scaled)
                for (auto s : channel)
                    written.clippedSamples += std::abs (s) > 1.0f;
        return writer->writeFromFloatArrays (pointers.data(), spec.channels, numSamples) && streamStatus->wasOk();
    }

    std::vector<const int*> pointers;
    for (int c = 0; c < spec.channels; ++c)
    {
        auto& out = fixedPoint[(size_t) c];
        out.resize ((size_t) numSamples);
        auto& quantiser = quantisers[(size_t) c];
        for (int i = 0; i < numSamples; ++i)
            out[(size_t) i] = quantiser.quantise (scaled[(size_t) c][(size_t) i]);
        pointers.push_back (out.data());
    }
    return writer->write (pointers.data(), numSamples) && streamStatus->wasOk();
}

OutputReport AudioOutput::report() const
{
    auto result = written;
    for (const auto& q : quantisers)
        result.clippedSamples += q.clippedSamples();
    return result;
}

bool AudioOutput::commit (std::string& error)
{
    // Only the WAV writer can flush (the others answer false); each writes
    // its final header when it goes, and the stream keeps any failure.
    writer.reset();
    if (streamStatus->failed())
    {
        error = writeError();
        return false;
    }

    // JUCE's WAV writer takes 32 bits for float (the integers it was given
    // for 32-bit PCM are those samples already) and writes the plain header
    // for mono and stereo: only the header changes.
    if (spec.format == AudioFileFormat::wav && spec.sampleFormat != SampleFormat::int16
        && ! rewriteWavHeader (temporary->getFile(), spec.sampleFormat == SampleFormat::float32, written.frames))
    {
        error = writeError();
        return false;
    }

    // The same render gives the same bytes, at every run and with any --jobs.
    constexpr uint32_t oggSerial = 0x4c616d65;
    if (spec.format == AudioFileFormat::ogg && ! setOggSerialNumber (temporary->getFile(), oggSerial))
    {
        error = writeError();
        return false;
    }

    if (! temporary->overwriteTargetFileWithTemporary())
    {
        error = "cannot write output '" + name + "': cannot rename the finished file into place";
        return false;
    }
    return true;
}
