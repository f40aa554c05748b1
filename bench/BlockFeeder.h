#pragma once

#include "BenchmarkAudio.h"

#include <algorithm>
#include <cstdint>
#include <vector>

/** Walks through the benchmark audio block by block, copying each block into buffers that
    the code under test may overwrite, so that every pass sees the same input. The audio loops
    back to its start when a whole block no longer fits before its end.
*/
class BlockFeeder
{
public:
    /** The main pair copied into one buffer; the sidechain read in place. */
    explicit BlockFeeder (int size)
        : blockSize (size)
        , storage (2 * (size_t) size)
    {
        left = storage.data();
        right = storage.data() + size;
    }

    /** All four channels copied, each into a buffer that starts floatsPastPage floats after a
        page boundary, the buffers a whole number of pages apart: a host's buffers may lie
        anywhere, and these lie at the same offset within their pages.
    */
    BlockFeeder (int size, int floatsPastPage)
        : blockSize (size)
        , storage ((size_t) (4 * wholePages (size + floatsPastPage) + floatsPerPage))
    {
        const auto pageBytes = (std::uintptr_t) floatsPerPage * sizeof (float);
        const auto firstPage = ((std::uintptr_t) storage.data() + pageBytes - 1) & ~(pageBytes - 1);
        float* const first = reinterpret_cast<float*> (firstPage) + floatsPastPage;
        const int stride = wholePages (size + floatsPastPage);
        copyIntoChannels (first, first + stride, first + 2 * stride, first + 3 * stride);
    }

    /** All four channels copied into a host's buffer: main left and right, then the sidechain
        pair, each channel at least size floats long.
    */
    BlockFeeder (int size, float* const* hostChannels)
        : blockSize (size)
    {
        copyIntoChannels (hostChannels[0], hostChannels[1], hostChannels[2], hostChannels[3]);
    }

    void next() noexcept
    {
        const auto& audio = BenchmarkAudio::get();

        if (position + blockSize > BenchmarkAudio::length)
            position = 0;

        std::copy_n (audio.left.begin() + position, blockSize, left);
        std::copy_n (audio.right.begin() + position, blockSize, right);
        sidechain[0] = audio.sidechainLeft.data() + position;
        sidechain[1] = audio.sidechainRight.data() + position;

        if (sidechainCopy[0] != nullptr)
        {
            for (int c = 0; c < 2; ++c)
                sidechain[c] = std::copy_n (sidechain[c], blockSize, sidechainCopy[c]) - blockSize;
        }

        start = position;
        position += blockSize;
    }

    int blockSize;
    int start = 0; // the current block's first sample in the benchmark audio
    int position = 0;
    float* left = nullptr;
    float* right = nullptr;
    const float* sidechain[2]{};

private:
    static constexpr int floatsPerPage = 4096 / (int) sizeof (float);

    static int wholePages (int floats)
    {
        return (floats + floatsPerPage - 1) / floatsPerPage * floatsPerPage;
    }

    void copyIntoChannels (float* mainLeft, float* mainRight, float* sidechainLeft, float* sidechainRight)
    {
        left = mainLeft;
        right = mainRight;
        sidechainCopy[0] = sidechainLeft;
        sidechainCopy[1] = sidechainRight;
    }

    std::vector<float> storage;
    float* sidechainCopy[2]{};
};
