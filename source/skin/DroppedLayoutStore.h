#pragma once

#include "skin/LayoutFileRecord.h"

#include <memory>

/** Where a window's Layout keeps the layout file last dropped onto it. Its
    owner (the plug-in instance) outlives the window, so a dropped layout
    survives closing and reopening it. Message thread only.
*/
struct DroppedLayoutStore
{
    /** The layout file last dropped onto the window; null until then. */
    std::unique_ptr<LayoutFileRecord> droppedLayout;
};
