#pragma once

// Counts of heap and lock calls made by one thread while counting is on. The
// counting versions of the C and C++ allocation functions and of the pthread
// lock calls are in AudioThreadHooks.cpp, linked into this test program only:
// they replace the global ones for the whole process.

namespace audiothread
{
struct Counts
{
    long newCalls = 0;    // operator new, every form
    long heapCalls = 0;   // malloc, calloc, realloc, the aligned forms and free
    long lockCalls = 0;   // pthread mutex and rwlock acquisitions

    long allocationsAndFrees() const { return newCalls + heapCalls; }
};

/** Counts what the calling thread does from now until stop(). */
void start();
Counts stop();
} // namespace audiothread
