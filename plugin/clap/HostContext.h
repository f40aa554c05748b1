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

namespace qclap
{
/** The host that created one plug-in instance and the host extensions it offers. The
    extensions are looked up once, in init (a plug-in may not call the host before that). */
class HostContext
{
public:
    explicit HostContext (const clap_host_t* hostToUse) noexcept
        : host (hostToUse)
    {
    }

    void queryExtensions() noexcept;

    const clap_host_t* get() const noexcept { return host; }

    /** What the host's thread check says; true when the host offers none. */
    bool isMainThread() const noexcept;
    /** What the host's thread check says; false when the host offers none. */
    bool isAudioThread() const noexcept;
    bool hasThreadCheck() const noexcept { return threadCheck != nullptr; }

    // Thread-safe requests of clap_host.
    void requestCallback() const noexcept;
    void requestRestart() const noexcept;
    void requestProcess() const noexcept;

    const clap_host_params_t* params = nullptr;
    const clap_host_latency_t* latency = nullptr;
    const clap_host_state_t* state = nullptr;
    const clap_host_gui_t* gui = nullptr;
    const clap_host_timer_support_t* timerSupport = nullptr;
    const clap_host_posix_fd_support_t* fdSupport = nullptr;
    const clap_host_audio_ports_t* audioPorts = nullptr;

private:
    template <typename Extension>
    const Extension* lookUp (const char* id) const noexcept;

    const clap_host_t* host = nullptr;
    const clap_host_thread_check_t* threadCheck = nullptr;
};
} // namespace qclap
