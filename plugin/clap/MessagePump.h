#pragma once

#include "plugin/clap/CallbackTicker.h"
#include "plugin/clap/HostContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace qclap
{
/** Runs JUCE's message loop on the host's main thread for one plug-in instance. The host's
    main thread becomes JUCE's message thread; the queue is drained on a host timer of about
    50 Hz, and JUCE's file descriptors are handed to the host's posix-fd-support so that
    messages are handled at once. A host without timer support gets main-thread callbacks
    requested by a CallbackTicker instead. Main thread only. */
class MessagePump
{
public:
    explicit MessagePump (const HostContext& host);
    ~MessagePump();

    void onTimer (clap_id timerId);
    void onFd (int fd);
    void onMainThread();

    /** Makes the calling thread (the host's main thread) JUCE's message thread. */
    static void adoptCallingThread();

    static constexpr uint32_t timerPeriodMs = 20;

private:
    static void dispatchPendingMessages();

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const HostContext& host;
    clap_id timerId = CLAP_INVALID_ID;
    std::unique_ptr<CallbackTicker> ticker;
};
} // namespace qclap
