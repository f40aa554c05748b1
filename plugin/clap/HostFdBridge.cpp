/*
 * Keeps a host's posix-fd registrations in step with the descriptors JUCE's Linux event loop
 * watches. Instances attach their HostContext in order. sync anchors on the first attached host
 * that has fd support: it removes every registration held with a previous host, unregisters
 * descriptors JUCE dropped, registers new ones and records those the host accepted. Host fd events
 * come back through dispatch. Changes JUCE reports off the main thread wait for syncIfChanged.
 */
#include "plugin/clap/HostFdBridge.h"

#include <algorithm>

namespace qclap
{
namespace
{
// Error is watched as well as read, so an error condition on a descriptor also reaches JUCE's
// callback.
constexpr clap_posix_fd_flags_t watchedEvents = CLAP_POSIX_FD_READ | CLAP_POSIX_FD_ERROR;
}

HostFdBridge& HostFdBridge::getInstance()
{
    static HostFdBridge bridge;
    return bridge;
}

void HostFdBridge::attach (const HostContext& host)
{
    // JUCE is listened to only while an instance is attached: the first attach registers the
    // listener and the last detach removes it.
    if (attached.empty())
        juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this);

    attached.push_back (&host);
    sync();
}

void HostFdBridge::detach (const HostContext& host)
{
    const auto found = std::find (attached.begin(), attached.end(), &host);

    if (found == attached.end())
        return;

    // The registrations belong to the departing host, so they are removed while it is still
    // attached. sync then moves them to the next anchor.
    if (registeredWith == &host)
        unregisterAll();

    attached.erase (found);

    if (attached.empty())
        juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);
    else
        sync();
}

const HostContext* HostFdBridge::anchor() const noexcept
{
    const auto found = std::find_if (attached.begin(), attached.end(), [] (const HostContext* host)
                                     { return host->fdSupport != nullptr; });
    return found != attached.end() ? *found : nullptr;
}

void HostFdBridge::dispatch (int fd)
{
    // Descriptors this bridge has not registered are ignored.
    if (std::find (registeredFds.begin(), registeredFds.end(), fd) != registeredFds.end())
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
}

void HostFdBridge::syncIfChanged()
{
    // exchange reads and clears the flag in one step.
    if (changed.exchange (false))
        sync();
}

void HostFdBridge::fdCallbacksChanged()
{
    // The host may only be called on its main thread; elsewhere the next timer tick or
    // main-thread callback picks the change up.
    if (juce::MessageManager::existsAndIsCurrentThread())
        sync();
    else
        changed.store (true);
}

void HostFdBridge::unregisterAll()
{
    // Only descriptors recorded as registered are handed back to the host.
    if (registeredWith != nullptr)
        for (const auto fd : registeredFds)
            registeredWith->fdSupport->unregister_fd (registeredWith->get(), fd);

    registeredFds.clear();
    registeredWith = nullptr;
}

void HostFdBridge::sync()
{
    // The flag is cleared first, so a change reported during this pass sets it again.
    changed.store (false);
    const auto* host = anchor();

    // A new anchor, or none at all, means every old registration goes first.
    if (host != registeredWith)
        unregisterAll();

    if (host == nullptr)
        return;

    auto wanted = juce::LinuxEventLoopInternal::getRegisteredFds();
    // Sorting lets each old descriptor be looked up with binary_search.
    std::sort (wanted.begin(), wanted.end());

    for (const auto fd : registeredFds)
        if (!std::binary_search (wanted.begin(), wanted.end(), fd))
            host->fdSupport->unregister_fd (host->get(), fd);

    std::vector<int> nowRegistered;

    for (const auto fd : wanted)
    {
        const bool known = std::find (registeredFds.begin(), registeredFds.end(), fd) != registeredFds.end();

        // A descriptor that is already registered is kept without a second call. A new one is kept
        // only if the host accepts it, so a refused one is tried again on the next sync.
        if (known || host->fdSupport->register_fd (host->get(), fd, watchedEvents))
            nowRegistered.push_back (fd);
    }

    registeredFds = std::move (nowRegistered);
    registeredWith = host;
}
} // namespace qclap
