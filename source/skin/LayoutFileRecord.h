#pragma once

#include <cstdint>
#include <string>

/** A layout file dropped onto the editor: where it is and when it last changed,
    so the watcher can tell a rewrite from an unchanged file. */
struct LayoutFileRecord
{
    std::string path;

    /** The nanoseconds field of the file's modification time (not the seconds):
        editors that save twice within one second still change it. */
    int64_t modifiedNanos = 0;
};
