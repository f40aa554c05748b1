// Resizing. The canvas is only ever scaled. While the user drags the window size, the canvas
// is hidden and a snapshot of it, made ahead of time, is stretched over the window; the canvas
// comes back once the size has rested for a moment with no mouse button down.
#include "editor/QuorpSidechainEditor.h"

#include "editor/EditorDesign.h"
#include "editor/EditorUiKeys.h"

void QuorpSidechainEditor::resized()
{
    if (getWidth() > 0 && !settingSize && isShowing())
    {
        if (!liveResizing)
        {
            if (!resizeSnapshot.isValid())
                makeResizeSnapshot();

            snapshotTimer.stopTimer();
            liveResizing = true;
            vhsScreen.stopTimer();
            contentView.setVisible (false);
        }

        repaint();
        resizeSettleTimer.startTimer (EditorDesign::resizeSettleMs);
        return;
    }

    setCanvasScaleFromWidth();

    if (!settingSize && getWidth() > 0)
        writeUiScale();
}

void QuorpSidechainEditor::setCanvasScaleFromWidth()
{
    contentView.setTransform (juce::AffineTransform::scale ((float) getWidth() / (float) EditorDesign::canvasWidth));
}

void QuorpSidechainEditor::writeUiScale()
{
    const auto scale = (float) getWidth() / (float) EditorDesign::canvasWidth;
    uiTree().setProperty (EditorUiKeys::uiScale, (double) scale, nullptr);
}

void QuorpSidechainEditor::makeResizeSnapshot()
{
    if (liveResizing || getWidth() <= 0)
        return;

    const auto onScreenScale = (float) juce::Component::getApproximateScaleFactorForComponent (this)
                               * contentView.getTransform().mat00;
    const auto scale = juce::jlimit (EditorDesign::minSnapshotScale, EditorDesign::maxSnapshotScale,
                                     juce::jmax (1.0f, onScreenScale));

    takingSnapshot = true;
    resizeSnapshot = contentView.createComponentSnapshot (contentView.getLocalBounds(), true, scale);
    takingSnapshot = false;
}

// Asks the system rather than the last event JUCE saw: while the user drags the host's window
// frame, no mouse event reaches the editor at all.
void QuorpSidechainEditor::checkResizeSettled()
{
    if (juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown())
    {
        resizeSettleTimer.startTimer (EditorDesign::resizeSettleMs);
        return;
    }

    finishLiveResize();
}

void QuorpSidechainEditor::finishLiveResize()
{
    liveResizing = false;
    setCanvasScaleFromWidth();
    contentView.setVisible (true);
    vhsScreen.startTimerHz (EditorDesign::scopeTimerHz);
    writeUiScale();
    repaint();
    resizeSnapshot = juce::Image();

    if (!liveResizing)
        snapshotTimer.startTimer (EditorDesign::snapshotRefreshMs);
}
