#include "editor/VhsScreen.h"

#include "processor/QuorpSidechainProcessor.h"

VhsScreen::VhsScreen (QuorpSidechainProcessor& processor)
    : processorRef (processor)
{
    setOpaque (false);
    startTimerHz (30);
}

VhsScreen::~VhsScreen() = default;

void VhsScreen::reloadUiState()
{
    repaint();
}

void VhsScreen::timerCallback()
{
}
