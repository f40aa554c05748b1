/*
 * Counts the heap allocations and mutex locks a thread makes while counting is switched on for it.
 * Every global operator new form is replaced and passes through allocate, which notes the call in
 * thread-local counters. In builds without address or thread sanitizer, the C allocation functions
 * and pthread_mutex_lock are replaced too. They forward to glibc's internal entry points and to
 * the next lock function. AudioThreadCounters turns counting on for its thread in its constructor
 * and off in its destructor.
 */
#include "AudioThreadCounters.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <pthread.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Set when building with address or thread sanitizer, detected through GCC's macros or Clang's
    // __has_feature.
    #define QS_SANITIZED 1
#elif defined(__has_feature)
    #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
        #define QS_SANITIZED 1
    #endif
#endif

namespace
{
// Thread-local, so allocations and locks on other threads never touch this thread's counts.
thread_local bool counting = false;
thread_local int allocationCount = 0;
thread_local int lockCount = 0;

void noteAllocation() noexcept
{
    if (counting)
        ++allocationCount;
}

void* allocate (std::size_t size, std::size_t alignment = 0)
{
    noteAllocation();
    // A zero-size request still gets a real block, since a successful operator new must not return
    // null.
    const auto wanted = size == 0 ? 1 : size;
    // aligned_alloc needs a size that is a multiple of the alignment: 10 bytes at alignment 64
    // becomes (10 + 63) / 64 * 64 = 64. Smaller alignments are already met by malloc. Where the
    // counting malloc below is built, these calls reach it, so one operator new is noted twice.
    void* memory = alignment > alignof (std::max_align_t) ? std::aligned_alloc (alignment, (wanted + alignment - 1) / alignment * alignment)
                                                          : std::malloc (wanted);

    if (memory == nullptr)
        throw std::bad_alloc();

    return memory;
}
} // namespace

// Resets this thread's counts before switching counting on, so they cover only this instance's
// lifetime.
AudioThreadCounters::AudioThreadCounters()
{
    allocationCount = 0;
    lockCount = 0;
    counting = true;
}

AudioThreadCounters::~AudioThreadCounters()
{
    counting = false;
}

int AudioThreadCounters::allocations() const
{
    return allocationCount;
}
int AudioThreadCounters::locks() const
{
    return lockCount;
}

//==============================================================================
void* operator new (std::size_t size)
{
    return allocate (size);
}
void* operator new[] (std::size_t size)
{
    return allocate (size);
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocate (size, (std::size_t) alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocate (size, (std::size_t) alignment);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        // The nothrow forms turn the bad_alloc thrown by allocate into a null return.
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new (size, tag);
}
void operator delete (void* memory) noexcept
{
    // Every block here comes from malloc or aligned_alloc, so free releases all the delete forms.
    // Frees are not counted.
    std::free (memory);
}
void operator delete[] (void* memory) noexcept
{
    std::free (memory);
}
void operator delete (void* memory, std::size_t) noexcept
{
    std::free (memory);
}
void operator delete[] (void* memory, std::size_t) noexcept
{
    std::free (memory);
}
void operator delete (void* memory, std::align_val_t) noexcept
{
    std::free (memory);
}
void operator delete[] (void* memory, std::align_val_t) noexcept
{
    std::free (memory);
}
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free (memory);
}
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free (memory);
}
void operator delete (void* memory, const std::nothrow_t&) noexcept
{
    std::free (memory);
}
void operator delete[] (void* memory, const std::nothrow_t&) noexcept
{
    std::free (memory);
}

//==============================================================================
#ifdef QS_SANITIZED

bool AudioThreadCounters::countsLocksAndMalloc()
{
    return false;
}

#else

bool AudioThreadCounters::countsLocksAndMalloc()
{
    return true;
}

// JUCE's heap blocks call the C allocation functions directly; glibc's own entry points do
// the work.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);

    void* malloc (std::size_t size)
    {
        noteAllocation();
        // Forwarding to glibc's entry point rather than to malloc keeps the call from recursing
        // into this replacement.
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* memory, std::size_t size)
    {
        noteAllocation();
        return __libc_realloc (memory, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** memory, std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        *memory = __libc_memalign (alignment, size);
        return *memory != nullptr ? 0 : 12; // ENOMEM
    }

    // std::mutex and juce::CriticalSection both lock through here. The real function is looked up
    // on first use without a guarded static, whose guard could itself lock; two threads racing to
    // look it up store the same pointer.
    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        using LockFunction = int (*) (pthread_mutex_t*);
        static std::atomic<LockFunction> next{ nullptr };
        auto function = next.load (std::memory_order_acquire);

        if (function == nullptr)
        {
            function = reinterpret_cast<LockFunction> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
            next.store (function, std::memory_order_release);
        }

        // Counted before the real lock is taken, so a lock that has to wait still counts once.
        if (counting)
            ++lockCount;

        return function (mutex);
    }
}

#endif
