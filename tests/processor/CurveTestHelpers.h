/*
 * Shared helpers for the processor's curve tests. They save and restore state through a memory
 * block and read the curves version kept on the UI child of the parameter state. They render a
 * point list into a table of CurveTable::size floats and read the table the engine would play for
 * an index and slot. processMidi feeds MIDI through a short silent block.
 */
#pragma once

#include "processor/QuorpSidechainProcessor.h"
#include "processor/curves/CurveRendering.h"
#include "tests/curves/CurveTestSupport.h"
#include "tests/support/ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

inline juce::MemoryBlock saveState (QuorpSidechainProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline void restoreState (QuorpSidechainProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

inline int curvesVersion (const QuorpSidechainProcessor& processor)
{
    /* A state with no curvesVersion property reads as 0. */
    return (int) processor.apvts.state.getChildWithName ("UI").getProperty ("curvesVersion", 0);
}

/* The expected table is rendered with the same renderCurveTable call, so the tests can compare
   tables exactly rather than within a tolerance. */
inline std::vector<float> rendering (const Curve& points)
{
    std::vector<float> out (CurveTable::size);
    renderCurveTable (points, out.data(), CurveTable::size);
    return out;
}

/** What the audio thread would play from the table of one curve at its next block. */
inline std::vector<float> playedTable (QuorpSidechainProcessor& processor, int curveIndex, int slot)
{
    /* curveTableIndex maps an index and slot to the engine's table; the pointer from acquireTable
       is copied out at once. */
    const auto* table = acquireTable (processor.engine.tables[curveTableIndex (curveIndex, slot)]);
    return { table, table + CurveTable::size };
}

/** Processes one short silent block carrying the given MIDI. */
inline void processMidi (QuorpSidechainProcessor& processor, juce::MidiBuffer& midi)
{
    /* The audio is silent, so only the MIDI in the buffer can change anything. */
    auto buffer = silentBufferFor (processor, 64);
    processor.processBlock (buffer, midi);
}
