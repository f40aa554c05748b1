#pragma once

#include "plugin/clap/PosixFdSupport.h"

#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/ext/thread-check.h>
#include <clap/ext/timer-support.h>
#include <clap/host.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace clap_test
{
/** A CLAP host for tests: the thread that makes it is the main thread; it runs a main loop
    (timers, file descriptors, main-thread callbacks) on demand and records what the plug-in
    asks of it. Process calls go to a separate audio thread (see AudioThread). */
class TestHost
{
public:
    struct Options
    {
        bool threadCheck = true;
        bool timerSupport = true;
        bool fdSupport = true;
    };

    explicit TestHost (Options options);
    TestHost()
        : TestHost (Options{})
    {
    }

    const clap_host_t* get() const noexcept { return &host; }
    void setPlugin (const clap_plugin_t* pluginToServe) noexcept { plugin = pluginToServe; }

    /** Runs the main loop on the calling thread for the given time. */
    void runMainLoop (std::chrono::milliseconds duration);
    /** Runs the main loop until done() or the time is up; returns done(). */
    bool runMainLoopUntil (const std::function<bool()>& done, std::chrono::milliseconds timeout);

    void setAudioThread (std::thread::id id) noexcept { audioThread.store (id); }

    std::atomic<int> restartRequests{ 0 };
    std::atomic<int> processRequests{ 0 };
    std::atomic<int> callbackRequests{ 0 };
    std::atomic<int> flushRequests{ 0 };
    std::atomic<int> offThreadCalls{ 0 }; // [main-thread] host calls made from another thread
    int latencyChangedCalls = 0;
    int parameterRescans = 0;
    uint32_t parameterRescanFlags = 0;
    int dirtyMarks = 0;
    std::vector<std::pair<uint32_t, uint32_t>> resizeRequests;
    bool acceptResizeRequests = true;

    size_t timerCount() const { return timers.size(); }
    std::vector<int> registeredFds() const;

private:
    struct Timer
    {
        clap_id id;
        std::chrono::milliseconds period;
        std::chrono::steady_clock::time_point due;
    };

    static TestHost& of (const clap_host_t* host) { return *static_cast<TestHost*> (host->host_data); }
    static const void* CLAP_ABI getExtension (const clap_host_t* host, const char* id);
    void checkMainThread();
    void runTimersDue();
    void pollFds (int timeoutMs);

    Options options;
    clap_host_t host{};
    const clap_plugin_t* plugin = nullptr;
    std::thread::id mainThread;
    std::atomic<std::thread::id> audioThread;
    std::atomic<bool> callbackPending{ false };
    std::vector<Timer> timers;
    clap_id nextTimerId = 1;
    std::vector<std::pair<int, clap_posix_fd_flags_t>> fds;

    clap_host_thread_check_t threadCheckExtension{};
    clap_host_timer_support_t timerExtension{};
    clap_host_posix_fd_support_t fdExtension{};
    clap_host_params_t paramsExtension{};
    clap_host_latency_t latencyExtension{};
    clap_host_state_t stateExtension{};
    clap_host_gui_t guiExtension{};
};

/** A thread that runs the plug-in's process calls, one at a time, as a host's audio thread. */
class AudioThread
{
public:
    explicit AudioThread (TestHost& host);
    ~AudioThread();

    /** Runs the call on the audio thread and waits for it. */
    void run (const std::function<void()>& call);

private:
    void loop();

    std::mutex mutex;
    std::condition_variable wake;
    const std::function<void()>* pending = nullptr;
    bool done = false;
    bool stopping = false;
    std::thread thread;
};
} // namespace clap_test
