#pragma once

#include "processor/RawParameterValues.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

class QuorpSidechainProcessor;
struct BarTiming;
struct ScopeData;

/** The one-bar scope under the header strip: the four lanes of the engine's scope data, the
    hits and the play position across one looping bar, in the look of a worn video tape, with an
    on-screen display of the transport and the main settings.

    A drag shifts the bar sideways, a double-click makes the clicked point beat 1, a click
    switches between OVERLAY and SPLIT; both settings live in the "UI" tree of the plug-in state.
    Everything runs on the message thread; the scope data is read through its atomics.
*/
class VhsScreen : public juce::Component,
                  public juce::SettableTooltipClient,
                  public juce::Timer
{
public:
    explicit VhsScreen (QuorpSidechainProcessor& processor);
    ~VhsScreen() override;

    /** Re-reads the bar shift and the split view from the "UI" tree and repaints; the host is
        not told. Called after the plug-in state was replaced. */
    void reloadUiState();

    /** Sets the bar shift, wrapped into one bar, and stores it in the "UI" tree. Its callers
        tell the host. */
    void setShiftMs (double ms);

    // Bar timing, from the tempo and bar length the engine stored last.
    double msPerColumn() const;
    float shiftColumns() const;
    float viewStartColumn() const;
    bool isShifted() const;

    double getShiftMs() const noexcept { return shiftMs; }
    bool isSplitView() const noexcept { return splitView; }

    // The animation, as the timer leaves it.
    float getAnimationTime() const noexcept { return time; }
    float getGlitch() const noexcept { return glitch; }
    float getAmount() const noexcept { return amount; }
    float getFlash() const noexcept { return flash; }

    /** The sidechain lane's auto-scale factor of the last paint. */
    float getSidechainScale() const noexcept { return sidechainScale; }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void mouseMagnify (const juce::MouseEvent& event, float scaleFactor) override;
    void paint (juce::Graphics& g) override;

    void timerCallback() override;

private:
    struct LegendEntry
    {
        juce::String name;
        juce::Colour colour;
    };

    const ScopeData& scope() const;
    BarTiming barTiming() const;
    juce::ValueTree uiState() const;
    float innerWidth() const;
    void toggleSplitView();
    void notifyHostOfShift();
    void advanceGlitch();

    // Painting, in VhsScreenPainting.cpp: the tape layers over the lane picture.
    void drawScreenFrame (juce::Graphics& g, float width, float height);
    void updateLanePicture (int lw, int lh);
    void sprinkleNoise (juce::Graphics& lanes, int lw, int lh);
    void drawRowPairs (juce::Graphics& g, juce::Rectangle<float> inner, int lw, int lh);
    void drawGlitchSparkles (juce::Graphics& g, juce::Rectangle<float> inner);
    void drawRollingBand (juce::Graphics& g, juce::Rectangle<float> inner);
    void drawScanLineOverlay (juce::Graphics& g, juce::Rectangle<float> inner);

    // The lane picture, in VhsScreenLanes.cpp.
    struct LaneView
    {
        float width, height;  // of the lane picture
        float startColumn;    // the bar column at the left edge
        bool shifted;
    };

    void renderLanes (juce::Graphics& g, int lw, int lh);
    void drawBeatGrid (juce::Graphics& g, const LaneView& view, bool ppqValid) const;
    void resampleLanes (const LaneView& view);
    void updateSidechainScale();
    void drawLevelLanes (juce::Graphics& g, const LaneView& view) const;
    void drawGainAndRing (juce::Graphics& g, const LaneView& view, float top, float bottom) const;
    void drawHitMarks (juce::Graphics& g, const LaneView& view, float top, float bottom) const;
    void drawPlayLine (juce::Graphics& g, const LaneView& view, std::int32_t lastColumn) const;
    static void paintLaneShape (juce::Graphics& g, juce::Colour colour, const juce::Path& path, float fillAlpha);
    static void paintOutputShape (juce::Graphics& g, const juce::Path& path);

    // The on-screen display, in VhsScreenOsd.cpp.
    void drawOnScreenDisplay (juce::Graphics& g, juce::Rectangle<float> inner);
    void drawLegend (juce::Graphics& g, juce::Rectangle<float> inner);
    static void drawOsdText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                             juce::Colour colour, float height, juce::Justification justification);

    QuorpSidechainProcessor& processorRef;
    juce::Image laneImage;
    juce::Image overlayImage;
    juce::Random random { 24301 };
    float time = 0.0f;
    float glitch = -1.0f;
    float amount = 0.15f;
    std::int32_t lastTriggerCount = 0;
    float flash = 0.0f;
    bool splitView = false;
    float sidechainScale = 1.0f;
    double shiftMs = 0.0;
    double shiftAtPress = 0.0;
    bool dragged = false;
    std::vector<float> outputPixels, sidechainPixels, gainPixels, ringPixels;

    // The parameters' raw values, taken once; read afresh at every paint.
    const RawParameterValues rawValues;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VhsScreen)
};
