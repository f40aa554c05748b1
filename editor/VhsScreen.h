#pragma once

#include "editor/RowPairBlowUp.h"
#include "processor/RawParameterValues.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

class LaneCanvas;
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
    // How far a changed pixel of the lane picture reaches: its two segments, the widest stroke's
    // mitred joints (three times its thickness of 4), the output's fringes 2 px to either side
    // and the anti-aliasing. Paths are drawn as far again beyond redrawn pixels, so that their
    // ends lie outside them.
    static constexpr int pathReach = 1 + 12 + 2 + 2;

    // The inner area, where the lanes are, starts this far in from each edge.
    static constexpr float innerMargin = 8.0f;
    static constexpr float innerCorner = 12.0f;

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
    void drawBlownUpPicture (juce::Graphics& g, juce::Rectangle<float> inner, int lh);
    static void fillWithScreenColour (juce::Image::BitmapData& picture, const LineTone* tones);
    void drawRowPairs (juce::Image::BitmapData& picture, juce::Rectangle<float> inner, juce::Point<int> origin, float scale, int lh,
                       const LineTone* tones);
    void drawGlitchSparkles (juce::Graphics& g, juce::Rectangle<float> inner);
    void updateScanLineOverlay (juce::Rectangle<float> inner, float scale);

    // The lane picture, in VhsScreenLanes.cpp.
    struct LaneView
    {
        float width, height; // of the lane picture
        float startColumn;   // the bar column at the left edge
        bool shifted;
    };

    // What the ground of the lane picture shows: the background and the beat grid.
    struct GridSettings
    {
        int width, height, sixteenths, denominator;
        float startColumn;
        bool ppqValid;

        bool operator== (const GridSettings&) const = default;
    };

    // Everything but the lanes' columns that the lane picture shows; a change redraws it all,
    // but for the sidechain's scale, which only the sidechain lane and what lies over it show.
    struct LaneSettings
    {
        GridSettings grid;
        int skin;
        float sidechainScale;
        bool splitView, duckOn, ringOn;

        bool drawsBeneathSidechainAs (const LaneSettings& other) const
        {
            return grid == other.grid && skin == other.skin && splitView == other.splitView && duckOn == other.duckOn
                   && ringOn == other.ringOn;
        }
    };

    using LayerPainter = void (VhsScreen::*) (juce::Graphics&, LaneCanvas&, const LaneView&, int, int);

    static bool isOn (const RawParameter& rawValue);

    // Kept and redrawn in VhsScreenLaneRedraw.cpp.
    void renderLanes (int lw, int lh);
    void updateCleanLanes (const LaneView& view, std::int32_t lastColumn, bool ppqValid);
    void updateLaneGround (const LaneView& view, const GridSettings& grid);
    void redrawAllLanes (const LaneView& view);
    void redrawLanesSince (const LaneView& view, std::int32_t lastColumn, bool rescaled);
    void renderStage (juce::Image& stage, const juce::Image& beneath, const LaneView& view, int from, int to, bool clipped,
                      LayerPainter layers);
    void keepColumn (juce::Image& stage, int x, bool save);

    // Drawn in VhsScreenLanes.cpp.
    void drawBeneathSidechain (juce::Graphics& g, LaneCanvas& canvas, const LaneView& view, int from, int to);
    void drawSidechainAndAbove (juce::Graphics& g, LaneCanvas& canvas, const LaneView& view, int from, int to);
    static void drawBeatGrid (juce::Graphics& g, const LaneView& view, const GridSettings& grid);
    void resampleLanes (const LaneView& view, int from, int to);
    void updateSidechainScale();
    void drawGainAndRing (LaneCanvas& canvas, const LaneView& view, float top, float bottom, int from, int to) const;
    void drawHitMarks (juce::Graphics& g, const LaneView& view, float top, float bottom) const;
    void drawPlayLine (juce::Graphics& g, const LaneView& view, std::int32_t lastColumn) const;
    static void paintLaneShape (LaneCanvas& canvas, juce::Colour colour, const juce::Path& path, float fillAlpha);
    static void paintOutputShape (LaneCanvas& canvas, const juce::Path& path);

    // The on-screen display, in VhsScreenOsd.cpp.
    void drawOnScreenDisplay (juce::Graphics& g, juce::Rectangle<float> inner);
    void drawLegend (juce::Graphics& g, juce::Rectangle<float> inner);
    static void drawStatusText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area);
    static bool fontHasGlyph (const juce::Font& font, juce::juce_wchar character);
    static void drawOsdText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                             juce::Colour colour, float height, juce::Justification justification);

    QuorpSidechainProcessor& processorRef;
    juce::Image laneImage;
    juce::Image overlayImage;
    juce::Random random{ 24301 };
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

    // The lane picture without the play line and the noise, kept between paints: only the
    // columns written since the last paint are drawn again, unless its settings changed. It is
    // drawn over a copy of what lies beneath the sidechain lane, drawn over a copy of the ground,
    // which is the beat grid drawn over a copy of the background gradient made once per size.
    juce::Image laneBackground, laneGround, beneathSidechain, cleanLanes;
    GridSettings groundGrid{};
    LaneSettings cleanLaneSettings{};
    std::int32_t cleanLastColumn = -1;
    juce::uint32 cleanLanesTime = 0;
    std::vector<juce::uint8> keptColumn;

    // The lane picture blown up to the inner area's physical pixels with the layers over it,
    // re-made when that size changes, and the scratch of its making.
    juce::Image blownUpImage;
    RowPairBlowUp rowPairBlowUp;
    std::vector<juce::Rectangle<float>> rowPairAreas;
    std::vector<LineTone> toneByLine;

    // The parameters' raw values, taken once; read afresh at every paint.
    const RawParameterValues rawValues;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VhsScreen)
};
