#pragma once

#include "plugin/clap/EditorParameterQueue.h"
#include "plugin/clap/HostContext.h"
#include "plugin/clap/ParameterTable.h"

#include <clap/events.h>
#include <clap/ext/params.h>

#include <atomic>

namespace qclap
{
/** The params extension: the processor's parameters for the host, host parameter events
    applied to the processor, and the editor's changes sent to the host.

    Threads: a host value is applied on the thread that delivers it (the audio thread inside
    process, or flush); the parameter's listeners (the processor's parameter tree, an open
    editor's attachments) therefore fire on that thread, as with JUCE's own wrappers. The
    editor's changes arrive on the message thread, go through a fixed-capacity lock-free
    queue and are sent as gesture-begin, value and gesture-end events by the next process or
    flush. */
class ParamsExtension
{
public:
    ParamsExtension (juce::AudioProcessor& processor, const HostContext& host);

    static const clap_plugin_params_t* getVtable() noexcept;

    ParameterTable& getTable() noexcept { return table; }

    // [main-thread] parts of the extension.
    bool getInfo (uint32_t index, clap_param_info_t& info);
    bool getValue (clap_id id, double& value) noexcept;
    bool valueToText (clap_id id, double value, char* display, uint32_t size);
    bool textToValue (clap_id id, const char* display, double& value);

    /** [audio-thread while active, else main-thread] */
    void flush (const clap_input_events_t* in, const clap_output_events_t* out) noexcept;

    /** Applies one host event if it is a parameter value event. Returns whether it was one. */
    bool applyHostEvent (const clap_event_header_t& event) noexcept;

    /** Sends the editor's queued changes to the host, oldest first. */
    void sendEditorEvents (const clap_output_events_t* out) noexcept;

    // Called by the processor's listener on whichever thread the change is made.
    void editorValueChanged (int parameterIndex, float normalisedValue) noexcept;
    void editorGestureChanged (int parameterIndex, bool starting) noexcept;

    /** While set, changes made by the processor itself (a state restore) are not sent. */
    void setIgnoringProcessorChanges (bool shouldIgnore) noexcept { ignoringProcessorChanges = shouldIgnore; }

    /** [main-thread] Asks the host for a flush when the editor's changes were queued off the
        main thread. */
    void requestFlushIfWanted() noexcept;

private:
    void queueEditorEvent (const EditorParameterEvent& event) noexcept;
    void requestFlush() noexcept;
    bool send (const clap_output_events_t* out, const EditorParameterEvent& event) noexcept;
    void resendAllValues (const clap_output_events_t* out) noexcept;
    bool isApplyingHostValue (int parameterIndex) noexcept;
    double parseText (const ParameterEntry& entry, const juce::String& text) const;

    const HostContext& host;
    ParameterTable table;
    EditorParameterQueue editorEvents;

    // Owned by whichever thread sends (process or flush, never at the same time).
    EditorParameterEvent unsentEvent;
    bool hasUnsentEvent = false;

    std::atomic<bool> queueOverflowed{ false };
    std::atomic<bool> flushWanted{ false };
    std::atomic<bool> ignoringProcessorChanges{ false };
};
} // namespace qclap
