#pragma once

#include <lv2/core/lv2.h>

#include <cstring>

/** The data of the host feature named `uri`, or null when the host does not
    offer it (or offers no feature list at all). */
inline const void* featureData (const LV2_Feature* const* features, const char* uri)
{
    for (auto* const* f = features; f != nullptr && *f != nullptr; ++f)
        if (std::strcmp ((*f)->URI, uri) == 0)
            return (*f)->data;
    return nullptr;
}
