/*
 * Moves a whole byte block to or from a host stream, looping because each stream call may move
 * fewer bytes than asked.
 */
#include "plugin/clap/StateStreams.h"

#include <algorithm>

namespace qclap
{
bool writeAll (const clap_ostream_t& stream, const void* data, size_t size)
{
    if (stream.write == nullptr)
        return false;

    const auto* bytes = static_cast<const char*> (data);

    while (size > 0)
    {
        const auto written = stream.write (&stream, bytes, size);

        // Nothing written is no progress, and retrying would loop for ever.
        if (written <= 0 || static_cast<uint64_t> (written) > size)
            return false;

        bytes += written;
        size -= static_cast<size_t> (written);
    }

    return true;
}

bool readAll (const clap_istream_t& stream, juce::MemoryBlock& destination, size_t maximumSize)
{
    if (stream.read == nullptr)
        return false;

    // Reads land in a fixed 16384-byte stack buffer and are appended, so the block grows only by
    // what arrives.
    constexpr size_t chunkSize = 16384;
    char chunk[chunkSize];
    destination.reset();

    for (;;)
    {
        const auto read = stream.read (&stream, chunk, chunkSize);

        if (read == 0)
            return true;

        // A read claiming more than the chunk, or pushing the total past maximumSize, fails;
        // destination then keeps only the earlier bytes.
        if (read < 0 || static_cast<uint64_t> (read) > chunkSize
            || destination.getSize() + static_cast<size_t> (read) > maximumSize)
            return false;

        destination.append (chunk, static_cast<size_t> (read));
    }
}
} // namespace qclap
