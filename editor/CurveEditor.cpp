#include "editor/CurveEditor.h"

#include "processor/QuorpSidechainProcessor.h"

CurveEditor::CurveEditor (QuorpSidechainProcessor& processor)
    : processorRef (processor)
{
    startTimerHz (30);
}

CurveEditor::~CurveEditor() = default;

void CurveEditor::setTarget (int32_t newCurveIndex, int32_t newSlot)
{
    curveIndex = newCurveIndex;
    slot = newCurveIndex < 4 ? newSlot : 0;
    repaint();
}

void CurveEditor::refresh()
{
    repaint();
}

void CurveEditor::timerCallback()
{
}
