#include "lv2/LegacyState.h"
#include "lv2/Lv2Plugin.h"

#include <cstring>
#include <string_view>

// The host saves the ports itself. The state holds only what the ports do
// not: values restored from a JUCE-built release's state (or from such a
// value saved again) that the host has not moved since. A session with no
// such value saves an empty state.

LV2_State_Status Lv2Plugin::save (LV2_State_Store_Function store, LV2_State_Handle handle)
{
    if (! haveUrids)
        return LV2_STATE_ERR_NO_FEATURE;

    for (int i = 0; i < numParameters; ++i)
        if (const auto value = controls.heldOverPort (i))
        {
            const float stored = *value;
            store (handle, urids.parameters[static_cast<size_t> (i)], &stored, sizeof stored, urids.atomFloat,
                   LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
        }
    return LV2_STATE_SUCCESS;
}

LV2_State_Status Lv2Plugin::restore (LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
    if (! haveUrids)
        return LV2_STATE_ERR_NO_FEATURE;

    size_t size = 0;
    uint32_t type = 0, flags = 0;
    const void* legacy = retrieve (handle, urids.legacyState, &size, &type, &flags);
    if (legacy != nullptr && type == urids.atomString)
    {
        // An atom string's size counts its terminating NUL, when it has one.
        std::string_view text (static_cast<const char*> (legacy), size);
        text = text.substr (0, text.find ('\0'));
        if (const auto values = readLegacyState (text, controls.values()))
            controls.restore (*values);
    }

    for (size_t i = 0; i < urids.parameters.size(); ++i)
    {
        const void* value = retrieve (handle, urids.parameters[i], &size, &type, &flags);
        if (value != nullptr && type == urids.atomFloat && size == sizeof (float))
        {
            float restored;
            std::memcpy (&restored, value, sizeof restored);
            controls.restore (static_cast<int> (i), restored);
        }
    }
    return LV2_STATE_SUCCESS;
}
