#include "SanitisedCheck.h"

#include "processor/QuorpSidechainProcessor.h"
#include "processor/curves/CurveText.h"

#include <cstdint>
#include <cstdio>

// Feeds arbitrary bytes to a fresh processor's state restore. An input whose first byte is
// odd is taken as XML text and framed as JUCE's binary block first, so that the fuzzer
// spends its time inside the parser and the restore rather than on the block's header;
// a genuine block starts with an even byte and is restored as it is.
namespace
{
juce::MemoryBlock frameAsStateBlock (const std::uint8_t* text, std::size_t size)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356); // JUCE's marker of a binary XML block
    out.writeInt ((int) size + 1);
    out.write (text, size);
    out.writeByte (0);
    return out.getMemoryBlock();
}

void requireAllSanitised (const QuorpSidechainProcessor& processor)
{
    for (int i = 0; i < CurveSet::numCurveIndices; ++i)
        for (const auto& curve : processor.curves[i])
            requireSanitised (curve, "setStateInformation");
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Lives for the whole run and is never destroyed: libFuzzer leaves through exit(), where
    // JUCE's shutdown would run after the statics it needs are gone. The first processor
    // creates JUCE's shared timer thread, which must not count as a leak of the first input.
    static const auto* juceInitialiser = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceInitialiser);
    QuorpSidechainProcessor warmUp;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return -1;

    QuorpSidechainProcessor processor;

    if (size > 0 && (data[0] & 1) == 1)
    {
        const auto block = frameAsStateBlock (data + 1, size - 1);
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }
    else
    {
        processor.setStateInformation (data, (int) size);
    }

    requireAllSanitised (processor);

    // Whatever was restored saves and restores again to the same curve texts.
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    QuorpSidechainProcessor second;
    second.setStateInformation (saved.getData(), (int) saved.getSize());
    requireAllSanitised (second);

    for (int i = 0; i < CurveSet::numCurveIndices; ++i)
        for (size_t s = 0; s < CurveSet::numSlots; ++s)
            if (formatCurveString (second.curves[i][s]) != formatCurveString (processor.curves[i][s]))
            {
                std::fprintf (stderr, "curve %d/%zu changed on a second round trip:\n  %s\n  %s\n", i, s,
                              formatCurveString (processor.curves[i][s]).c_str(),
                              formatCurveString (second.curves[i][s]).c_str());
                std::abort();
            }

    return 0;
}
