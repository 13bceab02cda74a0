#pragma once

#include <cstdint>
#include <string>

/** A layout file dropped onto the editor: where it is and when it last changed,
    so the watcher can tell a rewrite from an unchanged file. */
struct LayoutFileRecord
{
    std::string path;

    /** The file's whole modification time in nanoseconds since the epoch (see
        fileModifiedNanos): editors that save twice within one second still
        change it, and so do file systems that keep whole seconds only. */
    int64_t modifiedNanos = 0;
};
