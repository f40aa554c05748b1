// Painting: everything that does not move (background, panels, logo, titles, captions) is drawn
// once into a picture at the screen's pixel scale; a repaint only copies that picture, and the
// controls paint themselves on top of it.
#include "editor/QuorpSidechainEditor.h"

#include "editor/EditorDesign.h"
#include "processor/ChoiceLists.h"
#include "ui/Fonts.h"
#include "ui/Painters.h"
#include "ui/Palette.h"
#include "ui/Skin.h"

#include <cmath>

namespace
{
// Band 0 gives an empty suffix. Any other band gives two spaces and the name at that index of
// getBandNames, as in "Ducking  " followed by the name.
juce::String bandSuffix (int band)
{
    return band == 0 ? juce::String() : "  " + getBandNames()[band];
}

/** A caption above a control: the strip 18 units above its top, 16 high. */
void drawCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> over, juce::Colour colour)
{
    // The caller sets the font; the text is clipped to its strip without an ellipsis.
    g.setColour (colour);
    g.drawText (text, juce::Rectangle<int> (over.getX(), over.getY() - 18, over.getWidth(), 16), juce::Justification::centred, true);
}
} // namespace

// While a live resize has a snapshot, the snapshot is stretched over the whole window and nothing
// else is drawn. Otherwise only the plain background is filled, and the opaque content view paints
// the rest.
void QuorpSidechainEditor::paint (juce::Graphics& g)
{
    // The skin is applied before any palette colour is read, so colours match the current skin.
    applySkin();

    if (liveResizing && resizeSnapshot.isValid())
    {
        g.setOpacity (1.0f);
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
        g.drawImage (resizeSnapshot, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, false);
        return;
    }

    g.fillAll (lu::Palette::background);
}

void QuorpSidechainEditor::paintContent (juce::Graphics& g)
{
    applySkin();

    // The cache is rendered at physical pixels, so it stays sharp on high-density screens and at
    // any canvas transform.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // The key packs everything the cached picture depends on: page × 16 + band, plus 64 while solo
    // is enabled. For example, the Fine page with band 3 and solo enabled gives 32 + 3 + 64 = 99.
    // Page 0..2 and band 0..3 never collide.
    const auto key = page * 16 + band + (soloBox.isEnabled() ? 64 : 0);
    // Scale drifts under 0.01 are ignored. While a snapshot is taken, a scale change does not
    // rebuild the cache, and the existing picture is stretched instead.
    const auto scaleChanged = std::abs (scale - backgroundScale) > 0.01f && !takingSnapshot;

    if (!backgroundCache.isValid() || key != backgroundKey || scaleChanged)
        renderBackgroundCache (scale, key);

    g.setOpacity (1.0f);
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
    // Stretching the physical-pixel picture into the canvas rectangle maps it back to design
    // units.
    g.drawImage (backgroundCache, EditorDesign::canvas.toFloat(), juce::RectanglePlacement::stretchToFit);
}

void QuorpSidechainEditor::renderBackgroundCache (float scale, int32_t key)
{
    backgroundScale = scale;
    backgroundKey = key;

    // Ties to even, the default rounding mode.
    const auto width = (int) std::lrint ((float) EditorDesign::canvasWidth * scale);
    const auto height = (int) std::lrint ((float) EditorDesign::canvasHeight * scale);

    // The noisy background texture is rebuilt only when the pixel size or skin changes; page and
    // band switches reuse it.
    if (backgroundTexture.getWidth() != width || backgroundTexture.getHeight() != height
        || backgroundTextureSkin != lu::getSkin())
    {
        backgroundTexture = lu::renderBackground (width, height);
        backgroundTextureSkin = lu::getSkin();
    }

    // Made without clearing, because the texture drawn next has the same width and height and
    // covers it.
    backgroundCache = juce::Image (juce::Image::RGB, width, height, false);
    juce::Graphics g (backgroundCache);
    g.drawImageAt (backgroundTexture, 0, 0);
    // The scale is added after the texture, which is already in physical pixels. The decorations
    // are drawn in design units.
    g.addTransform (juce::AffineTransform::scale (scale));
    paintDecorations (g);
}

void QuorpSidechainEditor::paintDecorations (juce::Graphics& g)
{
    lu::drawPanel (g, headerRect.expanded (6, 2).toFloat(), false, 10.0f);

    // The logo is a 32-unit square, 10 in from the header's left and vertically centred: top +
    // height / 2 − 15, with a negative height counted as 0.
    const juce::Rectangle<float> logo ((float) headerRect.getX() + 10.0f,
                                       (float) headerRect.getY() + (float) juce::jmax (0, headerRect.getHeight()) / 2.0f - 15.0f,
                                       32.0f, 32.0f);
    lu::drawLogo (g, logo);

    const juce::String title ("QUORP SIDECHAIN");
    const auto titleFont = lu::makeFont (30.0f, true);
    const auto titleWidth = lu::measureTextWidth (titleFont, title);
    // The title starts 10 units past the logo's right edge.
    const auto titleX = logo.getX() + 32.0f + 10.0f;
    g.setFont (titleFont);
    g.setColour (lu::Palette::duck);
    // The box is 4 units wider than the measured text and has no ellipsis, so the title is never
    // shortened.
    g.drawText (title, juce::Rectangle<float> (titleX, (float) headerRect.getY(), titleWidth + 4.0f, (float) headerRect.getHeight()),
                juce::Justification::centredLeft, false);

    g.setFont (lu::makeFont (13.0f, false));
    g.setColour (lu::Palette::textDim);
    // The subtitle starts 14 units after the title's measured end and may be ellipsised within its
    // 260 units.
    g.drawText ("curve ducker  /  ring mod",
                juce::Rectangle<float> (titleX + 14.0f + titleWidth, (float) headerRect.getY(), 260.0f, (float) headerRect.getHeight()),
                juce::Justification::centredLeft, true);

    lu::drawPanel (g, curvePanelRect.toFloat(), false, 9.0f);
    lu::drawPanel (g, pagePanelRect.toFloat(), true, 9.0f);
    // The page header is baked into the cache, which is why page and band are in the cache key.
    paintPageHeader (g);

    lu::drawPanel (g, triggerPanelRect.toFloat(), false, 9.0f);
    lu::drawSectionHeader (g, triggerPanelRect.toFloat(), "Trigger", lu::Palette::trigger);
    lu::drawPanel (g, timePanelRect.toFloat(), true, 9.0f);
    lu::drawSectionHeader (g, timePanelRect.toFloat(), "Time", lu::Palette::time);
    lu::drawPanel (g, outputPanelRect.toFloat(), false, 9.0f);
    lu::drawSectionHeader (g, outputPanelRect.toFloat(), "Output", lu::Palette::output);

    paintCaptions (g);
}

void QuorpSidechainEditor::paintPageHeader (juce::Graphics& g)
{
    const auto area = pagePanelRect.toFloat();

    // The Ring and Ducking headers carry the band name. Ducking takes the band's colour, while the
    // Fine header uses plain text colour and no band name.
    if (page == 0)
        lu::drawSectionHeader (g, area, "Ring" + bandSuffix (band), lu::Palette::ring);
    else if (page == 1)
        lu::drawSectionHeader (g, area, "Ducking" + bandSuffix (band), EditorDesign::bandColour (band));
    else
        lu::drawSectionHeader (g, area, "Fine", lu::Palette::text);
}

void QuorpSidechainEditor::paintCaptions (juce::Graphics& g)
{
    // A bold 13-unit font is used for every drawCaption call below.
    g.setFont (lu::makeFont (13.0f, true));

    if (page == 1)
        drawCaption (g, "STEREO", stereoBox.getBounds(), lu::Palette::text);

    if (page == 0)
        drawCaption (g, "CARRIER", carrierBox.getBounds(), lu::Palette::text);

    // The group captions and SOLO exist only on the Fine page.
    if (page != 2)
        return;

    // Read from the same enabled state that sets bit 64 of the cache key, so the dimming here
    // always matches the cached picture.
    const auto bandsEnabled = soloBox.isEnabled();
    drawCaption (g, "TRIGGER", detHpfKnob.getBounds().getUnion (holdKnob.getBounds()), lu::Palette::trigger);
    drawCaption (g, "TIME", lookaheadKnob.getBounds().getUnion (smoothKnob.getBounds()), lu::Palette::time);
    drawCaption (g, "BANDS  (MULTIBAND)", lowXKnob.getBounds().getUnion (soloBox.getBounds()),
                 lu::Palette::bands.withAlpha (bandsEnabled ? 1.0f : 0.4f));

    const auto solo = soloBox.getBounds();
    g.setFont (lu::makeFont (13.0f, false));
    g.setColour (lu::Palette::text.withAlpha (bandsEnabled ? 1.0f : 0.35f));
    // Unlike drawCaption, the label sits 17 units above the menu and is left-justified.
    g.drawText ("SOLO", juce::Rectangle<int> (solo.getX(), solo.getY() - 17, solo.getWidth(), 16), juce::Justification::centredLeft, true);
}
