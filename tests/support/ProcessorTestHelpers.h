#pragma once

#include "processor/QuorpSidechainProcessor.h"

// Sets a parameter to a plain value as a host would, through its normalised value.
inline void setPlainValue (QuorpSidechainProcessor& processor, const juce::String& id, float plainValue)
{
    auto* parameter = processor.apvts.getParameter (id);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}
