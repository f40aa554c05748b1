#pragma once

#include "plugin/clap/HostContext.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace qclap
{
/** For hosts without timer support: a small thread that asks the host for a main-thread
    callback (clap_host.request_callback, which is thread-safe) at a steady rate, so that
    on_main_thread can run JUCE's message loop. */
class CallbackTicker
{
public:
    CallbackTicker (const HostContext& host, int periodMs);
    ~CallbackTicker();

private:
    void run();

    const HostContext& host;
    const int periodMs;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;
};
} // namespace qclap
