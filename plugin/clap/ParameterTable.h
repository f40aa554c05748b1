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
    juce::RangedAudioParameter* ranged = nullptr;        // null for a parameter without a range
    juce::AudioParameterFloat* floatParameter = nullptr; // set when it is one
    bool stepped = false;
    double minValue = 0.0;
    double maxValue = 1.0;
    double defaultValue = 0.0;

    static constexpr int searchSteps = 8;

    /** Set by the thread applying a host value while the parameter's listeners run, so that
        the change is not sent back to the host as if the editor had made it. */
    std::atomic<bool> applyingHostValue{ false };

    double toPlain (float normalised) const noexcept;
    /** The normalised value whose plain value is nearest to this one (within the range): a
        skewed range's two conversions do not invert each other to the last bit. */
    float toNormalised (double plain) const noexcept;
    /** The normalised value for showing a plain value as text: the one that gives back this
        plain value, else the next above it. A text rule decides on thresholds such as
        1000 Hz, and 1000 Hz read back as 999.9999 Hz would show as "1000 Hz", not "1.00 kHz". */
    float toNormalisedForText (double plain) const noexcept;
    /** The current plain value, as the parameter holds it. */
    double getPlainValue() const noexcept;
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
