/*
 * Checks that the whole-buffer write and read helpers move every byte through host streams that
 * take or give data in chunks of several sizes. They must also report failure on streams that
 * refuse, fail or overstate. Each chunked test builds a known byte pattern, passes it through a
 * test stream and compares it byte for byte. The failure tests expect writeAll to reject a write
 * that reports 0, -1 or more bytes than offered. They expect readAll to reject a read error or a
 * state over its size limit, and to accept an empty stream as an empty block.
 */
#include "plugin/clap/StateStreams.h"

#include "HostEvents.h"

#include <gtest/gtest.h>

#include <numeric>

namespace wrapper_test
{
namespace
{
std::vector<uint8_t> countingBytes (size_t size)
{
    std::vector<uint8_t> bytes (size);
    // The uint8_t values wrap after 255, so byte k holds k mod 256; byte 300 holds 44.
    std::iota (bytes.begin(), bytes.end(), uint8_t{ 0 });
    return bytes;
}

/** A stream that answers every write with a fixed result. */
struct FixedAnswerStream
{
    explicit FixedAnswerStream (int64_t answerToGive)
        : answer (answerToGive)
    {
        stream.ctx = this;
        // A captureless lambda converts to the C function pointer, and the object is found again
        // through ctx, so the object must stay where it was built.
        stream.write = [] (const clap_ostream_t* s, const void*, uint64_t)
        { return static_cast<FixedAnswerStream*> (s->ctx)->answer; };
    }

    int64_t answer;
    clap_ostream_t stream{};
};
} // namespace

class ChunkedStreams : public ::testing::TestWithParam<size_t>
{
};

TEST_P (ChunkedStreams, EveryByteIsWrittenInOrder)
{
    const auto bytes = countingBytes (1000);
    clap_test::ChunkedOutputStream stream (GetParam());
    ASSERT_TRUE (qclap::writeAll (*stream.get(), bytes.data(), bytes.size()));
    EXPECT_EQ (stream.bytes, bytes);
}

TEST_P (ChunkedStreams, EveryByteIsReadUntilTheEnd)
{
    const auto bytes = countingBytes (40000);
    clap_test::ChunkedInputStream stream (bytes, GetParam());
    juce::MemoryBlock block;
    ASSERT_TRUE (qclap::readAll (*stream.get(), block, 1 << 20));
    ASSERT_EQ (block.getSize(), bytes.size());
    EXPECT_EQ (std::memcmp (block.getData(), bytes.data(), bytes.size()), 0);
}

// The sizes are one byte at a time, an uneven size, one short of the 1000 written, exactly 1000,
// and more than either buffer.
INSTANTIATE_TEST_SUITE_P (ChunkSizes, ChunkedStreams, ::testing::Values (1, 3, 999, 1000, 65536));

TEST (StreamFailures, AStreamThatTakesNothingOrFailsOrOverstatesIsAnError)
{
    const auto bytes = countingBytes (10);

    // 11 is one more than the 10 bytes offered.
    for (const auto answer : { int64_t{ 0 }, int64_t{ -1 }, int64_t{ 11 } })
    {
        FixedAnswerStream stream (answer);
        EXPECT_FALSE (qclap::writeAll (stream.stream, bytes.data(), bytes.size())) << answer;
    }
}

TEST (StreamFailures, AReadErrorOrAnOversizedStateIsAnError)
{
    juce::MemoryBlock block;
    clap_test::ChunkedInputStream failing (countingBytes (100), 10, 50);
    EXPECT_FALSE (qclap::readAll (*failing.get(), block, 1 << 20));

    clap_test::ChunkedInputStream large (countingBytes (5000), 700);
    // 5000 bytes against a 4096-byte limit.
    EXPECT_FALSE (qclap::readAll (*large.get(), block, 4096));

    // The block still holds earlier data, so the size check also shows that readAll empties it.
    clap_test::ChunkedInputStream empty ({}, 10);
    EXPECT_TRUE (qclap::readAll (*empty.get(), block, 4096));
    EXPECT_EQ (block.getSize(), 0u);
}
} // namespace wrapper_test
