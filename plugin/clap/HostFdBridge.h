#pragma once

#include "plugin/clap/HostContext.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <atomic>
#include <vector>

namespace qclap
{
/** Hands JUCE's file descriptors (its message queue, the X11 connection) to a host's
    posix-fd-support, so that the host's main loop wakes JUCE as soon as there is work.

    One per loaded module: JUCE's run loop is shared by every instance of the plug-in, and a
    descriptor is registered with one host only, that of the oldest instance whose host offers
    the extension; when that instance goes, the next one takes over. Main thread only, except
    for JUCE's change notification, which may come from any thread. */
class HostFdBridge final : private juce::LinuxEventLoopInternal::Listener
{
public:
    static HostFdBridge& getInstance();

    void attach (const HostContext& host);
    void detach (const HostContext& host);

    void dispatch (int fd);
    void syncIfChanged();

private:
    void fdCallbacksChanged() override;
    void sync();
    void unregisterAll();
    const HostContext* anchor() const noexcept;

    std::vector<const HostContext*> attached;
    std::vector<int> registeredFds;
    const HostContext* registeredWith = nullptr;
    std::atomic<bool> changed{ false };
};
} // namespace qclap
