#pragma once

#include <juce_core/juce_core.h>

#include <clap/stream.h>

namespace qclap
{
/** Writes every byte, calling the host's stream as often as it takes (a stream may take fewer
    bytes than offered). False on a write error or a stream that stops taking bytes. */
bool writeAll (const clap_ostream_t& stream, const void* data, size_t size);

/** Reads until the end of the stream (a read of 0 bytes), however few bytes each read gives.
    False on a read error or when the stream holds more than maximumSize bytes. */
bool readAll (const clap_istream_t& stream, juce::MemoryBlock& destination, size_t maximumSize);
} // namespace qclap
