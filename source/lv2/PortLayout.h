#pragma once

#include "engine/ParameterTable.h"

#include <array>
#include <cstdint>

/** The LV2 plug-in's ports, in index order: stereo audio in, stereo audio
    out, one input control per parameter in parameterDefinitions' order, and
    the host's bypass switch. Hosts save sessions by these symbols and
    indices, so neither may ever change; new ports only go at the end.
*/
namespace lv2_ports
{
constexpr uint32_t audioInLeft = 0, audioInRight = 1;
constexpr uint32_t audioOutLeft = 2, audioOutRight = 3;
constexpr uint32_t numAudioChannels = 2;
constexpr uint32_t firstParameter = 4;
constexpr uint32_t enabled = firstParameter + numParameters;
constexpr uint32_t count = enabled + 1;

constexpr uint32_t forParameter (int parameterIndex) { return firstParameter + static_cast<uint32_t> (parameterIndex); }
constexpr bool isParameter (uint32_t port) { return port >= firstParameter && port < enabled; }
constexpr int parameterAt (uint32_t port) { return static_cast<int> (port - firstParameter); }

/** Symbols of the parameter ports, in parameterDefinitions' order. */
constexpr std::array<const char*, numParameters> parameterSymbols {
    "dry",          "wet",          "mind",        "voice_count",  //
    "voice1_phase", "voice1_depth", "voice1_rate", "voice1_shape", //
    "voice2_phase", "voice2_depth", "voice2_rate", "voice2_shape", //
    "voice3_phase", "voice3_depth", "voice3_rate", "voice3_shape",
};

constexpr const char* enabledSymbol = "enabled";
constexpr const char* monoInputSymbol = "in";
constexpr const char* monoInputName = "In";
constexpr std::array<const char*, 4> audioSymbols { "in_left", "in_right", "out_left", "out_right" };
constexpr std::array<const char*, 4> audioNames { "In Left", "In Right", "Out Left", "Out Right" };
} // namespace lv2_ports

/** Where a plug-in of the bundle has its ports: the stereo plug-in's are
    lv2_ports'; the mono-in, stereo-out plug-in has one audio input and
    every later port one index lower. The symbols are the same in both. */
struct PortMap
{
    uint32_t audioInputs; // 2, or 1 for mono in, stereo out

    constexpr uint32_t firstOutput() const { return audioInputs; }
    constexpr uint32_t firstParameter() const { return audioInputs + 2; }
    constexpr uint32_t enabled() const { return firstParameter() + static_cast<uint32_t> (numParameters); }
    constexpr uint32_t count() const { return enabled() + 1; }
    constexpr uint32_t forParameter (int parameterIndex) const
    {
        return firstParameter() + static_cast<uint32_t> (parameterIndex);
    }
    constexpr bool isParameter (uint32_t port) const { return port >= firstParameter() && port < enabled(); }
    constexpr int parameterAt (uint32_t port) const { return static_cast<int> (port - firstParameter()); }
};

constexpr PortMap stereoPorts { 2 }, monoToStereoPorts { 1 };
static_assert (stereoPorts.firstParameter() == lv2_ports::firstParameter && stereoPorts.enabled() == lv2_ports::enabled
                   && stereoPorts.count() == lv2_ports::count,
               "the stereo plug-in's ports never move");

/** The plug-in's identity: hosts find it, and sessions refer to it, by these. */
namespace lv2_identity
{
constexpr const char* pluginUri = "https://lamentine.gloamery.org/plugins/lamentine";
/** The same sound for a mono track: one input, the stereo chain fed it on
    both sides, a stereo return. */
constexpr const char* monoToStereoPluginUri = "https://lamentine.gloamery.org/plugins/lamentine-mono-to-stereo";
// The JUCE-built releases named their window so too.
constexpr const char* uiUri = "https://lamentine.gloamery.org/plugins/lamentine:UI";

/** Where the JUCE-built releases kept their whole state: one string property
    holding the "Moist_XML" state in JUCE's base64. Read, never written. */
constexpr const char* legacyStateKey = "https://lamentine.gloamery.org/plugins/lamentine:StateString";

/** Prefix of the state properties this plug-in writes; the parameter port's
    symbol completes it. */
constexpr const char* statePrefix = "https://lamentine.gloamery.org/plugins/lamentine#state-";
} // namespace lv2_identity
