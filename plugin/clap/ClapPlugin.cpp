/*
 * A C function table, filled in by the constructor, forwards each CLAP call to the ClapPlugin that
 * plugin_data points at, and calls that may throw go through guarded, which turns an exception
 * into false or nothing. init builds the message pump, processor, parameters, renderer and GUI in
 * that order; activate prepares the processor and renderer; process renders a block and then hands
 * queued editor changes to the host. Processor changes reach the host at once when raised on the
 * main thread. Otherwise they are stored as bits in pendingNotifications, which onMainThread sends
 * after the host's callback.
 */
#include "plugin/clap/ClapPlugin.h"

#include "plugin/clap/AudioPortsExtension.h"
#include "plugin/clap/CallGuard.h"
#include "plugin/clap/LatencyExtension.h"
#include "plugin/clap/NotePortsExtension.h"
#include "plugin/clap/PosixFdSupportExtension.h"
#include "plugin/clap/StateExtension.h"
#include "plugin/clap/TimerSupportExtension.h"

#include <cstring>

// The one factory function of the shared code: every deliverable creates its processor here.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace qclap
{
namespace
{
bool CLAP_ABI init (const clap_plugin_t* plugin)
{
    // A throw inside init, such as a failed allocation, reaches the host as a failed init.
    return guarded (false, [plugin]
                    { return ClapPlugin::from (plugin).init(); });
}

void CLAP_ABI destroy (const clap_plugin_t* plugin)
{
    // The destructor undoes init in reverse order.
    delete &ClapPlugin::from (plugin);
}

bool CLAP_ABI activate (const clap_plugin_t* plugin, double sampleRate, uint32_t, uint32_t maxFrames)
{
    return guarded (false, [&]
                    { return ClapPlugin::from (plugin).activate (sampleRate, maxFrames); });
}

void CLAP_ABI deactivate (const clap_plugin_t* plugin)
{
    ClapPlugin::from (plugin).deactivate();
}

bool CLAP_ABI startProcessing (const clap_plugin_t* plugin)
{
    return ClapPlugin::from (plugin).startProcessing();
}

void CLAP_ABI stopProcessing (const clap_plugin_t* plugin)
{
    ClapPlugin::from (plugin).stopProcessing();
}

void CLAP_ABI reset (const clap_plugin_t* plugin)
{
    ClapPlugin::from (plugin).reset();
}

clap_process_status CLAP_ABI process (const clap_plugin_t* plugin, const clap_process_t* process)
{
    // A null process is reported as an error without touching the instance.
    return process != nullptr ? ClapPlugin::from (plugin).process (*process) : CLAP_PROCESS_ERROR;
}

const void* CLAP_ABI getExtension (const clap_plugin_t* plugin, const char* id)
{
    // A null id gets nullptr here, because getExtension compares ids with strcmp.
    return id != nullptr ? ClapPlugin::from (plugin).getExtension (id) : nullptr;
}

void CLAP_ABI onMainThread (const clap_plugin_t* plugin)
{
    guarded ([plugin]
             { ClapPlugin::from (plugin).onMainThread(); });
}
} // namespace

// plugin_data is the pointer from reads back, so every function in the table reaches this
// instance.
ClapPlugin::ClapPlugin (const clap_host_t* hostToUse, const clap_plugin_descriptor_t* descriptor)
    : host (hostToUse)
{
    clapPlugin.desc = descriptor;
    clapPlugin.plugin_data = this;
    clapPlugin.init = qclap::init;
    clapPlugin.destroy = qclap::destroy;
    clapPlugin.activate = qclap::activate;
    clapPlugin.deactivate = qclap::deactivate;
    clapPlugin.start_processing = qclap::startProcessing;
    clapPlugin.stop_processing = qclap::stopProcessing;
    clapPlugin.reset = qclap::reset;
    clapPlugin.process = qclap::process;
    clapPlugin.get_extension = qclap::getExtension;
    clapPlugin.on_main_thread = qclap::onMainThread;
}

// The listener goes first, so the processor cannot call back during teardown, and the GUI goes
// while its processor still exists; releaseResources runs only when the host destroys an instance
// that is still active.
ClapPlugin::~ClapPlugin()
{
    if (processor != nullptr)
        processor->removeListener (this);

    gui.reset();

    if (active.exchange (false))
        processor->releaseResources();

    renderer.reset();
    params.reset();
    processor.reset();
    messagePump.reset();
}

ClapPlugin& ClapPlugin::from (const clap_plugin_t* plugin) noexcept
{
    return *static_cast<ClapPlugin*> (plugin->plugin_data);
}

bool ClapPlugin::init()
{
    host.queryExtensions();

    // A second init, or an init off the main thread, fails before anything is built.
    if (processor != nullptr || !enterMainThreadCall())
        return false;

    messagePump = std::make_unique<MessagePump> (host);
    processor.reset (createPluginFilter());

    if (processor == nullptr)
        return false;

    // The parameter table must exist before the listener is added, since the listener callbacks
    // forward to params.
    params = std::make_unique<ParamsExtension> (*processor, host);

    // Two parameters with one id would mix up the host's automation: refuse to run.
    if (!params->getTable().hasUniqueIds())
        return false;

    renderer = std::make_unique<BlockRenderer> (*processor);
    gui = std::make_unique<GuiExtension> (*processor, host);
    processor->addListener (this);
    return true;
}

bool ClapPlugin::enterMainThreadCall() const
{
    return host.isMainThread();
}

bool ClapPlugin::activate (double sampleRate, uint32_t maxFrames)
{
    // !(sampleRate > 0.0) also rejects NaN, because every comparison with NaN is false.
    if (processor == nullptr || active || !enterMainThreadCall() || !(sampleRate > 0.0) || maxFrames == 0)
        return false;

    // The frame count is capped at 2^24 so that it fits an int, e.g. a host maximum of 4294967295
    // becomes 16777216.
    const auto maximumBlock = static_cast<int> (std::min<uint32_t> (maxFrames, 1u << 24));
    {
        // While activating is set, audioProcessorChanged ignores changes that prepareToPlay
        // raises; the latency is read directly below instead.
        const juce::ScopedValueSetter<bool> preparing (activating, true);
        processor->setRateAndBufferSizeDetails (sampleRate, maximumBlock);
        processor->prepareToPlay (sampleRate, maximumBlock);
        renderer->prepare (sampleRate, static_cast<uint32_t> (maximumBlock));
    }

    // The host asks for the latency after activating; nothing else to tell it.
    pendingNotifications.fetch_and (~static_cast<uint32_t> (latencyChanged));
    // Recording the prepared latency means reportLatencyChange acts only on a value that differs
    // from this one.
    latencyKnownToHost = processor->getLatencySamples();
    active = true;
    return true;
}

void ClapPlugin::deactivate()
{
    if (!active.exchange (false))
        return;

    // Deactivating also ends processing, so startProcessing is needed again after the next
    // activate.
    processing = false;
    processor->releaseResources();
}

bool ClapPlugin::startProcessing() noexcept
{
    // Processing can start only on an active instance; otherwise the host gets false.
    processing = active.load();
    return processing;
}

void ClapPlugin::stopProcessing() noexcept
{
    processing = false;
}

void ClapPlugin::reset() noexcept
{
    // The processor is reset only while active, that is, only between prepareToPlay and
    // releaseResources.
    if (active)
        processor->reset();
}

clap_process_status ClapPlugin::process (const clap_process_t& processData) noexcept
{
    // An inactive instance renders nothing and reports an error.
    if (!active)
        return CLAP_PROCESS_ERROR;

    renderer->render (processData, *params);
    // Editor parameter changes are passed to the host's output events after the block has been
    // rendered.
    params->sendEditorEvents (processData.out_events);
    return CLAP_PROCESS_CONTINUE;
}

const void* ClapPlugin::getExtension (const char* id) const noexcept
{
    const auto is = [id] (const char* extension)
    { return std::strcmp (id, extension) == 0; };

    if (is (CLAP_EXT_AUDIO_PORTS))
        return getAudioPortsVtable();
    if (is (CLAP_EXT_NOTE_PORTS))
        return getNotePortsVtable();
    if (is (CLAP_EXT_PARAMS))
        return ParamsExtension::getVtable();
    if (is (CLAP_EXT_STATE))
        return getStateVtable();
    if (is (CLAP_EXT_LATENCY))
        return getLatencyVtable();
    // The GUI extension is offered only when the processor has an editor.
    if (is (CLAP_EXT_GUI))
        return processor != nullptr && processor->hasEditor() ? GuiExtension::getVtable() : nullptr;
    if (is (CLAP_EXT_TIMER_SUPPORT))
        return getTimerSupportVtable();
    if (is (CLAP_EXT_POSIX_FD_SUPPORT))
        return getPosixFdSupportVtable();

    return nullptr;
}

void ClapPlugin::onMainThread()
{
    if (processor == nullptr || !enterMainThreadCall())
        return;

    // exchange(0) takes every pending bit in one step, so a bit set by another thread meanwhile is
    // sent either now or on the next callback.
    messagePump->onMainThread();
    params->requestFlushIfWanted();
    notifyHost (pendingNotifications.exchange (0));
}

void ClapPlugin::restoreState (const juce::MemoryBlock& block)
{
    // The restore sets every parameter; those are not edits to send back to the host, which
    // instead rescans all values.
    params->setIgnoringProcessorChanges (true);
    processor->setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    params->setIgnoringProcessorChanges (false);
    // restoreState runs on the main thread, so the rescan is sent at once rather than deferred.
    notifyHost (parameterValuesChanged);
}

void ClapPlugin::notifyHostLater (uint32_t notifications) noexcept
{
    // fetch_or merges these bits with any not yet sent; the callback request makes onMainThread
    // deliver them.
    pendingNotifications.fetch_or (notifications);
    host.requestCallback();
}

void ClapPlugin::notifyHost (uint32_t notifications)
{
    if ((notifications & latencyChanged) != 0)
        reportLatencyChange();

    if ((notifications & (parameterValuesChanged | parameterInfoChanged)) != 0 && host.params != nullptr
        && host.params->rescan != nullptr)
    {
        // Example: values plus info changed gives VALUES | INFO | TEXT in a single rescan call.
        clap_param_rescan_flags flags = 0;

        if ((notifications & parameterValuesChanged) != 0)
            flags |= CLAP_PARAM_RESCAN_VALUES;

        if ((notifications & parameterInfoChanged) != 0)
            flags |= CLAP_PARAM_RESCAN_INFO | CLAP_PARAM_RESCAN_TEXT;

        host.params->rescan (host.get(), flags);
    }

    // The host is told the state is dirty only if it provides mark_dirty.
    if ((notifications & stateChanged) != 0 && host.state != nullptr && host.state->mark_dirty != nullptr)
        host.state->mark_dirty (host.get());
}

void ClapPlugin::reportLatencyChange()
{
    const auto latency = processor->getLatencySamples();

    // exchange stores the new latency and returns the old one, e.g. known 64 and now 128 goes on,
    // while 64 and 64 returns.
    if (latency == latencyKnownToHost.exchange (latency))
        return;

    // While active the latency may not change under the host: it restarts the plug-in and
    // reads the new value after activating it again.
    if (active)
        host.requestRestart();
    else if (host.latency != nullptr && host.latency->changed != nullptr)
        host.latency->changed (host.get());
}

void ClapPlugin::audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue)
{
    // Parameter edits made before params exists are dropped.
    if (params != nullptr)
        params->editorValueChanged (parameterIndex, newValue);
}

void ClapPlugin::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex)
{
    if (params != nullptr)
        params->editorGestureChanged (parameterIndex, true);
}

void ClapPlugin::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex)
{
    if (params != nullptr)
        params->editorGestureChanged (parameterIndex, false);
}

void ClapPlugin::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    // A program change is reported to the host as a rescan of values.
    const auto notifications = (details.latencyChanged ? latencyChanged : 0u)
                               | (details.parameterInfoChanged ? parameterInfoChanged : 0u)
                               | (details.programChanged ? parameterValuesChanged : 0u)
                               | (details.nonParameterStateChanged ? stateChanged : 0u);

    // Changes raised while activate runs are dropped, because activate itself reads the latency
    // afterwards.
    if (notifications == 0 || activating)
        return;

    // Called on the audio thread too (the processor reports a new latency from its block):
    // the host is then told from on_main_thread.
    if (juce::MessageManager::existsAndIsCurrentThread() && host.isMainThread() && !host.isAudioThread())
        notifyHost (notifications);
    else
        notifyHostLater (notifications);
}
} // namespace qclap
