#pragma once

#include "engine/ParameterTable.h"

#include <array>
#include <cstddef>

/** The sounds Lamentine ships with, as plain data that every front end (the
    processor's programs, the window, the renderer, the LV2 bundle's preset
    files) reads. A preset sets "Mind", "Voice Count" and every voice's
    Phase, Depth, Rate and Shape; it never sets "Dry" or "Wet", so choosing
    one while mixing never jumps the level. Each was level-matched on the
    demo phrase against "Default" (docs/presets.md lists the loudness).
*/
struct FactoryPreset
{
    struct Voice
    {
        float phaseDegrees; // 0 .. 359.9
        float depthPercent; // 0 .. 100
        float rateHz;       // 0.01 .. 1
        float shape;        // 0 .. 3: SINE, RAMP DOWN, SQUARE, RAMP UP, blended between
    };

    const char* name;
    const char* description; // one line, for people (docs, --list-presets)
    float mindPercent;
    int voiceCount;
    std::array<Voice, 3> voices;
};

/** Whether presets set the parameter at this index of parameterDefinitions:
    every one but the two levels. */
constexpr bool presetSetsParameter (int index) noexcept
{
    return index != parameter_index::dry && index != parameter_index::wet;
}

/** The value a preset gives the parameter at `index`; for the levels, which
    presets leave alone, the parameter's default. */
constexpr float presetValue (const FactoryPreset& preset, int index) noexcept
{
    using namespace parameter_index;
    if (index == mind)
        return preset.mindPercent;
    if (index == voiceCount)
        return static_cast<float> (preset.voiceCount);
    if (index < firstVoice)
        return parameterDefinitions[static_cast<size_t> (index)].defaultValue;

    const auto& voice = preset.voices[static_cast<size_t> ((index - firstVoice) / perVoice)];
    switch ((index - firstVoice) % perVoice)
    {
        case phaseOffset: return voice.phaseDegrees;
        case depthOffset: return voice.depthPercent;
        case rateOffset: return voice.rateHz;
        default: return voice.shape;
    }
}

// Voices that a preset does not hear keep the defaults' values, so that
// turning "Voice Count" up afterwards brings in a familiar voice. Every
// extra voice lowers the level (about 1.7 dB for two, 2.6 dB for three, on
// the demo phrase), so presets with more voices get more room to match.
// One preset per two lines, read as a table.
// clang-format off
constexpr std::array<FactoryPreset, 17> factoryPresets { {
    { "Default", "one gentle voice, no room: where every new instance starts", 0.0f, 1,
      { { { 0.0f, 15.0f, 0.4f, 0.0f }, { 90.0f, 15.0f, 0.5f, 0.0f }, { 180.0f, 15.0f, 0.6f, 0.0f } } } },
    { "Barely There", "one slow, shallow voice beside the dry sound: a subtle doubling", 0.0f, 1,
      { { { 0.0f, 3.0f, 0.13f, 0.0f }, { 90.0f, 15.0f, 0.5f, 0.0f }, { 180.0f, 15.0f, 0.6f, 0.0f } } } },
    { "Three Wide Ghosts", "three voices a third of a cycle apart in a big room: a wide ensemble", 90.0f, 3,
      { { { 0.0f, 25.0f, 0.33f, 0.0f }, { 120.0f, 25.0f, 0.41f, 0.0f }, { 240.0f, 25.0f, 0.53f, 0.0f } } } },
    { "Seasick", "one deep, very slow sine: a vibrato that never finds its feet", 0.0f, 1,
      { { { 0.0f, 70.0f, 0.12f, 0.0f }, { 90.0f, 15.0f, 0.5f, 0.0f }, { 180.0f, 15.0f, 0.6f, 0.0f } } } },
    { "Dial-Up Warble", "one square-wave voice: the pitch jumps between two places", 0.0f, 1,
      { { { 0.0f, 35.0f, 0.8f, 2.0f }, { 90.0f, 15.0f, 0.5f, 0.0f }, { 180.0f, 15.0f, 0.6f, 0.0f } } } },
    { "Haunted Hall", "three slow voices into the longest tail", 100.0f, 3,
      { { { 0.0f, 20.0f, 0.07f, 0.0f }, { 120.0f, 20.0f, 0.09f, 0.0f }, { 240.0f, 20.0f, 0.11f, 0.0f } } } },
    { "Chorus, No Room", "one lively, deep voice and no reverb at all: the chorus on its own", 0.0f, 1,
      { { { 0.0f, 45.0f, 0.7f, 0.0f }, { 90.0f, 15.0f, 0.5f, 0.0f }, { 180.0f, 15.0f, 0.6f, 0.0f } } } },
    { "Room, No Chorus", "a short room with the chorus held as still as it goes", 40.0f, 1,
      { { { 0.0f, 0.0f, 0.01f, 0.0f }, { 90.0f, 15.0f, 0.5f, 0.0f }, { 180.0f, 15.0f, 0.6f, 0.0f } } } },
    { "Worn Cassette", "a shallow, uneven wobble between sine and ramp: old tape", 0.0f, 1,
      { { { 0.0f, 12.0f, 0.31f, 0.6f }, { 90.0f, 15.0f, 0.5f, 0.0f }, { 180.0f, 15.0f, 0.6f, 0.0f } } } },
    { "Ghost Choir", "three deep voices of different shapes in a large room", 90.0f, 3,
      { { { 0.0f, 45.0f, 0.21f, 0.0f }, { 120.0f, 45.0f, 0.27f, 0.5f }, { 240.0f, 45.0f, 0.33f, 1.0f } } } },
    { "Sirens", "two rising ramps in opposite phase, wailing in a room", 65.0f, 2,
      { { { 0.0f, 50.0f, 0.25f, 3.0f }, { 180.0f, 50.0f, 0.25f, 3.0f }, { 180.0f, 15.0f, 0.6f, 0.0f } } } },
    { "Back Room", "a gentle voice heard from the next room", 40.0f, 1,
      { { { 0.0f, 8.0f, 0.2f, 0.0f }, { 90.0f, 15.0f, 0.5f, 0.0f }, { 180.0f, 15.0f, 0.6f, 0.0f } } } },
    { "Lullaby", "two slow, soft voices rocking in a warm room", 55.0f, 2,
      { { { 0.0f, 20.0f, 0.15f, 0.0f }, { 90.0f, 20.0f, 0.19f, 0.0f }, { 180.0f, 15.0f, 0.6f, 0.0f } } } },
    { "Broken Record", "one falling ramp: the pitch sags, then snaps back", 0.0f, 1,
      { { { 0.0f, 60.0f, 0.55f, 1.0f }, { 90.0f, 15.0f, 0.5f, 0.0f }, { 180.0f, 15.0f, 0.6f, 0.0f } } } },
    { "Fever Dream", "three fast, deep voices of every shape in a long tail", 85.0f, 3,
      { { { 0.0f, 80.0f, 0.6f, 2.5f }, { 120.0f, 80.0f, 0.77f, 1.5f }, { 240.0f, 80.0f, 0.93f, 0.5f } } } },
    { "Cathedral Fog", "two barely moving voices in a long, full reverb", 100.0f, 2,
      { { { 0.0f, 10.0f, 0.05f, 0.0f }, { 180.0f, 10.0f, 0.06f, 0.0f }, { 180.0f, 15.0f, 0.6f, 0.0f } } } },
    { "Slow Swirl", "three voices turning very slowly through a long room", 85.0f, 3,
      { { { 0.0f, 35.0f, 0.05f, 0.0f }, { 120.0f, 35.0f, 0.08f, 0.0f }, { 240.0f, 35.0f, 0.11f, 0.0f } } } },
} };
// clang-format on
