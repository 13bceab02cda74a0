/*
 * Synthesises a stereo phrase of plucked chords in memory and saves it as a 32-bit WAV. `pluck`
 * adds one Karplus-Strong string into both channel buffers from a start frame, panned by equal
 * power. `writeDemoPhrase` places each chord's strings 25 ms apart and streams the two buffers to
 * a temporary file beside the target. It then rewrites that file's header with `rewriteWavHeader`
 * and only then swaps it in for the target. The noise generator has a fixed seed, so every run
 * writes the same samples.
 */
#include "DemoPhrase.h"
#include "WavChunks.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr double demoSampleRate = 48000.0;

/** One Karplus-Strong string: a noise burst circulating in a damped delay loop. */
void pluck (std::vector<float>& left, std::vector<float>& right, size_t start, double frequency, float level, float pan,
            std::mt19937& noise)
{
    // The loop length sets the pitch, rounded to whole samples: 440 Hz gives 48000 / 440 = 109.09,
    // so 109 samples, about 440.4 Hz.
    const auto period = (size_t) std::lround (demoSampleRate / frequency);
    std::vector<float> loop (period);
    std::uniform_real_distribution<float> burst (-1.0f, 1.0f);
    for (auto& s : loop)
        s = burst (noise);

    // Each string rings for at most 3 s (144000 frames); the loop below also stops at the end of
    // the buffers.
    const auto length = (size_t) (demoSampleRate * 3.0);
    // Equal-power pan: at 0.5 both gains are level × 0.707; at 0.25 the left is level × 0.866 and
    // the right level × 0.5.
    const float leftGain = level * std::sqrt (1.0f - pan);
    const float rightGain = level * std::sqrt (pan);
    float previous = 0.0f;

    for (size_t n = 0; n < length && start + n < left.size(); ++n)
    {
        // The index wraps each period, so every loop sample is read and then replaced once per
        // pass, decaying a little each time round.
        const size_t i = n % period;
        const float current = loop[i];
        // Averaging two neighbours is the loop's low-pass; 0.996 sets the decay.
        loop[i] = 0.996f * 0.5f * (current + previous);
        previous = current;
        left[start + n] += current * leftGain;
        right[start + n] += current * rightGain;
    }
}

double midiToHz (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); }
} // namespace

bool writeDemoPhrase (const std::string& path, std::string& error)
{
    // A-minor, F, C, G: four strummed chords, then one held.
    const std::vector<std::vector<int>> chords {
        { 45, 52, 57, 60, 64 }, { 41, 48, 53, 57, 60 },     { 48, 52, 55, 60, 64 },
        { 43, 50, 55, 59, 62 }, { 45, 52, 57, 60, 64, 69 },
    };
    const double chordSeconds = 1.2;
    // Five chords of 1.2 s plus 2 s for the last to ring: 48000 × 8 = 384000 frames.
    const auto total = (size_t) (demoSampleRate * (chordSeconds * (double) chords.size() + 2.0));

    std::vector<float> left (total), right (total);
    std::mt19937 noise (20261212u);

    for (size_t c = 0; c < chords.size(); ++c)
        for (size_t s = 0; s < chords[c].size(); ++s)
        {
            // A downward strum: each string 25 ms after the previous one.
            const auto start = (size_t) (demoSampleRate * (chordSeconds * (double) c + 0.025 * (double) s));
            // Spreads a chord's strings evenly from 0.25 to 0.75; for five strings that is 0.25,
            // 0.375, 0.5, 0.625 and 0.75. A chord needs at least two notes, or this divides by
            // zero.
            const float pan = 0.25f + 0.5f * (float) s / (float) (chords[c].size() - 1);
            pluck (left, right, start, midiToHz (chords[c][s]), 0.12f, pan, noise);
        }

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path.c_str()));
    // Writing goes to a temporary file, and the target is only replaced at
    // `overwriteTargetFileWithTemporary`.
    juce::TemporaryFile temporary (file);
    auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        stream->openedOk() ? wav.createWriterFor (stream.get(), demoSampleRate, 2, 32, {}, 0) : nullptr);
    if (writer == nullptr)
    {
        error = "cannot write '" + path + "'";
        return false;
    }
    // The writer now owns the stream. It is released only after the writer was created, so on
    // failure the unique_ptr still deletes it.
    stream.release();

    const float* channels[] = { left.data(), right.data() };
    const bool written = writer->writeFromFloatArrays (channels, 2, (int) total);
    // Destroying the writer finishes and closes the file before its header is rewritten below.
    writer.reset();

    if (! written || ! rewriteWavHeader (temporary.getFile(), true, (juce::int64) total)
        || ! temporary.overwriteTargetFileWithTemporary())
    {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}
