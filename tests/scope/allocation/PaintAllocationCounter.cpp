#include "PaintAllocationCounter.h"

#include <cstddef>

namespace
{
thread_local bool counting = false;
thread_local int allocationCount = 0;
thread_local int pictureCount = 0;

void note (std::size_t size, bool zeroed = false) noexcept
{
    if (!counting)
        return;

    ++allocationCount;

    if (zeroed && size >= PaintAllocationCounter::pictureSize)
        ++pictureCount;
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

// Every allocation comes through the C functions: JUCE's pictures and heap blocks call them
// directly and the standard library's operator new calls malloc. glibc's own entry points do
// the work.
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
