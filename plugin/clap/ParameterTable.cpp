/*
 * Builds, once from a processor, a table of its parameters in host order with each one's CLAP id,
 * range, default and cached casts, and finds entries by position, by id through a sorted id list,
 * or by cookie. Entries live in an array allocated once and never resized, so their addresses stay
 * valid as cookies. Each entry converts between the stored normalised value and the host's plain
 * value, searching a few float steps where the range's two conversions do not round-trip.
 */
#include "plugin/clap/ParameterTable.h"

#include "plugin/clap/ParameterIdHash.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qclap
{
double ParameterEntry::toPlain (float normalised) const noexcept
{
    // Without a range, normalised and plain are the same number, as minValue and maxValue stay 0
    // and 1.
    return ranged != nullptr ? static_cast<double> (ranged->convertFrom0to1 (normalised))
                             : static_cast<double> (normalised);
}

float ParameterEntry::toNormalised (double plain) const noexcept
{
    const auto target = static_cast<float> (juce::jlimit (minValue, maxValue, plain));

    if (ranged == nullptr)
        return target;

    const auto first = ranged->convertTo0to1 (target);
    const auto errorOf = [this, target] (float normalised)
    { return std::abs (ranged->convertFrom0to1 (normalised) - target); };

    auto best = first;
    auto bestError = errorOf (first);

    // Tries up to searchSteps float steps each way from the direct conversion, keeping whichever
    // reads back nearest the target; a zero error ends the search.
    for (const auto towards : { 0.0f, 1.0f })
    {
        auto candidate = first;

        for (int step = 0; step < searchSteps && bestError > 0.0f; ++step)
        {
            candidate = std::nextafter (candidate, towards);

            if (const auto error = errorOf (candidate); error < bestError)
            {
                best = candidate;
                bestError = error;
            }
        }
    }

    return best;
}

float ParameterEntry::toNormalisedForText (double plain) const noexcept
{
    const auto target = static_cast<float> (juce::jlimit (minValue, maxValue, plain));

    if (ranged == nullptr)
        return target;

    // The conversion to plain units rises with the normalised value: step up until at or
    // above the target, then down while still at or above it.
    auto normalised = ranged->convertTo0to1 (target);

    // Example: if 1000 converts to a normalised value that reads back as 999.9999, this nudges it
    // up until it reads 1000 or more, within searchSteps steps and never past 1.
    for (int step = 0; step < searchSteps && normalised < 1.0f && ranged->convertFrom0to1 (normalised) < target; ++step)
        normalised = std::nextafter (normalised, 1.0f);

    // Then it steps down while the next lower value still reads at or above the target, ending on
    // the lowest such value.
    for (int step = 0; step < searchSteps && normalised > 0.0f; ++step)
    {
        const auto lower = std::nextafter (normalised, 0.0f);

        if (ranged->convertFrom0to1 (lower) < target)
            break;

        normalised = lower;
    }

    return normalised;
}

double ParameterEntry::getPlainValue() const noexcept
{
    // A float parameter gives its own plain value; the others convert their stored normalised
    // value.
    return floatParameter != nullptr ? static_cast<double> (floatParameter->get()) : toPlain (parameter->getValue());
}

ParameterTable::ParameterTable (juce::AudioProcessor& processor)
{
    const auto& parameters = processor.getParameters();
    count = static_cast<uint32_t> (parameters.size());
    // A fixed array, so entry addresses given out as cookies never move.
    entries = std::make_unique<ParameterEntry[]> (count);
    sortedIds.reserve (count);

    for (uint32_t i = 0; i < count; ++i)
    {
        fill (entries[i], *parameters[static_cast<int> (i)], static_cast<int> (i));
        sortedIds.emplace_back (entries[i].id, i);
    }

    // Pairs sort by id, then by position, so equal ids end up adjacent for hasUniqueIds.
    std::sort (sortedIds.begin(), sortedIds.end());
}

juce::String ParameterTable::idTextOf (juce::AudioProcessorParameter& parameter)
{
    if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (&parameter))
        return withId->getParameterID();

    // A parameter without an ID text can only be told apart by its position.
    return "index" + juce::String (parameter.getParameterIndex());
}

void ParameterTable::fill (ParameterEntry& entry, juce::AudioProcessorParameter& parameter, int index)
{
    entry.id = parameterIdHash (idTextOf (parameter).toStdString());
    entry.index = index;
    entry.parameter = &parameter;
    entry.ranged = dynamic_cast<juce::RangedAudioParameter*> (&parameter);
    entry.floatParameter = dynamic_cast<juce::AudioParameterFloat*> (&parameter);
    entry.stepped = parameter.isDiscrete() || parameter.isBoolean();

    if (entry.ranged != nullptr)
    {
        const auto& range = entry.ranged->getNormalisableRange();
        entry.minValue = range.start;
        entry.maxValue = range.end;
    }

    entry.defaultValue = entry.toPlain (parameter.getDefaultValue());

    // A float parameter holds its default in plain units while it is untouched, exactly as
    // given (1000, not the 999.9999 that the normalised default converts back to).
    if (entry.floatParameter != nullptr && parameter.getValue() == parameter.getDefaultValue())
        entry.defaultValue = entry.floatParameter->get();
}

ParameterEntry* ParameterTable::at (uint32_t index) noexcept
{
    return index < count ? &entries[index] : nullptr;
}

ParameterEntry* ParameterTable::find (clap_id id) noexcept
{
    // Pairing the id with position 0 puts lower_bound on the first pair with that id; among
    // duplicates, that is the lowest position.
    const auto found = std::lower_bound (sortedIds.begin(), sortedIds.end(), std::make_pair (id, uint32_t{ 0 }));

    if (found == sortedIds.end() || found->first != id)
        return nullptr;

    return &entries[found->second];
}

ParameterEntry* ParameterTable::resolve (void* cookie, clap_id id) noexcept
{
    // Compared as addresses: a stale or foreign cookie must not be dereferenced.
    const auto address = reinterpret_cast<std::uintptr_t> (cookie);
    const auto first = reinterpret_cast<std::uintptr_t> (entries.get());
    const auto end = reinterpret_cast<std::uintptr_t> (entries.get() + count);

    // Only an address inside the array and on an entry boundary is read, and its id must match;
    // anything else falls back to the id search.
    if (address >= first && address < end && (address - first) % sizeof (ParameterEntry) == 0)
    {
        auto* candidate = static_cast<ParameterEntry*> (cookie);

        if (candidate->id == id)
            return candidate;
    }

    return find (id);
}

bool ParameterTable::hasUniqueIds() const noexcept
{
    return std::adjacent_find (sortedIds.begin(), sortedIds.end(), [] (const auto& a, const auto& b)
                               { return a.first == b.first; })
           == sortedIds.end();
}
} // namespace qclap
