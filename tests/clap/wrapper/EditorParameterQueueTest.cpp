/*
 * Tests EditorParameterQueue, a fixed-capacity FIFO of editor events. Push refuses when the queue
 * is full, and pop returns false when it is empty. Several threads may push at once while one
 * thread pops, and each producer's events keep their order.
 */
#include "plugin/clap/EditorParameterQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace wrapper_test
{
TEST (EditorParameterQueue, KeepsOrderAndRefusesWhenFull)
{
    qclap::EditorParameterQueue queue;

    for (int i = 0; i < static_cast<int> (qclap::EditorParameterQueue::capacity); ++i)
        ASSERT_TRUE (queue.push ({ qclap::EditorParameterEvent::Kind::value, i, 0.0f }));

    // At capacity the next push fails instead of overwriting.
    EXPECT_FALSE (queue.push ({ qclap::EditorParameterEvent::Kind::value, -1, 0.0f }));

    qclap::EditorParameterEvent event;

    for (int i = 0; i < static_cast<int> (qclap::EditorParameterQueue::capacity); ++i)
    {
        ASSERT_TRUE (queue.pop (event));
        ASSERT_EQ (event.parameterIndex, i);
    }

    EXPECT_FALSE (queue.pop (event));
    // Once drained, the queue accepts pushes again.
    EXPECT_TRUE (queue.push ({ qclap::EditorParameterEvent::Kind::gestureEnd, 7, 0.0f }));
}

TEST (EditorParameterQueue, ProducersOnSeveralThreadsLoseNothingAndKeepTheirOrder)
{
    qclap::EditorParameterQueue queue;
    constexpr int producers = 4;
    constexpr int eventsEach = 20000;
    std::vector<std::thread> threads;

    for (int p = 0; p < producers; ++p)
        threads.emplace_back ([&queue, p]
                              {
                                  for (int i = 0; i < eventsEach; ++i)
                                      while (! queue.push ({ qclap::EditorParameterEvent::Kind::value, p, static_cast<float> (i) }))
                                          std::this_thread::yield(); });

    std::vector<int> next (producers, 0);
    int received = 0;
    qclap::EditorParameterEvent event;

    while (received < producers * eventsEach)
    {
        if (!queue.pop (event))
        {
            std::this_thread::yield();
            continue;
        }

        // Each producer puts its number in parameterIndex and a running count in normalisedValue.
        // next holds the count expected from each producer, so any loss, duplicate or reordering
        // fails here.
        ASSERT_EQ (static_cast<int> (event.normalisedValue), next[static_cast<size_t> (event.parameterIndex)]++);
        ++received;
    }

    for (auto& thread : threads)
        thread.join();

    // Once every event is received and the threads are joined, nothing is left.
    EXPECT_FALSE (queue.pop (event));
}
} // namespace wrapper_test
