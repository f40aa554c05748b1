#include "PaintAllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local bool counting = false;
thread_local int allocationCount = 0;
thread_local int pictureCount = 0;

void note (std::size_t size, bool zeroed = false) noexcept
{
    if (! counting)
        return;

    ++allocationCount;

    if (zeroed && size >= PaintAllocationCounter::pictureSize)
        ++pictureCount;
}

void* allocate (std::size_t size, std::size_t alignment = 0)
{
    note (size);
    const auto wanted = size == 0 ? 1 : size;
    void* memory = alignment > alignof (std::max_align_t) ? std::aligned_alloc (alignment, (wanted + alignment - 1) / alignment * alignment)
                                                          : std::malloc (wanted);

    if (memory == nullptr)
        throw std::bad_alloc();

    return memory;
}
} // namespace

PaintAllocationCounter::PaintAllocationCounter()
{
    allocationCount = 0;
    pictureCount = 0;
    counting = true;
}

PaintAllocationCounter::~PaintAllocationCounter()
{
    counting = false;
}

int PaintAllocationCounter::allocations() const
{
    return allocationCount;
}

int PaintAllocationCounter::clearedPictures() const
{
    return pictureCount;
}

// operator new goes through malloc below, which counts it; only the aligned form is counted here.
void* operator new (std::size_t size)
{
    void* memory = std::malloc (size == 0 ? 1 : size);

    if (memory == nullptr)
        throw std::bad_alloc();

    return memory;
}
void* operator new[] (std::size_t size)
{
    return operator new (size);
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocate (size, (std::size_t) alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocate (size, (std::size_t) alignment);
}
void operator delete (void* memory) noexcept
{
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

// JUCE's pictures and heap blocks call the C allocation functions directly; glibc's own entry
// points do the work.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);

    void* malloc (std::size_t size)
    {
        note (size);
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        note (count * size, true);
        return __libc_calloc (count, size);
    }

    void* realloc (void* memory, std::size_t size)
    {
        note (size);
        return __libc_realloc (memory, size);
    }
}
