#include "lv2/Lv2Plugin.h"

#include "lv2/FeatureData.h"
#include "lv2/PortLayout.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace
{

/** The longest block the host promises, from its options: the maximum, else
    the nominal length; 0 when it names neither. */
int blockLengthFromOptions (const LV2_Options_Option* options, const LV2_URID_Map* map)
{
    if (options == nullptr || map == nullptr)
        return 0;
    const LV2_URID maxLength = map->map (map->handle, LV2_BUF_SIZE__maxBlockLength);
    const LV2_URID nominalLength = map->map (map->handle, LV2_BUF_SIZE__nominalBlockLength);
    const LV2_URID atomInt = map->map (map->handle, LV2_ATOM__Int);
    int maximum = 0, nominal = 0;
    for (auto* o = options; o->key != 0; ++o)
        if (o->type == atomInt && o->size == sizeof (int32_t) && o->value != nullptr)
        {
            const int32_t value = *static_cast<const int32_t*> (o->value);
            if (o->key == maxLength)
                maximum = value;
            else if (o->key == nominalLength)
                nominal = value;
        }
    return maximum > 0 ? maximum : std::max (nominal, 0);
}
} // namespace

Lv2Plugin* Lv2Plugin::create (double sampleRate, const LV2_Feature* const* features, PortMap ports)
{
    if (! (sampleRate >= lowestRate && sampleRate <= highestRate))
        return nullptr;

    const auto* map = static_cast<const LV2_URID_Map*> (featureData (features, LV2_URID__map));
    const auto* options = static_cast<const LV2_Options_Option*> (featureData (features, LV2_OPTIONS__options));
    // Beyond a second of audio per block is no real host's; slices cover it.
    const int hostBlock = std::min (blockLengthFromOptions (options, map), 1 << 16);

    auto* plugin = new Lv2Plugin (ports);
    plugin->chain.prepare (sampleRate, hostBlock > 0 ? hostBlock : defaultMaxBlock,
                           static_cast<int> (lv2_ports::numAudioChannels));
    if (map != nullptr)
        plugin->mapUrids (map);
    return plugin;
}

void Lv2Plugin::mapUrids (const LV2_URID_Map* map)
{
    auto id = [map] (const std::string& uri) { return map->map (map->handle, uri.c_str()); };
    urids.atomFloat = id (LV2_ATOM__Float);
    urids.atomString = id (LV2_ATOM__String);
    urids.legacyState = id (lv2_identity::legacyStateKey);
    for (size_t i = 0; i < urids.parameters.size(); ++i)
        urids.parameters[i] = id (std::string (lv2_identity::statePrefix) + lv2_ports::parameterSymbols[i]);
    haveUrids = true;
}

void Lv2Plugin::connect (uint32_t port, void* data) noexcept
{
    if (port < ports.audioInputs)
        inputs[port] = static_cast<const float*> (data);
    else if (port < ports.firstParameter())
        outputs[port - ports.firstOutput()] = static_cast<float*> (data);
    else if (ports.isParameter (port))
        controls.connect (ports.parameterAt (port), static_cast<const float*> (data));
    else if (port == ports.enabled())
        enabled = static_cast<const float*> (data);
}

void Lv2Plugin::activate()
{
    // A new activation starts from silence: no tail, no LFO positions of the
    // audio before. Allowed to allocate (LV2's instantiation class).
    if (ranSinceBuilt)
        chain.reset();
    ranSinceBuilt = false;
}

void Lv2Plugin::copyInputsToOutputs (uint32_t numSamples) noexcept
{
    // Hosts may hand the same buffer as an input and an output, even crossed
    // (left in as right out): both inputs are read before either output is
    // written.
    // Mono in: the one input on both sides of the stereo chain.
    const float* inLeft = inputs[0];
    const float* inRight = ports.audioInputs == 1 ? inputs[0] : inputs[1];
    float* outLeft = outputs[0];
    float* outRight = outputs[1];
    if (inLeft == outLeft && inRight == outRight)
        return;
    for (uint32_t k = 0; k < numSamples; ++k)
    {
        const float left = inLeft[k], right = inRight[k];
        outLeft[k] = left;
        outRight[k] = right;
    }
}

void Lv2Plugin::run (uint32_t numSamples) noexcept
{
    controls.update();
    if (numSamples == 0 || outputs[0] == nullptr || outputs[1] == nullptr)
        return;
    if (inputs[0] == nullptr || (ports.audioInputs == 2 && inputs[1] == nullptr))
    {
        std::memset (outputs[0], 0, numSamples * sizeof (float));
        std::memset (outputs[1], 0, numSamples * sizeof (float));
        return;
    }

    copyInputsToOutputs (numSamples);
    // The host's bypass plays the chain's crossfade to the plain input.
    const bool active = enabled == nullptr || *enabled > 0.5f;
    const auto settings = settingsFrom (controls.values());
    // In parts the chain's int lengths can hold (no host sends such blocks).
    constexpr uint32_t longestPart = 1u << 30;
    for (uint32_t start = 0; start < numSamples; start += longestPart)
    {
        std::array<float*, 2> part { outputs[0] + start, outputs[1] + start };
        chain.process (part.data(), static_cast<int> (lv2_ports::numAudioChannels),
                       static_cast<int> (std::min (longestPart, numSamples - start)), settings, active);
    }
    ranSinceBuilt = true;
}
