#pragma once

#include "HostEvents.h"
#include "TestHost.h"

#include <clap/entry.h>
#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/note-ports.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/plugin-factory.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace clap_test
{
/** The built .clap, opened with dlopen for the whole test run; its entry is initialised once. */
class LoadedModule
{
public:
    static LoadedModule& get();

    const clap_plugin_entry_t* entry() const noexcept { return clapEntry; }
    const clap_plugin_factory_t* factory() const noexcept { return pluginFactory; }
    const std::string& path() const noexcept { return modulePath; }
    void close();

private:
    LoadedModule();

    std::string modulePath;
    void* handle = nullptr;
    const clap_plugin_entry_t* clapEntry = nullptr;
    const clap_plugin_factory_t* pluginFactory = nullptr;
};

/** One plug-in instance made through the factory and initialised, with its extensions. */
class PluginInstance
{
public:
    explicit PluginInstance (TestHost& host);
    ~PluginInstance();

    bool isInitialised() const noexcept { return initialised; }
    const clap_plugin_t* get() const noexcept { return plugin; }
    TestHost& host() noexcept { return testHost; }

    const clap_plugin_params_t* params = nullptr;
    const clap_plugin_state_t* state = nullptr;
    const clap_plugin_latency_t* latency = nullptr;
    const clap_plugin_audio_ports_t* audioPorts = nullptr;
    const clap_plugin_note_ports_t* notePorts = nullptr;
    const clap_plugin_gui_t* gui = nullptr;

    bool activate (double sampleRate, uint32_t maxFrames);
    void deactivate();

    /** Runs one process call on the audio thread (start_processing on the first). */
    clap_process_status process (AudioBlock& block, EventList& events, OutputEvents& out,
                                 const clap_event_transport_t* transport = nullptr);

    std::vector<clap_param_info_t> parameters() const;
    clap_param_info_t parameterNamed (const std::string& name) const;
    double value (clap_id id) const;
    std::string text (clap_id id, double value) const;
    /** Sets parameters outside processing, through params.flush. */
    void setValues (const std::vector<std::pair<std::string, double>>& namedValues);

    std::optional<std::vector<uint8_t>> saveState (size_t maxChunk) const;
    bool loadState (const std::vector<uint8_t>& bytes, size_t maxChunk) const;

private:
    template <typename Extension>
    const Extension* extension (const char* id) const;

    TestHost& testHost;
    const clap_plugin_t* plugin = nullptr;
    bool initialised = false;
    bool active = false;
    bool processing = false;
    int64_t steadyTime = 0;
    std::unique_ptr<AudioThread> audioThread;
};

/** The note-on velocity that a host sends for MIDI velocity v. */
inline double velocityOf (int midiVelocity)
{
    return midiVelocity / 127.0;
}
} // namespace clap_test
