// The scope's tape look: the lane picture at half resolution with noise specks, blown up onto
// the screen two rows at a time with a wobble, rare jolts and a travelling glitch band, then
// sparkles, a rolling bright band, scan lines with a sheen, the on-screen display and a frame.
#include "editor/VhsScreen.h"

#include "ui/Palette.h"
#include "ui/Skin.h"

#include <cmath>

namespace
{
constexpr float innerMargin = 8.0f;
constexpr float innerCorner = 12.0f;
constexpr float screenCorner = 16.0f;
constexpr float glitchBandHalfHeight = 0.06f;
constexpr int sparkleCount = 160;
constexpr float rollingBandHeight = 60.0f;
constexpr float rollingBandSpeed = 25.0f; // px per second
constexpr int scanLinePitch = 3;

// The lane picture has half the inner area's resolution, but never fewer than 8 pixels.
int halfResolution (float size)
{
    const int half = (int) size / 2;
    return half < 9 ? 8 : half;
}
} // namespace

void VhsScreen::paint (juce::Graphics& g)
{
    lu::syncSkinFromProperty (*this);

    const auto width = (float) getWidth(), height = (float) getHeight();
    drawScreenFrame (g, width, height);

    const juce::Rectangle<float> inner { innerMargin, innerMargin, juce::jmax (width - 2.0f * innerMargin, 0.0f),
                                         juce::jmax (height - 2.0f * innerMargin, 0.0f) };
    const int lw = halfResolution (inner.getWidth()), lh = halfResolution (inner.getHeight());

    updateLanePicture (lw, lh);

    {
        juce::Graphics lanes (laneImage);
        renderLanes (lanes, lw, lh);
        sprinkleNoise (lanes, lw, lh);
    }

    const juce::Graphics::ScopedSaveState savedState (g);
    juce::Path clip;
    clip.addRoundedRectangle (inner, innerCorner);
    g.reduceClipRegion (clip);
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
    g.setOpacity (1.0f);

    drawRowPairs (g, inner, lw, lh);

    if (glitch >= 0.0f)
        drawGlitchSparkles (g, inner);

    drawRollingBand (g, inner);
    drawScanLineOverlay (g, inner);
    drawOnScreenDisplay (g, inner);

    g.setColour (juce::Colour (0xffcfe8ff).withAlpha (0.35f));
    g.drawRoundedRectangle (inner, innerCorner, 1.0f);
}

void VhsScreen::drawScreenFrame (juce::Graphics& g, float width, float height)
{
    g.setColour (lu::Palette::duck.withAlpha (0.1f));
    g.drawRoundedRectangle (1.0f, 1.0f, juce::jmax (width - 2.0f, 0.0f), juce::jmax (height - 2.0f, 0.0f), screenCorner, 4.0f);
    g.setColour (lu::Palette::screen);
    g.fillRoundedRectangle (2.0f, 2.0f, juce::jmax (width - 4.0f, 0.0f), juce::jmax (height - 4.0f, 0.0f), screenCorner);
}

void VhsScreen::updateLanePicture (int lw, int lh)
{
    if (laneImage.getWidth() != lw || laneImage.getHeight() != lh)
        laneImage = juce::Image (juce::Image::RGB, lw, lh, true);
}

void VhsScreen::sprinkleNoise (juce::Graphics& lanes, int lw, int lh)
{
    const int count = ((int) (amount * 500.0f) + 90) / 2;

    for (int i = 0; i < count; ++i)
    {
        lanes.setColour (juce::Colours::white.withAlpha (random.nextFloat() * 0.18f));
        const int y = random.nextInt (lh);
        const int x = random.nextInt (lw);
        lanes.fillRect (x, y, 1, 1);
    }
}

// Each destination strip is a screen pixel taller than its two picture rows, so neighbouring
// strips overlap and no gap opens between rows thrown sideways by different amounts.
void VhsScreen::drawRowPairs (juce::Graphics& g, juce::Rectangle<float> inner, int lw, int lh)
{
    const float rowHeight = inner.getHeight() / (float) lh;
    const int destWidth = juce::roundToInt (inner.getWidth());
    const int destHeight = (int) std::ceil (2.0f * rowHeight) + 1;
    const float wobbleDepth = amount * 1.5f + 0.4f;

    for (int r = 0; r < lh; r += 2)
    {
        float offset = wobbleDepth * std::sin (2.1f * time + (float) r * 0.09f * 9.0f);

        if (glitch >= 0.0f && std::abs ((float) r / (float) lh - glitch) < glitchBandHalfHeight)
            offset += random.nextFloat() * 30.0f + 14.0f;
        else if (random.nextFloat() < 0.002f)
            offset += random.nextFloat() * 20.0f - 10.0f;

        g.drawImage (laneImage, juce::roundToInt (inner.getX() + offset), juce::roundToInt (inner.getY() + (float) r * rowHeight),
                     destWidth, destHeight, 0, r, lw, juce::jmin (lh - r, 2), false);
    }
}

void VhsScreen::drawGlitchSparkles (juce::Graphics& g, juce::Rectangle<float> inner)
{
    const float base = glitch * inner.getHeight() + inner.getY();

    for (int i = 0; i < sparkleCount; ++i)
    {
        g.setColour (juce::Colours::white.withAlpha (random.nextFloat() * 0.5f));
        const float sparkleWidth = random.nextFloat() * 8.0f + 2.0f;
        const float y = (random.nextFloat() - 0.5f) * inner.getHeight() * 0.1f + base;
        const float x = random.nextFloat() * inner.getWidth() + inner.getX();
        g.fillRect (x, y, sparkleWidth, 1.0f);
    }
}

void VhsScreen::drawRollingBand (juce::Graphics& g, juce::Rectangle<float> inner)
{
    const float travelled = std::fmod (time * rollingBandSpeed, inner.getHeight() + rollingBandHeight);
    const float top = travelled + inner.getY() - rollingBandHeight;

    juce::ColourGradient band (juce::Colours::transparentWhite, 0.0f, top, juce::Colours::transparentWhite, 0.0f,
                               top + rollingBandHeight, false);
    band.addColour (0.5, juce::Colours::white.withAlpha (0.035f));
    g.setGradientFill (band);
    g.fillRect (inner.getX(), top, inner.getWidth(), rollingBandHeight);
}

// The scan lines and the sheen are drawn once per physical size of the inner area.
void VhsScreen::drawScanLineOverlay (juce::Graphics& g, juce::Rectangle<float> inner)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int physicalWidth = juce::jmax (juce::roundToInt (inner.getWidth() * scale), 1);
    const int physicalHeight = juce::jmax (juce::roundToInt (inner.getHeight() * scale), 1);

    if (overlayImage.getWidth() != physicalWidth || overlayImage.getHeight() != physicalHeight)
    {
        overlayImage = juce::Image (juce::Image::ARGB, physicalWidth, physicalHeight, true);
        juce::Graphics overlay (overlayImage);
        overlay.addTransform (juce::AffineTransform::scale (scale));

        overlay.setColour (juce::Colours::black.withAlpha (0.3f));

        for (int y = 0; (float) y < inner.getHeight(); y += scanLinePitch)
            overlay.fillRect (0.0f, (float) y, inner.getWidth(), 1.0f);

        overlay.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.05f), 0.0f, 0.0f,
                                                       juce::Colours::transparentWhite, 0.0f, inner.getHeight() / 2.0f, false));
        overlay.fillRect (0.0f, 0.0f, inner.getWidth(), juce::jmax (inner.getHeight() / 2.0f, 0.0f));
    }

    g.setOpacity (1.0f);
    g.drawImage (overlayImage, inner, juce::RectanglePlacement::stretchToFit, false);
}
