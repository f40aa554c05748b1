#pragma once

#include "tests/support/BadBlockProgramme.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** The bad-block programme in the hosted plug-in's buffer layout: the main pair and the
    sidechain pair (both sidechain channels alike).
*/
juce::AudioBuffer<float> programmeBuffer (const juce::AudioPluginInstance& plugin, const BadBlockProgramme& programme);

/** One output channel of a processed buffer, as the programme's tests read it. */
std::vector<float> channelOf (const juce::AudioBuffer<float>& buffer, int channel);
