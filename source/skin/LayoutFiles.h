#pragma once

#include <cstdint>
#include <optional>
#include <string>

/** The file's last-modification time in nanoseconds since the epoch (whole
    seconds and the nanoseconds within them), or nothing when the file cannot
    be examined. Comparing the whole time, not just the nanoseconds field,
    still sees changes on file systems that keep whole seconds only. */
std::optional<int64_t> fileModifiedNanos (const std::string& path);
