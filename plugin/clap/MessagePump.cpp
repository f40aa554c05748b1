#include "plugin/clap/MessagePump.h"

#include "plugin/clap/HostFdBridge.h"

namespace juce
{
// JUCE's Linux message loop step (juce_linux_Messaging.cpp): handles whatever its file
// descriptors have ready and returns whether there was anything.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace qclap
{
namespace
{
// A host may run its event loop from inside a call that JUCE's loop made (a resize request
// from the editor, say); JUCE's loop step must not be entered again from there.
bool dispatching = false;
constexpr int maximumStepsPerDrain = 256;
} // namespace

MessagePump::MessagePump (const HostContext& hostToUse)
    : host (hostToUse)
{
    adoptCallingThread();
    HostFdBridge::getInstance().attach (host);

    if (host.timerSupport == nullptr || !host.timerSupport->register_timer (host.get(), timerPeriodMs, &timerId))
    {
        timerId = CLAP_INVALID_ID;
        ticker = std::make_unique<CallbackTicker> (host, static_cast<int> (timerPeriodMs));
    }
}

MessagePump::~MessagePump()
{
    ticker.reset();

    if (timerId != CLAP_INVALID_ID)
        host.timerSupport->unregister_timer (host.get(), timerId);

    HostFdBridge::getInstance().detach (host);
}

void MessagePump::adoptCallingThread()
{
    auto* messageManager = juce::MessageManager::getInstance();

    if (!messageManager->isThisTheMessageThread())
        messageManager->setCurrentThreadAsMessageThread();
}

void MessagePump::dispatchPendingMessages()
{
    if (dispatching)
        return;

    const juce::ScopedValueSetter<bool> guard (dispatching, true);
    adoptCallingThread();

    for (int step = 0; step < maximumStepsPerDrain; ++step)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            break;
}

void MessagePump::onTimer (clap_id id)
{
    if (id != timerId)
        return;

    HostFdBridge::getInstance().syncIfChanged();
    dispatchPendingMessages();
}

void MessagePump::onFd (int fd)
{
    if (dispatching)
        return;

    const juce::ScopedValueSetter<bool> guard (dispatching, true);
    adoptCallingThread();
    HostFdBridge::getInstance().dispatch (fd);
}

void MessagePump::onMainThread()
{
    HostFdBridge::getInstance().syncIfChanged();

    if (ticker != nullptr)
        dispatchPendingMessages();
}
} // namespace qclap
