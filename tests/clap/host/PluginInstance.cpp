/*
 * Loads the built CLAP library once per test process, initialises its entry, and wraps one plugin
 * instance for tests. LoadedModule::get lazily opens the library, calls clap_entry's init, and
 * keeps the factory. Each PluginInstance creates the factory's first plugin, runs init, fetches
 * its extension pointers and owns an AudioThread for audio-thread calls. The active and processing
 * flags enforce the lifecycle order: activate, then process (start_processing before the first
 * block), then deactivate (stop_processing on the audio thread first), then destroy. The parameter
 * and state helpers wrap extension calls with gtest expectations, so a failed call records a test
 * failure and returns a sentinel or an empty value.
 */
#include "PluginInstance.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdexcept>

#ifndef QS_CLAP_PLUGIN_PATH
    #error "QS_CLAP_PLUGIN_PATH must name the built plug-in"
#endif

namespace clap_test
{
LoadedModule& LoadedModule::get()
{
    // Function-local static: it is built on first use, with initialisation guarded by the
    // language. If the constructor throws, the object stays unbuilt and the next call tries again.
    static LoadedModule module;
    return module;
}

LoadedModule::LoadedModule()
    : modulePath (QS_CLAP_PLUGIN_PATH)
{
    // RTLD_NOW resolves every symbol at load, so an unresolved symbol fails here; RTLD_LOCAL keeps
    // the library's symbols out of the global namespace.
    handle = ::dlopen (modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
        throw std::runtime_error (std::string ("dlopen failed: ") + ::dlerror());

    clapEntry = static_cast<const clap_plugin_entry_t*> (::dlsym (handle, "clap_entry"));

    // The || short-circuits, so init is never called through a null entry. Init runs once, with
    // the library's own path.
    if (clapEntry == nullptr || !clapEntry->init (modulePath.c_str()))
        throw std::runtime_error ("clap_entry missing or its init failed");

    pluginFactory = static_cast<const clap_plugin_factory_t*> (clapEntry->get_factory (CLAP_PLUGIN_FACTORY_ID));
}

void LoadedModule::close()
{
    // deinit is skipped when the entry is already cleared, so repeated calls to close do not
    // deinit twice.
    if (clapEntry != nullptr)
        clapEntry->deinit();

    clapEntry = nullptr;
    // After close, factory() returns null.
    pluginFactory = nullptr;

    // Left loaded: unloading JUCE's statics at exit races with nothing useful to test.
}

template <typename Extension>
const Extension* PluginInstance::extension (const char* id) const
{
    // Returns null when the plugin does not offer the extension id.
    return static_cast<const Extension*> (plugin->get_extension (plugin, id));
}

PluginInstance::PluginInstance (TestHost& hostToUse)
    : testHost (hostToUse)
{
    const auto* factory = LoadedModule::get().factory();
    // Index 0: the instance is always the factory's first descriptor.
    const auto* descriptor = factory->get_plugin_descriptor (factory, 0);
    plugin = factory->create_plugin (factory, testHost.get(), descriptor->id);

    if (plugin == nullptr)
        return;

    testHost.setPlugin (plugin);
    initialised = plugin->init (plugin);

    if (!initialised)
        return;

    params = extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
    state = extension<clap_plugin_state_t> (CLAP_EXT_STATE);
    latency = extension<clap_plugin_latency_t> (CLAP_EXT_LATENCY);
    audioPorts = extension<clap_plugin_audio_ports_t> (CLAP_EXT_AUDIO_PORTS);
    notePorts = extension<clap_plugin_note_ports_t> (CLAP_EXT_NOTE_PORTS);
    gui = extension<clap_plugin_gui_t> (CLAP_EXT_GUI);
    // The audio thread exists only for a successfully initialised instance.
    audioThread = std::make_unique<AudioThread> (testHost);
}

PluginInstance::~PluginInstance()
{
    if (plugin == nullptr)
        return;

    // CLAP requires a plugin to be deactivated before destroy; deactivate is a no-op when the
    // plugin was never activated.
    deactivate();
    plugin->destroy (plugin);
    testHost.setPlugin (nullptr);
}

bool PluginInstance::activate (double sampleRate, uint32_t maxFrames)
{
    // Minimum frame count 1 and maximum maxFrames; the result also decides whether deactivate
    // later has work to do.
    active = plugin->activate (plugin, sampleRate, 1, maxFrames);
    return active;
}

void PluginInstance::deactivate()
{
    if (!active)
        return;

    if (processing)
        audioThread->run ([this]
                          { plugin->stop_processing (plugin); });

    processing = false;
    plugin->deactivate (plugin);
    active = false;
}

clap_process_status PluginInstance::process (AudioBlock& block, EventList& events, OutputEvents& out,
                                             const clap_event_transport_t* transport)
{
    clap_process_status status = CLAP_PROCESS_ERROR;
    // steadyTime stamps the block and grows by its frame count afterwards, so 512-frame blocks get
    // 0, 512, 1024, and so on.
    auto processData = block.makeProcess (events.get(), out.get(), transport, steadyTime);

    audioThread->run ([&]
                      {
                          if (! processing)
                              processing = plugin->start_processing (plugin);

                          status = plugin->process (plugin, &processData); });

    steadyTime += block.frames();
    return status;
}

std::vector<clap_param_info_t> PluginInstance::parameters() const
{
    std::vector<clap_param_info_t> infos;
    // The returned vector can be shorter than count when get_info fails for some index.
    const auto count = params->count (plugin);

    for (uint32_t i = 0; i < count; ++i)
    {
        clap_param_info_t info{};

        if (params->get_info (plugin, i, &info))
            infos.push_back (info);
    }

    return infos;
}

clap_param_info_t PluginInstance::parameterNamed (const std::string& name) const
{
    for (const auto& info : parameters())
        if (name == info.name)
            return info;

    // ADD_FAILURE is non-fatal: the test goes on with a zeroed info whose id is 0.
    ADD_FAILURE() << "no parameter named " << name;
    return {};
}

double PluginInstance::value (clap_id id) const
{
    // The sentinel is returned as-is if get_value fails or never writes.
    double result = -1.0e9;
    EXPECT_TRUE (params->get_value (plugin, id, &result));
    return result;
}

std::string PluginInstance::text (clap_id id, double plainValue) const
{
    // The zeroed buffer makes the result empty if the plugin writes nothing.
    char display[CLAP_NAME_SIZE]{};
    EXPECT_TRUE (params->value_to_text (plugin, id, plainValue, display, sizeof (display)));
    return display;
}

void PluginInstance::setValues (const std::vector<std::pair<std::string, double>>& namedValues)
{
    EventList events;

    for (const auto& [name, plainValue] : namedValues)
        events.paramValue (0, parameterNamed (name).id, plainValue);

    OutputEvents out;

    // While active, flush goes through the audio thread; while inactive, it runs directly on the
    // calling thread.
    if (active)
        audioThread->run ([&]
                          { params->flush (plugin, events.get(), out.get()); });
    else
        params->flush (plugin, events.get(), out.get());
}

std::optional<std::vector<uint8_t>> PluginInstance::saveState (size_t maxChunk) const
{
    ChunkedOutputStream stream (maxChunk);

    // Returns nullopt when save fails, even if some bytes were already written.
    if (!state->save (plugin, stream.get()))
        return std::nullopt;

    return stream.bytes;
}

bool PluginInstance::loadState (const std::vector<uint8_t>& bytes, size_t maxChunk) const
{
    ChunkedInputStream stream (bytes, maxChunk);
    return state->load (plugin, stream.get());
}
} // namespace clap_test
