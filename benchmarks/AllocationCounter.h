#pragma once

#include <atomic>
#include <cstddef>

/** Bytes requested from the global allocator while counting is on; the
    benchmark binary replaces operator new to fill it. */
struct AllocationCounter
{
    static std::atomic<bool> counting;
    static std::atomic<std::size_t> bytes;

    static void start() { bytes = 0; counting = true; }
    static std::size_t stop() { counting = false; return bytes; }
};
