// Replacements for the global allocation functions and the pthread lock calls
// that count what the measured thread does, then forward to glibc. Counting
// at the C level as well as operator new matters: JUCE's HeapBlock and much
// of the C library allocate with malloc directly. Only for the programs that
// link this file, and never in a sanitizer build (the sanitizers replace the
// same functions).

#include "AudioThreadHooks.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}

namespace
{
// Initial-exec TLS of the program itself: reading it never allocates.
thread_local bool counting = false;
thread_local audiothread::Counts counts;

inline void noteHeap()
{
    if (counting)
        ++counts.heapCalls;
}

inline void noteNew (size_t bytes)
{
    if (counting)
    {
        ++counts.newCalls;
        counts.newBytes += bytes;
    }
}

inline void noteLock()
{
    if (counting)
        ++counts.lockCalls;
}

/** glibc's own function behind one we replace, looked up on first use. A
    plain atomic rather than a function-local static: static initialisers run
    before ours may already lock, and a guarded static could recurse. */
template <typename Function>
Function real (std::atomic<Function>& cache, const char* name)
{
    Function found = cache.load (std::memory_order_acquire);
    if (found == nullptr)
    {
        found = reinterpret_cast<Function> (::dlsym (RTLD_NEXT, name));
        if (found == nullptr)
            std::abort();
        cache.store (found, std::memory_order_release);
    }
    return found;
}

using LockFunction = int (*) (pthread_mutex_t*);
using RwLockFunction = int (*) (pthread_rwlock_t*);
std::atomic<LockFunction> realLock { nullptr }, realTryLock { nullptr };
std::atomic<RwLockFunction> realReadLock { nullptr }, realWriteLock { nullptr };

void* allocate (size_t size)
{
    noteNew (size);
    if (void* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (size_t size, std::align_val_t alignment)
{
    noteNew (size);
    if (void* p = __libc_memalign ((size_t) alignment, size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void release (void* p) noexcept
{
    if (p != nullptr)
        noteNew (0);
    __libc_free (p);
}
} // namespace

namespace audiothread
{
void start()
{
    // Resolved now, so a first lookup's own allocations are never counted.
    real (realLock, "pthread_mutex_lock");
    real (realTryLock, "pthread_mutex_trylock");
    real (realReadLock, "pthread_rwlock_rdlock");
    real (realWriteLock, "pthread_rwlock_wrlock");
    counts = {};
    counting = true;
}

Counts stop()
{
    counting = false;
    return counts;
}
} // namespace audiothread

// C allocation functions.
extern "C"
{
    void* malloc (size_t size)
    {
        noteHeap();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        noteHeap();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, size_t size)
    {
        noteHeap();
        return __libc_realloc (p, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        noteHeap();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        noteHeap();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        noteHeap();
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        void* p = __libc_memalign (alignment, size);
        if (p == nullptr)
            return ENOMEM;
        *result = p;
        return 0;
    }

    void free (void* p)
    {
        if (p != nullptr)
            noteHeap();
        __libc_free (p);
    }

    // Lock acquisitions.
    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        noteLock();
        return real (realLock, "pthread_mutex_lock") (mutex);
    }

    int pthread_mutex_trylock (pthread_mutex_t* mutex)
    {
        noteLock();
        return real (realTryLock, "pthread_mutex_trylock") (mutex);
    }

    int pthread_rwlock_rdlock (pthread_rwlock_t* rwlock)
    {
        noteLock();
        return real (realReadLock, "pthread_rwlock_rdlock") (rwlock);
    }

    int pthread_rwlock_wrlock (pthread_rwlock_t* rwlock)
    {
        noteLock();
        return real (realWriteLock, "pthread_rwlock_wrlock") (rwlock);
    }
}

// C++ allocation functions, every replaceable form.
void* operator new (size_t size) { return allocate (size); }
void* operator new[] (size_t size) { return allocate (size); }
void* operator new (size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new (size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }

void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, size_t) noexcept { release (p); }
void operator delete[] (void* p, size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, size_t, std::align_val_t) noexcept { release (p); }
