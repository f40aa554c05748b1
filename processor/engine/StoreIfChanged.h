#pragma once

#include <atomic>
#include <cstring>

/** Stores a value into an atomic that only the calling thread writes, sequentially
    consistent, unless the atomic holds that very value already (bit for bit). Storing it
    again would show the readers nothing new and cost a full barrier in every block.
*/
template <typename T>
void storeIfChanged (std::atomic<T>& target, T value) noexcept
{
    const T current = target.load (std::memory_order_relaxed);

    if (std::memcmp (&current, &value, sizeof (T)) != 0)
        target.store (value);
}
