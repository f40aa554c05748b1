#pragma once

namespace wrapper_test
{
/** Counts the global allocations made by the calling thread while a scope is open. */
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    int count() const;
};
} // namespace wrapper_test
