#pragma once

#include "plugin/clap/BlockRenderer.h"
#include "plugin/clap/GuiExtension.h"
#include "plugin/clap/HostContext.h"
#include "plugin/clap/MessagePump.h"
#include "plugin/clap/ParamsExtension.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <clap/plugin.h>

#include <atomic>
#include <memory>

namespace qclap
{
/** One CLAP plug-in instance: owns the processor that createPluginFilter makes and drives it
    as CLAP prescribes. The lifecycle calls, the extensions and the deferred host
    notifications meet here; each extension lives in its own file.

    Threads: init, destroy, activate, deactivate, the GUI, the state and on_main_thread run on
    the host's main thread, which is JUCE's message thread; process, start/stop_processing and
    reset on the audio thread. */
class ClapPlugin final : private juce::AudioProcessorListener
{
public:
    ClapPlugin (const clap_host_t* host, const clap_plugin_descriptor_t* descriptor);
    ~ClapPlugin() override;

    static ClapPlugin& from (const clap_plugin_t* plugin) noexcept;
    const clap_plugin_t* getClapPlugin() const noexcept { return &clapPlugin; }

    bool init();
    bool activate (double sampleRate, uint32_t maxFrames);
    void deactivate();
    bool startProcessing() noexcept;
    void stopProcessing() noexcept;
    void reset() noexcept;
    clap_process_status process (const clap_process_t& process) noexcept;
    const void* getExtension (const char* id) const noexcept;
    void onMainThread();

    /** For calls that CLAP marks [main-thread]: false when the host's thread check says this
        is another thread (the call is then refused); else makes sure JUCE's message thread
        is this one. */
    bool enterMainThreadCall() const;

    /** [main-thread] Restores a state block; the host hears of the new values and latency. */
    void restoreState (const juce::MemoryBlock& block);

    juce::AudioProcessor& getProcessor() noexcept { return *processor; }
    ParamsExtension& getParams() noexcept { return *params; }
    GuiExtension& getGui() noexcept { return *gui; }
    MessagePump* getMessagePump() noexcept { return messagePump.get(); }
    const HostContext& getHost() const noexcept { return host; }
    bool isActive() const noexcept { return active.load(); }

private:
    enum Notification : uint32_t
    {
        latencyChanged = 1u << 0,
        parameterValuesChanged = 1u << 1,
        parameterInfoChanged = 1u << 2,
        stateChanged = 1u << 3,
    };

    void notifyHostLater (uint32_t notifications) noexcept;
    void notifyHost (uint32_t notifications);
    void reportLatencyChange();

    // juce::AudioProcessorListener: called on whichever thread made the change.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;

    clap_plugin_t clapPlugin{};
    HostContext host;

    // Declared in order of construction in init; destroyed in reverse.
    std::unique_ptr<MessagePump> messagePump;
    std::unique_ptr<juce::AudioProcessor> processor;
    std::unique_ptr<ParamsExtension> params;
    std::unique_ptr<BlockRenderer> renderer;
    std::unique_ptr<GuiExtension> gui;

    std::atomic<bool> active{ false }; // written on the main thread, read by process
    bool activating = false;           // main thread
    std::atomic<bool> processing{ false };
    std::atomic<int> latencyKnownToHost{ -1 };
    std::atomic<uint32_t> pendingNotifications{ 0 };
};
} // namespace qclap
