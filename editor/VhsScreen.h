#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class QuorpSidechainProcessor;

/** The one-bar scope under the header strip. */
class VhsScreen : public juce::Component,
                  public juce::SettableTooltipClient,
                  public juce::Timer
{
public:
    explicit VhsScreen (QuorpSidechainProcessor& processor);
    ~VhsScreen() override;

    /** Re-reads the bar shift and the split view from the "UI" tree and repaints. */
    void reloadUiState();

    void timerCallback() override;

private:
    QuorpSidechainProcessor& processorRef;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VhsScreen)
};
