/*
 * Builds the processor's parameter layout. Every float parameter goes in as a
 * NaNRefusingFloatParameter, and every choice and OFF/ON toggle as a NaNRefusingChoiceParameter,
 * each with an ID that carries the shared parameter version. createLayout adds the main group,
 * then the per-band group, then the output group, and that call order is the order the parameters
 * are added in. One TextRules object builds the value-to-text attributes, and every add call
 * reuses it.
 */
#include "processor/ChoiceLists.h"
#include "processor/NaNRefusingParameters.h"
#include "processor/ParameterIds.h"
#include "processor/ParameterText.h"
#include "processor/QuorpSidechainProcessor.h"

#include <cmath>

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using Attributes = juce::AudioParameterFloatAttributes;
using Range = juce::NormalisableRange<float>;

// Every ID carries the same ParameterIds::parameterVersion, so changing that constant changes the
// version of all parameters at once.
juce::ParameterID makeId (const juce::String& id)
{
    return { id, ParameterIds::parameterVersion };
}

void addFloatParameter (Layout& layout, const juce::String& id, const juce::String& name,
                        Range range, float defaultValue, const Attributes& attributes)
{
    layout.add (std::make_unique<NaNRefusingFloatParameter> (makeId (id), name, range, defaultValue, attributes));
}

// A toggle is a two-item choice with OFF at index 0 and ON at 1. The block code's toggle() reads
// its raw value as on when it is above 0.5.
void addToggleParameter (Layout& layout, const juce::String& id, const juce::String& name, bool defaultOn)
{
    layout.add (std::make_unique<NaNRefusingChoiceParameter> (makeId (id), name,
                                                              juce::StringArray { "OFF", "ON" },
                                                              defaultOn ? 1 : 0));
}

void addChoiceParameter (Layout& layout, const juce::String& id, const juce::String& name,
                         const juce::StringArray& choices, int defaultIndex)
{
    layout.add (std::make_unique<NaNRefusingChoiceParameter> (makeId (id), name, choices, defaultIndex));
}

// A skew of 1 maps the control linearly onto the range.
Range linearRange (float start, float end, float interval)
{
    return { start, end, interval, 1.0f };
}

// A skew below 1 gives the low end of the range more travel, as lenMs does with 0.4 over 10 to
// 4000 ms.
Range skewedRange (float start, float end, float interval, float skew)
{
    return { start, end, interval, skew };
}

// Puts the geometric mean of the ends at the middle of the control, so each octave takes
// about the same travel.
Range frequencyRange (float start, float end)
{
    // Built from its ends alone, the range has no interval, so frequencies are continuous.
    Range range { start, end };
    // For 20 to 5000 Hz the centre is sqrt(100000), about 316 Hz. The product is taken in double
    // before the root.
    range.setSkewForCentre ((float) std::sqrt ((double) start * (double) end));
    return range;
}

// Only frequency also gets a text-to-value rule, so shown text such as "1.50 kHz" reads back as
// 1500.
struct TextRules
{
    Attributes percent = Attributes().withStringFromValueFunction (ParameterText::percent);
    Attributes decibel = Attributes().withStringFromValueFunction (ParameterText::decibel);
    Attributes millisecond = Attributes().withStringFromValueFunction (ParameterText::millisecond);
    Attributes frequency = Attributes()
                               .withStringFromValueFunction (ParameterText::frequency)
                               .withValueFromStringFunction (ParameterText::frequencyFromText);
};

void addMainParameters (Layout& layout, const TextRules& text)
{
    // Percent values stay in 0 to 100 here; the block code divides them by 100 before the engine
    // sees them.
    const auto percentRange = linearRange (0.0f, 100.0f, 0.1f);

    // The full band uses band 0's IDs: "depth0", "morph0" and the bare "ringDepth".
    addFloatParameter (layout, ParameterIds::depth (0), "Duck Depth", percentRange, 100.0f, text.percent);
    addToggleParameter (layout, "ringOn", "Ring On", false);
    addToggleParameter (layout, "duckOn", "Duck On", true);
    addChoiceParameter (layout, "source", "Trigger Source", getTriggerSourceChoices(), 0);
    addChoiceParameter (layout, "detMode", "Detection Mode", getDetectionModeChoices(), 0);
    // Default index 1 is "Med 200ms". Default index 6 of the note-division list, used by lenSync
    // and rate, is "1/4".
    addChoiceParameter (layout, "lenMode", "Length Mode", getLengthModeChoices(), 1);
    addFloatParameter (layout, "lenMs", "Length", skewedRange (10.0f, 4000.0f, 0.1f, 0.4f), 200.0f, text.millisecond);
    addChoiceParameter (layout, "lenSync", "Length Sync", getNoteDivisionChoices(), 6);
    addFloatParameter (layout, ParameterIds::ringDepth (0), "Ring Depth", percentRange, 100.0f, text.percent);
    // Default index 1 is "SC Rectified".
    addChoiceParameter (layout, "ringCarrier", "Ring Carrier", getRingCarrierChoices(), 1);
    addFloatParameter (layout, "ringEnv", "Ring Env Follow", percentRange, 100.0f, text.percent);
    addFloatParameter (layout, "ringBias", "Ring AM/RM", percentRange, 0.0f, text.percent);
    // Ring Tone defaults to the top of its range, 20 kHz.
    addFloatParameter (layout, "ringTone", "Ring Tone", frequencyRange (200.0f, 20000.0f), 20000.0f, text.frequency);
    addFloatParameter (layout, ParameterIds::morph (0), "Duck Morph A>B", percentRange, 0.0f, text.percent);
    addFloatParameter (layout, "scGain", "Sidechain Gain", linearRange (-24.0f, 24.0f, 0.1f), 0.0f, text.decibel);
    addFloatParameter (layout, "sens", "Sensitivity", percentRange, 100.0f, text.percent);
    addFloatParameter (layout, "thresh", "Threshold", skewedRange (0.1f, 12.0f, 0.01f, 0.5f), 1.09f, text.decibel);
    addFloatParameter (layout, "detHpf", "Detect HPF", frequencyRange (20.0f, 5000.0f), 1000.0f, text.frequency);
    addFloatParameter (layout, "hold", "Retrigger Hold", skewedRange (5.0f, 500.0f, 0.1f, 0.5f), 50.0f, text.millisecond);
    // The block code clamps this index to 0..17 before converting it to quarters.
    addChoiceParameter (layout, "rate", "Tempo Rate", getNoteDivisionChoices(), 6);
    addToggleParameter (layout, "multiband", "Multiband", false);
    addFloatParameter (layout, "xLow", "Low Crossover", frequencyRange (30.0f, 3000.0f), 120.0f, text.frequency);
    addFloatParameter (layout, "xHigh", "High Crossover", frequencyRange (1000.0f, 16000.0f), 3000.0f, text.frequency);
}

void addBandParameters (Layout& layout, const TextRules& text)
{
    const auto percentRange = linearRange (0.0f, 100.0f, 0.1f);
    // band - 1 indexes these words because band 0, the full band, is added in addMainParameters.
    const juce::StringArray bandWords { "Low", "Mid", "High" };

    for (int band = 1; band < ParameterIds::numBands; ++band)
    {
        const auto& word = bandWords[band - 1];
        addFloatParameter (layout, ParameterIds::ringDepth (band), word + " Ring Depth", percentRange, 100.0f, text.percent);
        addFloatParameter (layout, ParameterIds::depth (band), word + " Duck Depth", percentRange, 100.0f, text.percent);
        addFloatParameter (layout, ParameterIds::morph (band), word + " Duck Morph A>B", percentRange, 0.0f, text.percent);
    }
}

void addOutputParameters (Layout& layout, const TextRules& text)
{
    addChoiceParameter (layout, "solo", "Band Solo", getBandSoloChoices(), 0);
    // Lookahead and preDuck are each rounded to samples, and their sum is the reported latency. At
    // 48 kHz the default 2.8 ms gives 134.4, so 134 samples; preDuck's default 0 adds nothing.
    addFloatParameter (layout, "lookahead", "Lookahead", linearRange (0.0f, 10.0f, 0.01f), 2.8f, text.millisecond);
    addFloatParameter (layout, "smooth", "Smooth", skewedRange (0.0f, 20.0f, 0.01f, 0.5f), 1.25f, text.millisecond);
    addChoiceParameter (layout, "stereo", "Stereo Mode", getStereoModeChoices(), 0);
    addFloatParameter (layout, "mix", "Mix", linearRange (0.0f, 100.0f, 0.1f), 100.0f, text.percent);
    addFloatParameter (layout, "outGain", "Output", linearRange (-24.0f, 24.0f, 0.1f), 0.0f, text.decibel);
    addToggleParameter (layout, "listen", "Listen Sidechain", false);
    addToggleParameter (layout, "bypass", "Bypass", false);
    addFloatParameter (layout, "preDuck", "Pre-Duck", skewedRange (0.0f, 10.0f, 0.01f, 0.5f), 0.0f, text.millisecond);
}
} // namespace

// The three groups are added in a fixed order: main, then bands 1 to 3, then output.
juce::AudioProcessorValueTreeState::ParameterLayout QuorpSidechainProcessor::createLayout()
{
    const TextRules text;
    Layout layout;
    addMainParameters (layout, text);
    addBandParameters (layout, text);
    addOutputParameters (layout, text);
    return layout;
}
