/*
 * A thread started in the constructor asks the host for a main-thread callback every periodMs
 * milliseconds; the destructor sets stopping under the mutex, wakes the thread and joins it.
 */
#include "plugin/clap/CallbackTicker.h"

#include <chrono>

namespace qclap
{
CallbackTicker::CallbackTicker (const HostContext& hostToUse, int period)
    : host (hostToUse)
    , periodMs (period)
    , thread ([this]
              { run(); })
{
}

CallbackTicker::~CallbackTicker()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        stopping = true;
    }

    wake.notify_all();
    thread.join();
}

void CallbackTicker::run()
{
    std::unique_lock<std::mutex> lock (mutex);

    // wait_for returns true only once stopping is set, so each timeout requests one more callback.
    while (!wake.wait_for (lock, std::chrono::milliseconds (periodMs), [this]
                           { return stopping; }))
        host.requestCallback();
}
} // namespace qclap
