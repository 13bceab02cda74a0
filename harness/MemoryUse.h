#pragma once

// How much memory this process holds, for the tests and the soak benchmark
// that check it stays flat while audio runs.

#include <cstddef>
#include <cstdio>
#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// The sanitizer owns the heap there, and glibc's counters stay at zero.
#define LAMENTINE_SANITIZED_HEAP 1
#endif
#endif

namespace memory_use
{
/** Pages the process has in RAM, in bytes (0 where /proc cannot tell). */
inline std::size_t residentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose (statm);
    }
    return (std::size_t) resident * 4096u;
}

/** Bytes the C heap has handed out and not had back (0 in a sanitizer build). */
inline std::size_t heapInUse()
{
#if LAMENTINE_SANITIZED_HEAP
    return 0;
#else
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}
} // namespace memory_use
