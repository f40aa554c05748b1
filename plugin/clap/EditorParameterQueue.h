#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace qclap
{
/** A parameter change made inside the plug-in (its editor), on its way to the host. */
struct EditorParameterEvent
{
    enum class Kind : uint8_t
    {
        gestureBegin,
        value,
        gestureEnd
    };

    Kind kind = Kind::value;
    int32_t parameterIndex = 0;
    float normalisedValue = 0.0f;
};

/** Bounded lock-free queue of fixed capacity (a power of two): any thread may push, one
    thread at a time pops. Each cell carries a sequence number that tells producers and the
    consumer whose turn it is, so neither side ever waits on the other or allocates. */
class EditorParameterQueue
{
public:
    static constexpr std::size_t capacity = 2048;

    EditorParameterQueue() noexcept
    {
        for (std::size_t i = 0; i < capacity; ++i)
            cells[i].sequence.store (i, std::memory_order_relaxed);
    }

    /** False when the queue is full; the event is then dropped. */
    bool push (const EditorParameterEvent& event) noexcept
    {
        auto position = enqueuePosition.load (std::memory_order_relaxed);

        for (;;)
        {
            auto& cell = cells[position & mask];
            const auto sequence = cell.sequence.load (std::memory_order_acquire);
            const auto lag = static_cast<std::ptrdiff_t> (sequence) - static_cast<std::ptrdiff_t> (position);

            if (lag == 0)
            {
                if (enqueuePosition.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
                {
                    cell.event = event;
                    cell.sequence.store (position + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (lag < 0)
            {
                return false;
            }
            else
            {
                position = enqueuePosition.load (std::memory_order_relaxed);
            }
        }
    }

    /** False when the queue is empty. Single consumer. */
    bool pop (EditorParameterEvent& event) noexcept
    {
        const auto position = dequeuePosition.load (std::memory_order_relaxed);
        auto& cell = cells[position & mask];
        const auto sequence = cell.sequence.load (std::memory_order_acquire);

        if (sequence != position + 1)
            return false;

        event = cell.event;
        cell.sequence.store (position + capacity, std::memory_order_release);
        dequeuePosition.store (position + 1, std::memory_order_relaxed);
        return true;
    }

private:
    static_assert ((capacity & (capacity - 1)) == 0, "capacity must be a power of two");
    static constexpr std::size_t mask = capacity - 1;

    struct Cell
    {
        std::atomic<std::size_t> sequence{ 0 };
        EditorParameterEvent event;
    };

    std::array<Cell, capacity> cells;
    alignas (64) std::atomic<std::size_t> enqueuePosition{ 0 };
    alignas (64) std::atomic<std::size_t> dequeuePosition{ 0 };
};
} // namespace qclap
