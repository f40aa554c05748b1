/*
 * Builds the host's CLAP tables of callbacks, each finding its TestHost through host_data, and
 * records in counters what the plug-in asks for. Calls the plug-in may only make on the main
 * thread go through checkMainThread, which counts violations rather than refusing them.
 * runMainLoopUntil acts as the host's main loop: it delivers requested callbacks, fires timers
 * that are due and polls registered descriptors, for about 2 ms per pass. AudioThread hands one
 * call at a time to a worker thread and blocks the caller until that call has finished.
 */
#include "TestHost.h"

#include <clap/plugin.h>

#include <algorithm>
#include <cstring>
#include <poll.h>

namespace clap_test
{
TestHost::TestHost (Options optionsToUse)
    : options (optionsToUse)
    , mainThread (std::this_thread::get_id())
{
    host.clap_version = CLAP_VERSION;
    // Every callback below recovers this object through of(), which reads host_data back.
    host.host_data = this;
    host.name = "Quorp CLAP test host";
    host.vendor = "Quorp Software Company";
    host.url = "";
    host.version = "1.0";
    host.get_extension = getExtension;
    host.request_restart = [] (const clap_host_t* h)
    { ++of (h).restartRequests; };
    host.request_process = [] (const clap_host_t* h)
    { ++of (h).processRequests; };
    host.request_callback = [] (const clap_host_t* h)
    {
        ++of (h).callbackRequests;
        // The flag is consumed by exchange in runMainLoopUntil, so several requests before one
        // pass lead to a single on_main_thread call.
        of (h).callbackPending = true;
    };

    threadCheckExtension.is_main_thread = [] (const clap_host_t* h)
    { return std::this_thread::get_id() == of (h).mainThread; };
    threadCheckExtension.is_audio_thread = [] (const clap_host_t* h)
    { return std::this_thread::get_id() == of (h).audioThread.load(); };

    timerExtension.register_timer = [] (const clap_host_t* h, uint32_t period, clap_id* id)
    {
        auto& self = of (h);
        self.checkMainThread();
        *id = self.nextTimerId++;
        // A period of 0 is treated as 1 ms, so a zero period does not make the timer fire on every
        // pass. The first firing is one period after registration.
        const std::chrono::milliseconds periodMs (std::max (period, 1u));
        self.timers.push_back ({ *id, periodMs, std::chrono::steady_clock::now() + periodMs });
        return true;
    };
    timerExtension.unregister_timer = [] (const clap_host_t* h, clap_id id)
    {
        auto& self = of (h);
        self.checkMainThread();
        const auto before = self.timers.size();
        std::erase_if (self.timers, [id] (const Timer& t)
                       { return t.id == id; });
        // Returns false when no timer has that id.
        return self.timers.size() != before;
    };

    fdExtension.register_fd = [] (const clap_host_t* h, int fd, clap_posix_fd_flags_t flags)
    {
        auto& self = of (h);
        self.checkMainThread();

        // A descriptor that is already registered is refused, and its flags stay unchanged.
        if (std::any_of (self.fds.begin(), self.fds.end(), [fd] (const auto& entry)
                         { return entry.first == fd; }))
            return false;

        self.fds.emplace_back (fd, flags);
        return true;
    };
    fdExtension.modify_fd = [] (const clap_host_t* h, int fd, clap_posix_fd_flags_t flags)
    {
        auto& self = of (h);
        self.checkMainThread();

        for (auto& entry : self.fds)
            if (entry.first == fd)
                entry.second = flags;

        // Reports success even when the descriptor was never registered.
        return true;
    };
    fdExtension.unregister_fd = [] (const clap_host_t* h, int fd)
    {
        auto& self = of (h);
        self.checkMainThread();
        const auto before = self.fds.size();
        std::erase_if (self.fds, [fd] (const auto& entry)
                       { return entry.first == fd; });
        return self.fds.size() != before;
    };

    paramsExtension.rescan = [] (const clap_host_t* h, clap_param_rescan_flags flags)
    {
        auto& self = of (h);
        self.checkMainThread();
        ++self.parameterRescans;
        // Flags from successive rescans are combined with OR, so tests can check that a flag was
        // requested at any point.
        self.parameterRescanFlags |= flags;
    };
    paramsExtension.clear = [] (const clap_host_t*, clap_id, clap_param_clear_flags) {};
    paramsExtension.request_flush = [] (const clap_host_t* h)
    { ++of (h).flushRequests; };

    latencyExtension.changed = [] (const clap_host_t* h)
    {
        auto& self = of (h);
        self.checkMainThread();
        ++self.latencyChangedCalls;
    };

    stateExtension.mark_dirty = [] (const clap_host_t* h)
    {
        auto& self = of (h);
        self.checkMainThread();
        ++self.dirtyMarks;
    };

    guiExtension.resize_hints_changed = [] (const clap_host_t*) {};
    guiExtension.request_resize = [] (const clap_host_t* h, uint32_t width, uint32_t height)
    {
        auto& self = of (h);
        self.resizeRequests.emplace_back (width, height);
        // The answer is whatever the test has set in acceptResizeRequests. Every request is
        // recorded either way.
        return self.acceptResizeRequests;
    };
    guiExtension.request_show = [] (const clap_host_t*)
    { return false; };
    guiExtension.request_hide = [] (const clap_host_t*)
    { return false; };
    guiExtension.closed = [] (const clap_host_t*, bool) {};
}

const void* CLAP_ABI TestHost::getExtension (const clap_host_t* h, const char* id)
{
    auto& self = of (h);
    const auto is = [id] (const char* name)
    { return std::strcmp (id, name) == 0; };

    // Thread-check, timer and fd support can be switched off through Options, so the plug-in sees
    // them as absent. Params, latency, state and GUI are always offered.
    if (is (CLAP_EXT_THREAD_CHECK))
        return self.options.threadCheck ? &self.threadCheckExtension : nullptr;
    if (is (CLAP_EXT_TIMER_SUPPORT))
        return self.options.timerSupport ? &self.timerExtension : nullptr;
    if (is (CLAP_EXT_POSIX_FD_SUPPORT))
        return self.options.fdSupport ? &self.fdExtension : nullptr;
    if (is (CLAP_EXT_PARAMS))
        return &self.paramsExtension;
    if (is (CLAP_EXT_LATENCY))
        return &self.latencyExtension;
    if (is (CLAP_EXT_STATE))
        return &self.stateExtension;
    if (is (CLAP_EXT_GUI))
        return &self.guiExtension;

    return nullptr;
}

void TestHost::checkMainThread()
{
    if (std::this_thread::get_id() != mainThread)
        ++offThreadCalls;
}

std::vector<int> TestHost::registeredFds() const
{
    std::vector<int> result;

    for (const auto& entry : fds)
        result.push_back (entry.first);

    return result;
}

void TestHost::runTimersDue()
{
    const auto* timerSupport = static_cast<const clap_plugin_timer_support_t*> (plugin->get_extension (plugin, CLAP_EXT_TIMER_SUPPORT));
    const auto now = std::chrono::steady_clock::now();

    // The plug-in may register or unregister timers from the callback: iterate over a copy.
    const auto snapshot = timers;

    for (const auto& timer : snapshot)
    {
        if (timer.due > now || timerSupport == nullptr)
            continue;

        for (auto& live : timers)
            if (live.id == timer.id)
                live.due = now + live.period;

        // The timer id comes from the snapshot, so a timer that an earlier callback in this pass
        // unregistered can still be called here.
        timerSupport->on_timer (plugin, timer.id);
    }
}

void TestHost::pollFds (int timeoutMs)
{
    if (fds.empty())
    {
        // With nothing to watch, this still waits the full timeout, so every main-loop pass takes
        // about the same time.
        std::this_thread::sleep_for (std::chrono::milliseconds (timeoutMs));
        return;
    }

    std::vector<pollfd> watched;

    for (const auto& [fd, flags] : fds)
        watched.push_back ({ fd, static_cast<short> ((flags & CLAP_POSIX_FD_READ) != 0 ? POLLIN : 0), 0 });

    // A timeout or a poll error delivers nothing.
    if (::poll (watched.data(), watched.size(), timeoutMs) <= 0)
        return;

    const auto* fdSupport = static_cast<const clap_plugin_posix_fd_support_t*> (plugin->get_extension (plugin, CLAP_EXT_POSIX_FD_SUPPORT));

    for (const auto& entry : watched)
    {
        if (entry.revents == 0 || fdSupport == nullptr)
            continue;

        clap_posix_fd_flags_t flags = 0;

        if ((entry.revents & POLLIN) != 0)
            flags |= CLAP_POSIX_FD_READ;
        if ((entry.revents & (POLLERR | POLLHUP)) != 0)
            flags |= CLAP_POSIX_FD_ERROR;

        fdSupport->on_fd (plugin, entry.fd, flags);
    }
}

bool TestHost::runMainLoopUntil (const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;

    while (!done())
    {
        if (std::chrono::steady_clock::now() >= end)
            return done();

        if (plugin == nullptr)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
            continue;
        }

        if (callbackPending.exchange (false))
            plugin->on_main_thread (plugin);

        runTimersDue();
        pollFds (2);
    }

    return true;
}

void TestHost::runMainLoop (std::chrono::milliseconds duration)
{
    runMainLoopUntil ([]
                      { return false; },
                      duration);
}

// The thread starts in the member initialiser. This depends on thread being declared after mutex
// and the flags, so they exist before loop() runs.
AudioThread::AudioThread (TestHost& host)
    : thread ([this]
              { loop(); })
{
    // The id is stored only after the thread is running, so its very first call may not yet count
    // as the audio thread.
    host.setAudioThread (thread.get_id());
}

AudioThread::~AudioThread()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        stopping = true;
    }

    wake.notify_all();
    thread.join();
}

void AudioThread::run (const std::function<void()>& call)
{
    std::unique_lock<std::mutex> lock (mutex);
    // Storing a pointer to the caller's function is enough because this method does not return
    // until the call has finished.
    pending = &call;
    done = false;
    wake.notify_all();
    wake.wait (lock, [this]
               { return done; });
}

void AudioThread::loop()
{
    std::unique_lock<std::mutex> lock (mutex);

    for (;;)
    {
        wake.wait (lock, [this]
                   { return stopping || pending != nullptr; });

        // A pending call is still run even after stopping is set. The loop exits only when it is
        // stopping and nothing is pending.
        if (pending == nullptr)
            return;

        const auto* call = pending;
        // The mutex is released while the call runs, so the call does not block the destructor or
        // other threads that take this mutex.
        lock.unlock();
        (*call)();
        lock.lock();
        pending = nullptr;
        done = true;
        wake.notify_all();
    }
}
} // namespace clap_test
