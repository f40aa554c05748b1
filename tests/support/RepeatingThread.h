#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

/** Runs a step over and over on a thread of its own until stopped, with a short pause after
    each (some of a real audio block's time), counting the steps: a host's audio thread for
    tests that mix threads.
*/
class RepeatingThread
{
public:
    explicit RepeatingThread (std::function<void()> stepToRepeat)
        : step (std::move (stepToRepeat))
        , thread ([this]
                  { run(); })
    {
    }

    ~RepeatingThread() { stop(); }

    void stop()
    {
        stopping = true;

        if (thread.joinable())
            thread.join();
    }

    /** Waits until at least the given number of steps more have run; false on a timeout. */
    bool waitForSteps (int count) const
    {
        const auto target = steps.load() + count;

        for (int attempt = 0; attempt < 2000 && steps.load() < target; ++attempt)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        return steps.load() >= target;
    }

    int stepsRun() const { return steps.load(); }

private:
    void run()
    {
        while (!stopping)
        {
            step();
            ++steps;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    std::function<void()> step;
    std::atomic<int> steps{ 0 };
    std::atomic<bool> stopping{ false };
    std::thread thread; // last: starts once everything it uses is there
};
