/*
 * Serves the host's params extension: the C entry points forward to one ParamsExtension, which
 * answers info, value and text queries from its ParameterTable and applies incoming value events.
 * Editor changes go the other way: listener callbacks push them into a lock-free queue and ask for
 * a flush, and the next flush or process drains the queue into the host's output events. An event
 * the host refuses is held and sent first next time; after a queue overflow, every current value
 * is sent.
 */
#include "plugin/clap/ParamsExtension.h"

#include "plugin/clap/BoundedCopy.h"
#include "plugin/clap/CallGuard.h"
#include "plugin/clap/ClapPlugin.h"

#include <cmath>
#include <optional>

namespace qclap
{
namespace
{
ParamsExtension& paramsOf (const clap_plugin_t* plugin)
{
    return ClapPlugin::from (plugin).getParams();
}

uint32_t CLAP_ABI count (const clap_plugin_t* plugin)
{
    return paramsOf (plugin).getTable().size();
}

bool CLAP_ABI getInfo (const clap_plugin_t* plugin, uint32_t index, clap_param_info_t* info)
{
    return info != nullptr && guarded (false, [&]
                                       { return paramsOf (plugin).getInfo (index, *info); });
}

bool CLAP_ABI getValue (const clap_plugin_t* plugin, clap_id id, double* value)
{
    return value != nullptr && paramsOf (plugin).getValue (id, *value);
}

bool CLAP_ABI valueToText (const clap_plugin_t* plugin, clap_id id, double value, char* display, uint32_t size)
{
    return guarded (false, [&]
                    { return paramsOf (plugin).valueToText (id, value, display, size); });
}

bool CLAP_ABI textToValue (const clap_plugin_t* plugin, clap_id id, const char* display, double* value)
{
    return display != nullptr && value != nullptr
           && guarded (false, [&]
                       { return paramsOf (plugin).textToValue (id, display, *value); });
}

void CLAP_ABI flush (const clap_plugin_t* plugin, const clap_input_events_t* in, const clap_output_events_t* out)
{
    paramsOf (plugin).flush (in, out);
}

const clap_plugin_params_t vtable{ count, getInfo, getValue, valueToText, textToValue, flush };

/** The number a text starts with, scaled by 1000 when its unit carries the prefix k (as in
    "kHz"). Nothing when the text has no number or no such prefix. */
std::optional<double> readKiloPrefixedNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    // Example: for "2.5 kHz" the k is at 4, the part before it holds a digit and the unit "Hz"
    // starts with a letter, giving 2500; a k at 0, or no k at all (-1), gives nothing.
    const auto numberEnd = trimmed.indexOfAnyOf ("kK");

    if (numberEnd <= 0 || !trimmed.substring (0, numberEnd).containsAnyOf ("0123456789"))
        return {};

    const auto unit = trimmed.substring (numberEnd + 1);

    if (unit.isEmpty() || !juce::CharacterFunctions::isLetter (unit[0]))
        return {};

    return trimmed.substring (0, numberEnd).trim().getDoubleValue() * 1000.0;
}
} // namespace

ParamsExtension::ParamsExtension (juce::AudioProcessor& processor, const HostContext& hostToUse)
    : host (hostToUse)
    , table (processor)
{
}

const clap_plugin_params_t* ParamsExtension::getVtable() noexcept
{
    return &vtable;
}

bool ParamsExtension::getInfo (uint32_t index, clap_param_info_t& info)
{
    auto* entry = table.at (index);

    if (entry == nullptr)
        return false;

    info = {};
    info.id = entry->id;
    info.flags = 0;

    if (entry->stepped)
        info.flags |= CLAP_PARAM_IS_STEPPED;

    if (entry->parameter->isAutomatable())
        info.flags |= CLAP_PARAM_IS_AUTOMATABLE;

    // resolve accepts this address back only while it points at an entry with the same id.
    info.cookie = entry;
    copyBounded (info.name, sizeof (info.name), entry->parameter->getName (CLAP_NAME_SIZE - 1).toRawUTF8());
    copyBounded (info.module, sizeof (info.module), "");
    info.min_value = entry->minValue;
    info.max_value = entry->maxValue;
    info.default_value = entry->defaultValue;
    return true;
}

bool ParamsExtension::getValue (clap_id id, double& value) noexcept
{
    auto* entry = table.find (id);

    if (entry == nullptr)
        return false;

    value = entry->getPlainValue();
    return true;
}

bool ParamsExtension::valueToText (clap_id id, double value, char* display, uint32_t size)
{
    auto* entry = table.find (id);

    if (entry == nullptr || display == nullptr || size == 0)
        return false;

    // size - 1 leaves room for the terminator; size 0 was refused above, so the limit is never
    // negative.
    const auto text = entry->parameter->getText (entry->toNormalisedForText (value), static_cast<int> (size) - 1);
    copyBounded (display, size, text.toRawUTF8());
    return true;
}

bool ParamsExtension::textToValue (clap_id id, const char* display, double& value)
{
    auto* entry = table.find (id);

    if (entry == nullptr)
        return false;

    const auto text = juce::String::fromUTF8 (display).trim();

    if (entry->stepped)
    {
        // A choice is given by its own text.
        for (auto step = entry->minValue; step <= entry->maxValue; step += 1.0)
        {
            if (entry->parameter->getText (entry->toNormalisedForText (step), 0).equalsIgnoreCase (text))
            {
                value = step;
                return true;
            }
        }

        return false;
    }

    if (!text.containsAnyOf ("0123456789"))
        return false;

    value = parseText (*entry, text);
    return true;
}

double ParamsExtension::parseText (const ParameterEntry& entry, const juce::String& text) const
{
    const auto ownReading = entry.toPlain (entry.parameter->getValueForText (text));
    const auto showsAs = [&entry] (double plain)
    { return entry.parameter->getText (entry.toNormalisedForText (plain), 0).trim(); };

    // Example: where 1000 reads back as 999.9999, the parameter may read "1 kHz" as 999.9999,
    // which shows as "1000 Hz"; the kHz reading, 1000, shows as "1 kHz" again and is used instead.
    if (showsAs (ownReading).equalsIgnoreCase (text))
        return ownReading;

    // The parameter's own reading passes through the normalised range and can land a hair off
    // the value a kHz text names, which then shows differently: a text the parameter itself
    // shows must read back as exactly the value it shows.
    if (const auto scaled = readKiloPrefixedNumber (text))
    {
        const auto scaledValue = juce::jlimit (entry.minValue, entry.maxValue, *scaled);

        if (showsAs (scaledValue).equalsIgnoreCase (text))
            return scaledValue;
    }

    return ownReading;
}

void ParamsExtension::flush (const clap_input_events_t* in, const clap_output_events_t* out) noexcept
{
    // Each host function pointer is checked before use, and null events in the list are skipped.
    if (in != nullptr && in->size != nullptr && in->get != nullptr)
    {
        const auto numEvents = in->size (in);

        for (uint32_t i = 0; i < numEvents; ++i)
            if (const auto* event = in->get (in, i))
                applyHostEvent (*event);
    }

    // Editor events go out even with no input list, so a flush alone also drains the queue.
    sendEditorEvents (out);
}

bool ParamsExtension::applyHostEvent (const clap_event_header_t& event) noexcept
{
    // Anything but a core-space value event big enough for the full struct is left to the caller,
    // and false says so.
    if (event.space_id != CLAP_CORE_EVENT_SPACE_ID || event.type != CLAP_EVENT_PARAM_VALUE
        || event.size < sizeof (clap_event_param_value_t))
        return false;

    const auto& change = reinterpret_cast<const clap_event_param_value_t&> (event);
    auto* entry = table.resolve (change.cookie, change.param_id);

    // An unknown id or a NaN or infinite value is dropped, yet still reported as a value event.
    if (entry == nullptr || !std::isfinite (change.value))
        return true;

    // The flag brackets the call, whose listeners run synchronously, so editorValueChanged and
    // editorGestureChanged see it and do not queue the host's own change back to it.
    entry->applyingHostValue.store (true, std::memory_order_relaxed);
    entry->parameter->setValueNotifyingHost (entry->toNormalised (change.value));
    entry->applyingHostValue.store (false, std::memory_order_relaxed);
    return true;
}

bool ParamsExtension::isApplyingHostValue (int parameterIndex) noexcept
{
    auto* entry = table.at (static_cast<uint32_t> (parameterIndex));
    // An index outside the table also counts as applying, so such changes are never queued.
    return entry == nullptr || entry->applyingHostValue.load (std::memory_order_relaxed);
}

void ParamsExtension::editorValueChanged (int parameterIndex, float normalisedValue) noexcept
{
    if (!isApplyingHostValue (parameterIndex))
        queueEditorEvent ({ EditorParameterEvent::Kind::value, parameterIndex, normalisedValue });
}

void ParamsExtension::editorGestureChanged (int parameterIndex, bool starting) noexcept
{
    const auto kind = starting ? EditorParameterEvent::Kind::gestureBegin : EditorParameterEvent::Kind::gestureEnd;

    if (!isApplyingHostValue (parameterIndex))
        queueEditorEvent ({ kind, parameterIndex, 0.0f });
}

void ParamsExtension::queueEditorEvent (const EditorParameterEvent& event) noexcept
{
    if (ignoringProcessorChanges.load())
        return;

    // A full queue drops the event but records the overflow; sendEditorEvents then sends every
    // current value.
    if (!editorEvents.push (event))
        queueOverflowed.store (true);

    requestFlush();
}

void ParamsExtension::requestFlush() noexcept
{
    // request_flush may not be called from the audio thread; there, the running process sends
    // the events. Where the thread cannot be told, the request goes through on_main_thread.
    const bool onMainThread = host.hasThreadCheck() ? host.isMainThread()
                                                    : juce::MessageManager::existsAndIsCurrentThread();

    if (onMainThread)
    {
        flushWanted.store (true);
        requestFlushIfWanted();
    }
    else if (!host.isAudioThread())
    {
        flushWanted.store (true);
        host.requestCallback();
    }
}

void ParamsExtension::requestFlushIfWanted() noexcept
{
    // exchange clears the flag as it reads it, so several queued changes lead to a single request.
    if (!flushWanted.exchange (false))
        return;

    // Without the host's request_flush, a process call is asked for instead, and process also
    // sends the queue.
    if (host.params != nullptr && host.params->request_flush != nullptr)
        host.params->request_flush (host.get());
    else
        host.requestProcess();
}

void ParamsExtension::sendEditorEvents (const clap_output_events_t* out) noexcept
{
    if (out == nullptr || out->try_push == nullptr)
        return;

    // A held-back event goes first to keep the order oldest first; while the host still refuses
    // it, nothing newer is sent.
    if (hasUnsentEvent)
    {
        if (!send (out, unsentEvent))
            return;

        hasUnsentEvent = false;
    }

    EditorParameterEvent event;

    while (editorEvents.pop (event))
    {
        if (!send (out, event))
        {
            // A popped event cannot return to the queue, so it waits here for the next call.
            unsentEvent = event;
            hasUnsentEvent = true;
            return;
        }
    }

    // An overflow is handled only once every queued event has gone out; the full resend then
    // covers what was dropped.
    if (queueOverflowed.exchange (false))
        resendAllValues (out);
}

void ParamsExtension::resendAllValues (const clap_output_events_t* out) noexcept
{
    for (uint32_t i = 0; i < table.size(); ++i)
        send (out, { EditorParameterEvent::Kind::value, static_cast<int32_t> (i), table.at (i)->parameter->getValue() });
}

bool ParamsExtension::send (const clap_output_events_t* out, const EditorParameterEvent& event) noexcept
{
    auto* entry = table.at (static_cast<uint32_t> (event.parameterIndex));

    // An event for an index outside the table counts as sent, so it never blocks the ones behind
    // it.
    if (entry == nullptr)
        return true;

    if (event.kind == EditorParameterEvent::Kind::value)
    {
        clap_event_param_value_t value{};
        value.header = { sizeof (value), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
        value.param_id = entry->id;
        value.cookie = entry;
        // -1 in note id, port, channel and key makes the value apply to the whole parameter, not
        // to one note.
        value.note_id = -1;
        value.port_index = -1;
        value.channel = -1;
        value.key = -1;
        value.value = entry->toPlain (event.normalisedValue);
        return out->try_push (out, &value.header);
    }

    clap_event_param_gesture_t gesture{};
    const auto type = event.kind == EditorParameterEvent::Kind::gestureBegin ? CLAP_EVENT_PARAM_GESTURE_BEGIN
                                                                             : CLAP_EVENT_PARAM_GESTURE_END;
    gesture.header = { sizeof (gesture), 0, CLAP_CORE_EVENT_SPACE_ID, static_cast<uint16_t> (type), 0 };
    gesture.param_id = entry->id;
    return out->try_push (out, &gesture.header);
}
} // namespace qclap
