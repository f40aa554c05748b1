#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Counts what a processor tells its host about itself while this object lives: the notices
    that say only that its non-parameter state changed (curves, the editor's saved settings),
    and every other notice. */
class HostNotifications : public juce::AudioProcessorListener
{
public:
    explicit HostNotifications (juce::AudioProcessor& processorToWatch)
        : processor (processorToWatch)
    {
        processor.addListener (this);
    }

    ~HostNotifications() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        const bool onlyStateChanged = details.nonParameterStateChanged && ! details.parameterInfoChanged
                                      && ! details.programChanged && ! details.latencyChanged;
        ++(onlyStateChanged ? stateChanges : otherChanges);
    }

    int stateChanges = 0;
    int otherChanges = 0;

private:
    juce::AudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE (HostNotifications)
};
