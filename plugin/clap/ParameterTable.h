#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <clap/id.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace qclap
{
/** One processor parameter as the host sees it. Its address is the CLAP cookie. */
struct ParameterEntry
{
    clap_id id = CLAP_INVALID_ID;
    int index = 0;
    juce::AudioProcessorParameter* parameter = nullptr;
    juce::RangedAudioParameter* ranged = nullptr; // null for a parameter without a range
    bool stepped = false;
    double minValue = 0.0;
    double maxValue = 1.0;
    double defaultValue = 0.0;

    /** Set by the thread applying a host value while the parameter's listeners run, so that
        the change is not sent back to the host as if the editor had made it. */
    std::atomic<bool> applyingHostValue{ false };

    double toPlain (float normalised) const noexcept;
    float toNormalised (double plain) const noexcept;
};

/** The processor's parameters in host order with their CLAP ids, built once in init. Look-ups
    never allocate or insert: the ids are kept in a sorted array and found by binary search. */
class ParameterTable
{
public:
    explicit ParameterTable (juce::AudioProcessor& processor);

    uint32_t size() const noexcept { return count; }
    ParameterEntry* at (uint32_t index) noexcept;
    ParameterEntry* find (clap_id id) noexcept;
    /** The entry a host event addresses: its cookie when that is one of ours, else its id. */
    ParameterEntry* resolve (void* cookie, clap_id id) noexcept;
    bool hasUniqueIds() const noexcept;

private:
    static juce::String idTextOf (juce::AudioProcessorParameter& parameter);
    void fill (ParameterEntry& entry, juce::AudioProcessorParameter& parameter, int index);

    uint32_t count = 0;
    std::unique_ptr<ParameterEntry[]> entries;
    std::vector<std::pair<clap_id, uint32_t>> sortedIds;
};
} // namespace qclap
