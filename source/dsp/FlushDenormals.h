#pragma once

#include <cstdint>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

/** Flushes denormal floats to zero, in results (FTZ) and, on x86, in inputs
    (DAZ), for as long as it lives; the previous mode comes back afterwards.

    The reverb's lines decay into subnormal floats after the input stops,
    which costs x86 orders of magnitude in speed; with flushing they reach
    exact zeros instead. The same bits as JUCE's ScopedNoDenormals, so the
    sound does not depend on which of the two a front end uses.
*/
class ScopedFlushDenormals
{
public:
    ScopedFlushDenormals() noexcept
        : saved (Read())
    {
#if defined(__SSE__) || defined(__x86_64__)
        Write (saved | 0x8040u); // FTZ and DAZ
#elif defined(__aarch64__) || defined(__arm__)
        Write (saved | (1u << 24)); // FZ
#endif
    }

    ~ScopedFlushDenormals() noexcept { Write (saved); }

    ScopedFlushDenormals (const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator= (const ScopedFlushDenormals&) = delete;

private:
#if defined(__SSE__) || defined(__x86_64__)
    static uintptr_t Read() noexcept { return _mm_getcsr(); }
    static void Write (uintptr_t mode) noexcept { _mm_setcsr (static_cast<unsigned> (mode)); }
#elif defined(__aarch64__)
    static uintptr_t Read() noexcept
    {
        uint64_t mode;
        asm volatile("mrs %0, fpcr" : "=r"(mode));
        return static_cast<uintptr_t> (mode);
    }
    static void Write (uintptr_t mode) noexcept { asm volatile("msr fpcr, %0" : : "r"(static_cast<uint64_t> (mode))); }
#elif defined(__arm__)
    static uintptr_t Read() noexcept
    {
        uint32_t mode;
        asm volatile("vmrs %0, fpscr" : "=r"(mode));
        return mode;
    }
    static void Write (uintptr_t mode) noexcept
    {
        asm volatile("vmsr fpscr, %0" : : "r"(static_cast<uint32_t> (mode)));
    }
#else
    static uintptr_t Read() noexcept { return 0; }
    static void Write (uintptr_t) noexcept {}
#endif

    uintptr_t saved;
};
