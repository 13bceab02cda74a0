/*
 * Turns a file's last-modification time into nanoseconds since the epoch. On Linux, BSD and macOS
 * it reads stat's seconds and nanoseconds; elsewhere it uses JUCE's file time. A failed stat or a
 * missing file gives nothing.
 */
#include "skin/LayoutFiles.h"

#include <juce_core/juce_core.h>

#if JUCE_MAC || JUCE_LINUX || JUCE_BSD
#include <sys/stat.h>
#endif

std::optional<int64_t> fileModifiedNanos (const std::string& path)
{
#if JUCE_LINUX || JUCE_BSD
    struct stat info
    {};
    if (::stat (path.c_str(), &info) != 0)
        return std::nullopt;
    return (int64_t) info.st_mtim.tv_sec * 1000000000 + (int64_t) info.st_mtim.tv_nsec;
#elif JUCE_MAC
    struct stat info
    {};
    if (::stat (path.c_str(), &info) != 0)
        return std::nullopt;
    return (int64_t) info.st_mtimespec.tv_sec * 1000000000 + (int64_t) info.st_mtimespec.tv_nsec;
#else
    const juce::File file (juce::String::fromUTF8 (path.c_str()));
    if (! file.exists())
        return std::nullopt;
    // JUCE gives milliseconds only, so 1.5 s reads as 1500000000.
    return (int64_t) file.getLastModificationTime().toMilliseconds() * 1000000;
#endif
}
