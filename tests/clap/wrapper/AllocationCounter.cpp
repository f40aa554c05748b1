/*
 * Replaces every global new and delete form with malloc, aligned_alloc and free. While a
 * thread-local flag is set, each allocation on that thread also adds to a thread-local count.
 * AllocationCounter sets the flag and clears the count for its lifetime, so count() only reflects
 * the thread that created it.
 */
#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace
{
// Counting is per thread: JUCE's timer thread may allocate at any moment without that being
// the audio path's doing.
thread_local bool countingAllocations = false;
thread_local int allocations = 0;

// The count rises before the memory is requested, so a failed allocation still counts.
void* allocate (std::size_t size, std::size_t alignment = 0)
{
    if (countingAllocations)
        ++allocations;

    // aligned_alloc needs a size that is a multiple of the alignment, so the size is rounded up:
    // 100 bytes at 64 becomes 128. Alignments up to max_align_t are already met by malloc. A zero
    // size is raised to 1 so that each call yields its own pointer.
    void* memory = alignment > alignof (std::max_align_t) ? std::aligned_alloc (alignment, (size + alignment - 1) / alignment * alignment)
                                                          : std::malloc (size == 0 ? 1 : size);

    if (memory == nullptr)
        throw std::bad_alloc();

    return memory;
}

// Used by the nothrow forms: failure becomes nullptr instead of an exception.
void* allocateOrNull (std::size_t size, std::size_t alignment = 0) noexcept
{
    try
    {
        return allocate (size, alignment);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

} // namespace

// Every form of the global operators is replaced, so that whatever is allocated through one
// is freed through its match.
void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocate (size, static_cast<std::size_t> (alignment)); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocate (size, static_cast<std::size_t> (alignment)); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateOrNull (size, static_cast<std::size_t> (alignment)); }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateOrNull (size, static_cast<std::size_t> (alignment)); }
// free releases memory from malloc and from aligned_alloc alike, so each delete form ignores the
// size and alignment it is given.
void operator delete (void* memory) noexcept { std::free (memory); }
void operator delete[] (void* memory) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete (void* memory, std::align_val_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept { std::free (memory); }
void operator delete (void* memory, const std::nothrow_t&) noexcept { std::free (memory); }
void operator delete[] (void* memory, const std::nothrow_t&) noexcept { std::free (memory); }
void operator delete (void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free (memory); }

namespace wrapper_test
{
AllocationCounter::AllocationCounter()
{
    // The count is cleared when counting starts, so only allocations inside this scope are seen.
    allocations = 0;
    countingAllocations = true;
}

AllocationCounter::~AllocationCounter()
{
    countingAllocations = false;
}

int AllocationCounter::count() const
{
    return allocations;
}
} // namespace wrapper_test
