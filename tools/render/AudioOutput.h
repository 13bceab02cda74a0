#pragma once

#include "AudioInput.h"
#include "Quantiser.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

/** How each sample is stored. */
enum class SampleFormat
{
    int16,
    int24,
    int32,
    float32,
};

/** A temporary file beside `target` (not yet created), safely from any thread. */
std::unique_ptr<juce::TemporaryFile> temporaryFileBeside (const juce::File& target);

/** The format a file name's extension asks for (.wav, .aif/.aiff/.aifc,
    .flac, .ogg/.oga, any case); none for any other. */
std::optional<AudioFileFormat> formatForFileName (const juce::File& file);

/** "wav", "aiff", "flac" or "ogg": what --format takes, and the extension written. */
std::string formatName (AudioFileFormat format);
std::optional<AudioFileFormat> formatFromName (const std::string& name);

/** The sample format for --bits (empty: the format's default); on a
    combination the format cannot hold, the message saying so. */
std::optional<std::string> chooseSampleFormat (AudioFileFormat format, const std::string& bits, SampleFormat& chosen);

struct OutputSpec
{
    AudioFileFormat format = AudioFileFormat::wav;
    SampleFormat sampleFormat = SampleFormat::float32;
    bool dither = true;
    double sampleRate = 48000.0;
    int channels = 2;
    juce::StringPairArray metadata; // the input's, kept when the output format can hold it
};

/** What was written: the peak (after any gain) and the samples clipped on
    the way to fixed point. */
struct OutputReport
{
    float peak = 0.0f;
    long long clippedSamples = 0;
    juce::int64 frames = 0;
};

/** An output being written: into a temporary file beside the target, which
    replaces the target (one rename) only once it is complete, so that a
    render that fails or is stopped leaves any earlier output as it was. The
    temporary file goes away with this object unless commit() succeeded. */
class AudioOutput
{
public:
    ~AudioOutput();

    /** Null (and why) when the target's folder is missing or not writable. */
    static std::unique_ptr<AudioOutput> create (const juce::File& target, const std::string& name,
                                                const OutputSpec& spec, std::string& error);

    /** Appends numSamples frames of `channels`, scaled by gain. */
    bool write (const float* const* channels, int numSamples, float gain);

    /** Finishes the file and puts it in place of the target. */
    bool commit (std::string& error);

    OutputReport report() const;

    /** "cannot write output 'NAME': REASON", for a write that failed. */
    std::string writeError() const;

    class CheckedStream;

private:
    AudioOutput (const juce::File& target, const std::string& name, const OutputSpec& spec);

    juce::File target;
    std::string name;
    OutputSpec spec;
    std::unique_ptr<juce::TemporaryFile> temporary;
    CheckedStream* stream = nullptr; // owned by the writer
    std::shared_ptr<juce::Result> streamStatus;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    std::vector<Quantiser> quantisers;
    std::vector<std::vector<int>> fixedPoint;
    std::vector<std::vector<float>> scaled;
    OutputReport written;
};
