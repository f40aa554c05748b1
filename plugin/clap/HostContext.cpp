/*
 * Looks up the host's extensions and wraps its optional callbacks, so callers need not test for
 * null host function pointers. Until queryExtensions runs, the extension fields stay null. The
 * thread checks then report the main thread and never the audio thread.
 */
#include "plugin/clap/HostContext.h"

namespace qclap
{
template <typename Extension>
const Extension* HostContext::lookUp (const char* id) const noexcept
{
    // A null host, or one without get_extension, yields null for every extension.
    if (host == nullptr || host->get_extension == nullptr)
        return nullptr;

    // The untyped result is cast to the struct that the id names.
    return static_cast<const Extension*> (host->get_extension (host, id));
}

void HostContext::queryExtensions() noexcept
{
    threadCheck = lookUp<clap_host_thread_check_t> (CLAP_EXT_THREAD_CHECK);
    params = lookUp<clap_host_params_t> (CLAP_EXT_PARAMS);
    latency = lookUp<clap_host_latency_t> (CLAP_EXT_LATENCY);
    state = lookUp<clap_host_state_t> (CLAP_EXT_STATE);
    gui = lookUp<clap_host_gui_t> (CLAP_EXT_GUI);
    timerSupport = lookUp<clap_host_timer_support_t> (CLAP_EXT_TIMER_SUPPORT);
    fdSupport = lookUp<clap_host_posix_fd_support_t> (CLAP_EXT_POSIX_FD_SUPPORT);
    audioPorts = lookUp<clap_host_audio_ports_t> (CLAP_EXT_AUDIO_PORTS);

    // An extension with a missing function is treated as absent.
    if (threadCheck != nullptr && (threadCheck->is_main_thread == nullptr || threadCheck->is_audio_thread == nullptr))
        threadCheck = nullptr;

    if (timerSupport != nullptr && (timerSupport->register_timer == nullptr || timerSupport->unregister_timer == nullptr))
        timerSupport = nullptr;

    if (fdSupport != nullptr && (fdSupport->register_fd == nullptr || fdSupport->unregister_fd == nullptr))
        fdSupport = nullptr;
}

bool HostContext::isMainThread() const noexcept
{
    // With no thread check, every caller counts as the main thread, so main-thread gates always
    // pass.
    return threadCheck == nullptr || threadCheck->is_main_thread (host);
}

bool HostContext::isAudioThread() const noexcept
{
    // With no thread check, no caller counts as the audio thread.
    return threadCheck != nullptr && threadCheck->is_audio_thread (host);
}

void HostContext::requestCallback() const noexcept
{
    // The request is skipped when the host lacks the function.
    if (host != nullptr && host->request_callback != nullptr)
        host->request_callback (host);
}

void HostContext::requestRestart() const noexcept
{
    if (host != nullptr && host->request_restart != nullptr)
        host->request_restart (host);
}

void HostContext::requestProcess() const noexcept
{
    if (host != nullptr && host->request_process != nullptr)
        host->request_process (host);
}
} // namespace qclap
