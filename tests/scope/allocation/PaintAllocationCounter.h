#pragma once

#include <cstddef>

/** Counts, on the calling thread while an instance is alive, the heap allocations (operator new
    and the C allocation functions) and among them the zeroed ones of at least pictureSize
    bytes: a cleared picture is made with exactly one such allocation, while the renderer's
    edge tables for paths, large as they may be, are never zeroed. */
class PaintAllocationCounter
{
public:
    static constexpr std::size_t pictureSize = 64 * 1024;

    PaintAllocationCounter();
    ~PaintAllocationCounter();

    int allocations() const;
    int clearedPictures() const;
};
