#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <string>

/** The audio container formats the renderer reads and writes. */
enum class AudioFileFormat
{
    wav,
    aiff,
    flac,
    ogg,
};

/** JUCE's reader and writer of a format. */
std::unique_ptr<juce::AudioFormat> juceFormatFor (AudioFileFormat format);

/** An input file opened for rendering: a reader and the frames to take from it. */
struct AudioInput
{
    std::unique_ptr<juce::AudioFormatReader> reader;
    AudioFileFormat format = AudioFileFormat::wav;
    juce::int64 frames = 0; // what the file holds, whatever its header claims
};

/** Sample rates the processor is built for. */
constexpr double lowestInputRate = 8000.0, highestInputRate = 768000.0;

/** Opens a mono or stereo WAV, AIFF/AIFC, FLAC or Ogg Vorbis file (known by
    its content, not its name) at a rate the processor handles. On failure the
    reader is null and `error` names the reason and, where there is one, the
    fix; `name` is the file as the user wrote it. */
AudioInput openAudioInput (const juce::File& file, const std::string& name, std::string& error);
