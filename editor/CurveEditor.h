#pragma once

#include "processor/curves/CurvePoint.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

class QuorpSidechainProcessor;

/** The view of one curve of the processor's curve set, and the place where curves are drawn.

    Holds no copy of the curve: every handler reads the processor's `curves` (message thread,
    where every writer of them runs), edits a copy and writes it back through setCurve(), so
    the audio follows a drag step by step. The host hears of a change once per gesture (on
    release) and once per single edit (delete, bend reset, added point).

    The plot is rendered into a picture at the display's physical pixel scale and rendered
    again only when what it shows changes; the playhead is drawn over it on every paint, and
    the 30 Hz timer repaints only the strips the playhead leaves and enters.
*/
class CurveEditor : public juce::Component,
                    public juce::Timer
{
public:
    explicit CurveEditor (QuorpSidechainProcessor& processor);
    ~CurveEditor() override;

    /** Chooses the edited curve: 0..3 ducking curves, 4..7 ring curves (always slot 0). */
    void setTarget (int32_t newCurveIndex, int32_t newSlot);

    /** Redraws from the processor's curves after they changed behind the view's back. */
    void refresh();

    int32_t getCurveIndex() const noexcept { return curveIndex; }
    int32_t getSlot() const noexcept { return slot; }

    /** LINK: an edit of band 1, 2 or 3 goes to all three bands. Written by the editor. */
    bool linked = false;

    /** The plot inside the component: 12 px margins left and right, 10 above, and 24 below
        for the axis texts. */
    juce::Rectangle<float> getPlotArea() const noexcept;

    /** A curve position (x, y in 0..1, y = 1 at the top) in component pixels. */
    juce::Point<float> toScreen (float x, float y) const noexcept;

    /** A component pixel as a curve point: x and y clamped to 0..1, bend 0. */
    CurvePoint fromScreen (juce::Point<float> position) const noexcept;

    /** Where the bend dot of segment k (from point k - 1 to point k) sits: on the curve at
        the segment's middle x. k must be 1..n-1 of the edited curve. */
    juce::Point<float> getBendDotPosition (int k) const noexcept;

    /** Hover state: the point, and the segment whose bend is offered, under the mouse;
        -1 when none. */
    int32_t getHoverPoint() const noexcept { return hoverPoint; }
    int32_t getHoverBend() const noexcept { return hoverBend; }

    /** The text of the active bend's pill: "CURVE " and the bend signed, with two decimals. */
    static juce::String bendLabel (float bend);

    /** How many times the plot picture has been rendered since construction. */
    int getPlotRenderCount() const noexcept { return plotRenderCount; }

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    void timerCallback() override;

private:
    const Curve& editedCurve() const noexcept;
    float valueAt (const Curve& points, float t) const noexcept;
    float positionAtPixel (float pixelX) const noexcept;
    static bool hasBendDot (const Curve& points, size_t k) noexcept;
    bool isDragging() const noexcept { return dragPoint >= 0 || dragBend >= 0; }
    void invalidatePlot();

    // Hit tests (CurveEditorHitTests.cpp).
    int32_t hitPoint (juce::Point<float> position) const noexcept;
    int32_t segmentAt (float pixelX) const noexcept;
    bool isOnCurveLine (juce::Point<float> position) const noexcept;
    int32_t hitBendDot (juce::Point<float> position) const noexcept;

    // Gestures (CurveEditorGestures.cpp).
    void updateHover (juce::Point<float> position, juce::ModifierKeys modifiers);
    void deletePoint (Curve points, int32_t index);
    void startBendDrag (const Curve& points, juce::Point<float> position);
    void dragBendTo (Curve points, juce::Point<float> position);
    void dragPointTo (Curve points, juce::Point<float> position, bool snapToGrid);
    void commitCurve (const Curve& points);
    void notifyHost();

    // The plot picture and the playhead (CurveEditorPlotCache.cpp).
    void renderPlotPicture (float scale, int width, int height);
    void paintPlayhead (juce::Graphics& g) const;
    juce::Rectangle<int> playheadStrip (float phase) const noexcept;

    // Painting (CurveEditorPainting.cpp).
    juce::Path buildCurvePath (const Curve& points) const;
    void paintPlot (juce::Graphics& g) const;
    void paintScreenAndGrid (juce::Graphics& g) const;
    void paintReferenceCurve (juce::Graphics& g) const;
    void paintMorphedCurve (juce::Graphics& g) const;
    void paintCurve (juce::Graphics& g, juce::Colour accent) const;
    void paintActiveBend (juce::Graphics& g, int32_t active) const;
    void paintBendDots (juce::Graphics& g, juce::Colour accent, int32_t active) const;
    void paintPoints (juce::Graphics& g, juce::Colour accent) const;
    void paintAxisTexts (juce::Graphics& g) const;
    void paintCurveLabel (juce::Graphics& g, juce::Colour accent) const;
    float morphOfBand (int32_t bandIndex) const noexcept;

    QuorpSidechainProcessor& processorRef;
    int32_t curveIndex = 0;
    int32_t slot = 0;
    int32_t band = 0;
    int32_t dragPoint = -1;
    int32_t dragBend = -1;
    int32_t hoverPoint = -1;
    int32_t hoverBend = -1;
    float dragStartBend = 0.0f;
    juce::Point<float> downPosition;
    float lastPhase = 1.0f;
    float lastMorph = -1.0f;
    double lastLengthMs = -1.0;
    juce::Image plotCache;
    bool plotCacheDirty = true;

    // The morph value of each band, looked up once so that the timer needs no ID search.
    std::array<std::atomic<float>*, 4> morphValues{};
    int plotRenderCount = 0;

    // The screen and grid under the plot, drawn once for a size, scale and skin.
    struct PlotBackgroundKey
    {
        int width = 0, height = 0;
        float scale = 0.0f;
        juce::uint32 screen = 0, grid = 0;

        bool operator== (const PlotBackgroundKey&) const = default;
    };

    juce::Image plotBackground;
    PlotBackgroundKey plotBackgroundKey;

    // The playhead's dot around the origin, made once: Graphics::fillEllipse would build and
    // free a path on every frame.
    juce::Path playheadDot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveEditor)
};
