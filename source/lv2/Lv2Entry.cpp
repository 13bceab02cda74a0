// The LV2 entry point: the descriptor hosts load, forwarding to Lv2Plugin.

#include "lv2/Lv2Plugin.h"
#include "lv2/PortLayout.h"

#include <cstring>

namespace
{
Lv2Plugin* self (LV2_Handle instance) { return static_cast<Lv2Plugin*> (instance); }

const LV2_Descriptor* monoToStereoDescriptor();

LV2_Handle instantiate (const LV2_Descriptor* descriptor, double rate, const char*, const LV2_Feature* const* features)
{
    try
    {
        return Lv2Plugin::create (rate, features,
                                  descriptor == monoToStereoDescriptor() ? monoToStereoPorts : stereoPorts);
    }
    catch (...)
    {
        // Out of memory for the reverb (a few hundred MB at 384 kHz): the
        // host is told the instance could not be made, nothing more.
        return nullptr;
    }
}

void connectPort (LV2_Handle instance, uint32_t port, void* data) { self (instance)->connect (port, data); }
void activate (LV2_Handle instance) { self (instance)->activate(); }
void run (LV2_Handle instance, uint32_t numSamples) { self (instance)->run (numSamples); }
void deactivate (LV2_Handle) {}
void cleanup (LV2_Handle instance) { delete self (instance); }

LV2_State_Status save (LV2_Handle instance, LV2_State_Store_Function store, LV2_State_Handle handle, uint32_t,
                       const LV2_Feature* const*)
{
    return self (instance)->save (store, handle);
}

LV2_State_Status restore (LV2_Handle instance, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle, uint32_t,
                          const LV2_Feature* const*)
{
    try
    {
        return self (instance)->restore (retrieve, handle);
    }
    catch (...)
    {
        // Out of memory while reading an old state: the values stay as they were.
        return LV2_STATE_ERR_UNKNOWN;
    }
}

const void* extensionData (const char* uri)
{
    static const LV2_State_Interface state { save, restore };
    return std::strcmp (uri, LV2_STATE__interface) == 0 ? &state : nullptr;
}

const LV2_Descriptor descriptor {
    lv2_identity::pluginUri, instantiate, connectPort, activate, run, deactivate, cleanup, extensionData
};

const LV2_Descriptor monoToStereo {
    lv2_identity::monoToStereoPluginUri, instantiate, connectPort, activate, run, deactivate, cleanup, extensionData
};

const LV2_Descriptor* monoToStereoDescriptor() { return &monoToStereo; }
} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    return index == 0 ? &descriptor : index == 1 ? &monoToStereo : nullptr;
}
