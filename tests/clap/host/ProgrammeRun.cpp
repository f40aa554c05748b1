/*
 * Plays a BadBlockProgramme through an instance in fixed blocks and collects the stereo output
 * together with the plugin's reported latency. It activates, feeds consecutive slices of the
 * programme's left, right and sidechain signals, and then deactivates, so the instance ends
 * inactive.
 */
#include "ProgrammeRun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace clap_test
{
ProgrammeOutput runProgramme (PluginInstance& instance, const BadBlockProgramme& programme, EventList& firstEvents)
{
    constexpr auto blockSize = static_cast<uint32_t> (BadBlockProgramme::blockSize);
    ProgrammeOutput output;
    EXPECT_TRUE (instance.activate (BadBlockProgramme::sampleRate, blockSize));

    for (int start = 0; start < BadBlockProgramme::length; start += BadBlockProgramme::blockSize)
    {
        // The last block can be shorter; for example, a length of 1000 with 512-frame blocks gives
        // 512 and then 488 frames.
        const auto frames = static_cast<uint32_t> (std::min (BadBlockProgramme::blockSize, BadBlockProgramme::length - start));
        AudioBlock block (frames);
        const auto copy = [start, frames] (const std::vector<float>& signal, std::vector<float>& to)
        { std::copy_n (signal.begin() + start, frames, to.begin()); };
        copy (programme.left, block.mainIn[0]);
        copy (programme.right, block.mainIn[1]);
        copy (programme.sidechain, block.sidechain[0]);
        // The mono sidechain signal is copied to both sidechain channels.
        copy (programme.sidechain, block.sidechain[1]);

        EventList none;
        OutputEvents events;
        // firstEvents go only with the block that starts at 0; every later block gets an empty
        // list.
        EXPECT_EQ (instance.process (block, start == 0 ? firstEvents : none, events), CLAP_PROCESS_CONTINUE);
        output.left.insert (output.left.end(), block.out[0].begin(), block.out[0].end());
        output.right.insert (output.right.end(), block.out[1].begin(), block.out[1].end());
    }

    // Latency is read while the instance is still active, before deactivate.
    output.latency = static_cast<int> (instance.latency->get (instance.get()));
    instance.deactivate();
    return output;
}
} // namespace clap_test
