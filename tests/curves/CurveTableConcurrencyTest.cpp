/*
 * Stress-tests CurveTable's publish and acquire handoff. The main thread publishes 20000 flat
 * curves while a reader thread keeps acquiring, and each acquired buffer must be uniform, stay
 * unchanged while held, come from a known publication and never drop in level. The reader's report
 * is read only after join, which orders the reader's writes before the checks.
 */
#include "processor/curves/CurveTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// Each publication is a flat curve at its own exactly representable level, so a torn or
// overwritten buffer shows as a mixture of levels or as a level that changes under the reader.
constexpr float levelStep = 1.0f / 65536.0f;
constexpr int numPublications = 20000;

float levelOf (int generation)
{
    return (float) generation * levelStep;
}

struct ReaderReport
{
    int acquisitions = 0;
    int tornBuffers = 0;
    int changedUnderReader = 0;
    int wentBackwards = 0;
    int unknownLevels = 0;
};

// Scans the buffer twice. A mismatch on the first pass means the buffer was handed out half
// written; one on the second means it was written while the reader held it.
void checkOneBlock (const float* buffer, float& lastLevel, ReaderReport& report)
{
    const auto level = buffer[0];

    for (int pass = 0; pass < 2; ++pass)
    {
        for (int j = 0; j < CurveTable::size; ++j)
        {
            if (buffer[j] != level)
            {
                (pass == 0 ? report.tornBuffers : report.changedUnderReader) += 1;
                break;
            }
        }
    }

    // Levels are whole multiples of 2^−16 up to 20000 × 2^−16, all exactly representable, so any
    // other quotient is a level no publication wrote. 0 is accepted for the state before the first
    // publication.
    const auto generation = level / levelStep;
    if (generation != (float) (int) generation || generation < 0 || generation > numPublications)
        ++report.unknownLevels;

    if (level < lastLevel)
        ++report.wentBackwards;

    lastLevel = level;
    ++report.acquisitions;
}

TEST (CurveTableConcurrency, EveryAcquiredBufferIsOneCompletePublication)
{
    auto table = std::make_unique<CurveTable>();
    std::atomic<bool> writerDone{ false };
    ReaderReport report;

    std::thread reader ([&]
                        {
            auto lastLevel = 0.0f;

            while (! writerDone.load())
                checkOneBlock (acquireTable (*table), lastLevel, report);

            checkOneBlock (acquireTable (*table), lastLevel, report); });

    for (int generation = 1; generation <= numPublications; ++generation)
    {
        const auto level = levelOf (generation);
        publishCurve (*table, { { 0, level, 0 }, { 1, level, 0 } });
    }

    writerDone.store (true);
    reader.join();

    std::cout << "acquisitions: " << report.acquisitions << std::endl;
    EXPECT_EQ (report.tornBuffers, 0);
    EXPECT_EQ (report.changedUnderReader, 0);
    EXPECT_EQ (report.wentBackwards, 0);
    EXPECT_EQ (report.unknownLevels, 0);
    EXPECT_EQ (acquireTable (*table)[0], levelOf (numPublications));
}
} // namespace
