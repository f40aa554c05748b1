#include "plugin/clap/ParameterTable.h"

#include "plugin/clap/ParameterIdHash.h"

#include <algorithm>
#include <cstdint>

namespace qclap
{
double ParameterEntry::toPlain (float normalised) const noexcept
{
    return ranged != nullptr ? static_cast<double> (ranged->convertFrom0to1 (normalised))
                             : static_cast<double> (normalised);
}

float ParameterEntry::toNormalised (double plain) const noexcept
{
    const auto clamped = static_cast<float> (juce::jlimit (minValue, maxValue, plain));
    return ranged != nullptr ? ranged->convertTo0to1 (clamped) : clamped;
}

ParameterTable::ParameterTable (juce::AudioProcessor& processor)
{
    const auto& parameters = processor.getParameters();
    count = static_cast<uint32_t> (parameters.size());
    entries = std::make_unique<ParameterEntry[]> (count);
    sortedIds.reserve (count);

    for (uint32_t i = 0; i < count; ++i)
    {
        fill (entries[i], *parameters[static_cast<int> (i)], static_cast<int> (i));
        sortedIds.emplace_back (entries[i].id, i);
    }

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
    entry.stepped = parameter.isDiscrete() || parameter.isBoolean();

    if (entry.ranged != nullptr)
    {
        const auto& range = entry.ranged->getNormalisableRange();
        entry.minValue = range.start;
        entry.maxValue = range.end;
    }

    entry.defaultValue = entry.toPlain (parameter.getDefaultValue());
}

ParameterEntry* ParameterTable::at (uint32_t index) noexcept
{
    return index < count ? &entries[index] : nullptr;
}

ParameterEntry* ParameterTable::find (clap_id id) noexcept
{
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
