#pragma once

/** Counts, on the calling thread only, the heap allocations (operator new and the C
    allocation functions) and the mutex locks made while an instance is alive. Other threads
    (a message thread publishing curves, JUCE's timers) may allocate and lock freely.
*/
class AudioThreadCounters
{
public:
    AudioThreadCounters();
    ~AudioThreadCounters();

    int allocations() const;
    int locks() const;

    /** False where a sanitizer owns the allocation and lock functions: then only operator
        new is counted and locks are not.
    */
    static bool countsLocksAndMalloc();
};
