#include "processor/QuorpSidechainProcessor.h"

void QuorpSidechainProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    // Channels 14 to 16 carry the MIDI curve transfer; their notes never trigger.
    for (const auto metadata : midi)
    {
        if (metadata.numBytes > 3)
            continue;

        const auto message = metadata.getMessage();

        if (message.getChannel() >= 14 && message.isNoteOn())
            handleCurveTransferNote (message.getChannel(), message.getNoteNumber(), message.getVelocity());
    }

    // The main output shares the main input's channels, so audio passes through untouched.
    juce::ignoreUnused (buffer);
}
