#include "editor/VhsScreen.h"

#include "editor/BarTiming.h"
#include "processor/QuorpSidechainProcessor.h"

#include <cmath>

namespace
{
const juce::Identifier uiType{ "UI" };
const juce::Identifier splitViewKey{ "scSplitView" };
const juce::Identifier barShiftKey{ "barShiftMs" };

constexpr int dragDeadZone = 4;
constexpr float flashStart = 0.80517805f;
constexpr float tickSeconds = 1.0f / 30.0f;
constexpr float glitchStart = 1.1f;
constexpr float glitchStep = 0.026666667f;
constexpr float glitchEnd = -0.1f;
constexpr float noGlitch = -1.0f;

const char* const tooltipText =
    "One bar across the screen, looping: the bright line is the play position. If beat 1 is not on the left "
    "edge (delay compensation in the DAW), drag sideways to shift the bar, or double-click on your beat 1. "
    "Click: switch between OVERLAY (kick on top of the ducked sound) and SPLIT (sidechain lane above, output "
    "lane below).";

// A stored shift that is not a number would stick: every later shift is computed from it.
double readShiftMs (const juce::ValueTree& ui)
{
    const double stored = ui.getProperty (barShiftKey, 0.0);
    return std::isfinite (stored) ? stored : 0.0;
}
} // namespace

VhsScreen::VhsScreen (QuorpSidechainProcessor& processor)
    : processorRef (processor)
    , rawValues (processor.apvts)
{
    setOpaque (false);

    const auto ui = uiState();
    splitView = ui.getProperty (splitViewKey, false);
    shiftMs = readShiftMs (ui);

    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    setTooltip (tooltipText);
    startTimerHz (30);
}

VhsScreen::~VhsScreen() = default;

const ScopeData& VhsScreen::scope() const
{
    return processorRef.engine.scope;
}

juce::ValueTree VhsScreen::uiState() const
{
    return processorRef.apvts.state.getOrCreateChildWithName (uiType, nullptr);
}

//==============================================================================
BarTiming VhsScreen::barTiming() const
{
    return BarTiming::fromScope (scope());
}

double VhsScreen::msPerColumn() const
{
    return barTiming().msPerColumn;
}

float VhsScreen::shiftColumns() const
{
    return barTiming().shiftColumns (shiftMs);
}

float VhsScreen::viewStartColumn() const
{
    return shiftColumns();
}

bool VhsScreen::isShifted() const
{
    return shiftColumns() != 0.0f;
}

void VhsScreen::setShiftMs (double ms)
{
    shiftMs = barTiming().wrapShift (ms);
    uiState().setProperty (barShiftKey, shiftMs, nullptr);
    repaint();
}

void VhsScreen::reloadUiState()
{
    const auto ui = uiState();
    shiftMs = readShiftMs (ui);
    splitView = ui.getProperty (splitViewKey, false);
    repaint();
}

//==============================================================================
float VhsScreen::innerWidth() const
{
    return juce::jmax ((float) getWidth() - 2.0f * innerMargin, 0.0f);
}

void VhsScreen::toggleSplitView()
{
    splitView = !splitView;
    uiState().setProperty (splitViewKey, splitView, nullptr);
}

void VhsScreen::notifyHostOfShift()
{
    processorRef.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withNonParameterStateChanged (true));
}

void VhsScreen::mouseDown (const juce::MouseEvent&)
{
    dragged = false;
    shiftAtPress = shiftMs;
}

void VhsScreen::mouseDrag (const juce::MouseEvent& event)
{
    const int dx = event.getDistanceFromDragStartX();

    if (dx == 0 || (!dragged && std::abs (dx) < dragDeadZone))
        return;

    dragged = true;

    // A scope too narrow to have an inner area has no bar to drag across.
    if (const float width = innerWidth(); width > 0.0f)
        setShiftMs (shiftAtPress - (double) dx / width * barTiming().barMs());
}

void VhsScreen::mouseUp (const juce::MouseEvent& event)
{
    if (dragged)
    {
        notifyHostOfShift();
        return;
    }

    if (event.getNumberOfClicks() == 1 && !event.mods.isRightButtonDown())
    {
        toggleSplitView();
        repaint();
    }
}

void VhsScreen::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (const float width = innerWidth(); width > 0.0f)
    {
        const double fraction = juce::jlimit (0.0f, 1.0f, (event.position.x - innerMargin) / width);
        setShiftMs (shiftMs + fraction * barTiming().barMs());
    }

    // The first click of the two switched the layout; a double-click leaves it as it was.
    toggleSplitView();
    shiftAtPress = shiftMs;
    notifyHostOfShift();
}

void VhsScreen::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    juce::Component::mouseWheelMove (event, wheel);
}

void VhsScreen::mouseMagnify (const juce::MouseEvent&, float)
{
}

//==============================================================================
void VhsScreen::timerCallback()
{
    if (!isShowing())
        return;

    time += tickSeconds;

    const auto triggerCount = scope().triggerCount.load();

    if (triggerCount == lastTriggerCount)
    {
        flash *= flashStart;
    }
    else
    {
        lastTriggerCount = triggerCount;
        flash = flashStart;
    }

    amount = juce::jlimit (0.1f, 0.6f, scope().gainReductionDb.load() / -40.0f + 0.1f);
    advanceGlitch();
    repaint();
}

// An idle tick may start a glitch band below the bottom edge, more often the more the signal
// is ducked; a running band travels up by a fixed step until it has passed the top edge. Idle
// is -1 only: a band just above the top edge (between 0 and -0.1) still runs to its end.
void VhsScreen::advanceGlitch()
{
    if (glitch < glitchEnd)
    {
        if (random.nextFloat() >= (amount * 0.01f + 0.004f) * 1.3333334f)
            return;

        glitch = glitchStart;
    }

    glitch -= glitchStep;

    if (glitch < glitchEnd)
        glitch = noGlitch;
}
