#pragma once

// Counts of heap and lock calls made by one thread while counting is on. The
// counting versions of the C and C++ allocation functions and of the pthread
// lock calls are in AudioThreadHooks.cpp, linked only into the programs that
// count (the realtime test, the benchmarks): they replace the global ones for
// the whole process.

#include <cstddef>

namespace audiothread
{
struct Counts
{
    long newCalls = 0;        // operator new, every form
    long heapCalls = 0;       // malloc, calloc, realloc, the aligned forms and free
    long lockCalls = 0;       // pthread mutex and rwlock acquisitions
    std::size_t newBytes = 0; // bytes asked of operator new, every form

    long allocationsAndFrees() const { return newCalls + heapCalls; }
};

/** Counts what the calling thread does from now until stop(). */
void start();
Counts stop();
} // namespace audiothread
