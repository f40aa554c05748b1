/*
 * Runs the wrapper tests with replaced global new and delete, which count the allocations made on
 * the calling thread while an AllocationCounter is alive. A JUCE GUI initialiser stays up for the
 * whole run. Every form of new goes through allocate, which counts, uses aligned_alloc for
 * over-aligned requests and malloc otherwise, and throws bad_alloc on failure; the nothrow forms
 * turn that throw into null. Every form of delete calls free, which releases memory from either
 * allocator. Only C++ operator new is counted, so direct malloc calls are not seen.
 */
#include "AllocationCounter.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <new>

namespace
{
// Counting is per thread: JUCE's timer thread may allocate at any moment without that being
// the audio path's doing.
thread_local bool countingAllocations = false;
thread_local int allocations = 0;

void* allocate (std::size_t size, std::size_t alignment = 0)
{
    if (countingAllocations)
        ++allocations;

    // aligned_alloc needs a size that is a multiple of the alignment, so it is rounded up: 100
    // bytes at 64 become 163 / 64 = 2 blocks, 128 bytes. malloc(0) may return null, which would
    // look like a failure, so at least one byte is asked for.
    void* memory = alignment > alignof (std::max_align_t) ? std::aligned_alloc (alignment, (size + alignment - 1) / alignment * alignment)
                                                          : std::malloc (size == 0 ? 1 : size);

    if (memory == nullptr)
        throw std::bad_alloc();

    return memory;
}

// The nothrow operators must not throw, so a failed allocation becomes null here.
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

// JUCE's message machinery lives for the whole run, as in a host with several instances.
class JuceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { initialiser.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};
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
    // The count is zeroed before counting starts, so it covers only this counter's lifetime.
    allocations = 0;
    countingAllocations = true;
}

AllocationCounter::~AllocationCounter()
{
    countingAllocations = false;
}

int AllocationCounter::count() const
{
    // Nothing resets the count on destruction, so reading it after the scope ends still gives that
    // scope's total.
    return allocations;
}
} // namespace wrapper_test

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new JuceEnvironment());
    // Google Test owns the environment passed to it, so it is created with new and never deleted
    // here.
    return RUN_ALL_TESTS();
}
