// The scope's tape look: the lane picture at half resolution with noise specks, blown up onto
// the screen two rows at a time with a wobble, rare jolts and a travelling glitch band, then
// sparkles, a rolling bright band, scan lines with a sheen, the on-screen display and a frame.
#include "editor/VhsScreen.h"

#include "editor/TapeOverlay.h"

#include "ui/Palette.h"
#include "ui/Skin.h"

#include <algorithm>
#include <cmath>

namespace
{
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

    const juce::Rectangle<float> inner{ innerMargin, innerMargin, juce::jmax (width - 2.0f * innerMargin, 0.0f),
                                        juce::jmax (height - 2.0f * innerMargin, 0.0f) };
    const int lw = halfResolution (inner.getWidth()), lh = halfResolution (inner.getHeight());

    updateLanePicture (lw, lh);
    renderLanes (lw, lh);

    {
        juce::Graphics lanes (laneImage);
        sprinkleNoise (lanes, lw, lh);
    }

    const juce::Graphics::ScopedSaveState savedState (g);
    juce::Path clip;
    clip.addRoundedRectangle (inner, innerCorner);
    g.reduceClipRegion (clip);
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
    g.setOpacity (1.0f);

    drawBlownUpPicture (g, inner, lh);
    drawOnScreenDisplay (g, inner);

    g.setColour (juce::Colour (0xffcfe8ff).withAlpha (0.35f));
    g.drawRoundedRectangle (inner, innerCorner, 1.0f);
}

// The inner area is covered whole by the blown-up picture, which is opaque, except in its
// rounded corners and along its edges, so the screen's fill leaves out the rest of it.
void VhsScreen::drawScreenFrame (juce::Graphics& g, float width, float height)
{
    g.setColour (lu::Palette::duck.withAlpha (0.1f));
    g.drawRoundedRectangle (1.0f, 1.0f, juce::jmax (width - 2.0f, 0.0f), juce::jmax (height - 2.0f, 0.0f), screenCorner, 4.0f);

    const juce::Graphics::ScopedSaveState savedState (g);
    const auto inner = getLocalBounds().reduced ((int) innerMargin);
    const int corner = (int) innerCorner + 1;
    g.excludeClipRegion (inner.reduced (corner, 1));
    g.excludeClipRegion (inner.reduced (1, corner));
    g.setColour (lu::Palette::screen);
    g.fillRoundedRectangle (2.0f, 2.0f, juce::jmax (width - 4.0f, 0.0f), juce::jmax (height - 4.0f, 0.0f), screenCorner);
}

void VhsScreen::updateLanePicture (int lw, int lh)
{
    if (laneImage.getWidth() != lw || laneImage.getHeight() != lh)
    {
        for (auto* picture : { &laneImage, &laneBackground, &laneGround, &beneathSidechain, &cleanLanes })
            *picture = juce::Image (juce::Image::RGB, lw, lh, true);

        juce::Graphics g (laneBackground);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff070a1e), 0.0f, 0.0f, juce::Colour (0xff111a48), 0.0f, (float) lh, false));
        g.fillRect (0, 0, lw, lh);

        groundGrid = {};
    }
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

// The lane picture reaches the screen blown up, with the glitch sparkles, the rolling band, the
// scan lines and the sheen over it. All of it is composed in a picture of the inner area's
// physical pixels, which starts out in the screen's fill (what the screen shows where a row pair
// thrown sideways leaves a gap) and reaches the screen in one unfiltered copy.
void VhsScreen::drawBlownUpPicture (juce::Graphics& g, juce::Rectangle<float> inner, int lh)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto physical = (inner * scale).getSmallestIntegerContainer();
    updateScanLineOverlay (inner, scale);

    if (blownUpImage.getWidth() != physical.getWidth() || blownUpImage.getHeight() != physical.getHeight())
        blownUpImage = juce::Image (juce::Image::RGB, juce::jmax (physical.getWidth(), 1), juce::jmax (physical.getHeight(), 1), true);

    {
        const juce::Image::BitmapData overlay (overlayImage, juce::Image::BitmapData::readOnly);
        const float travelled = std::fmod (time * rollingBandSpeed, inner.getHeight() + rollingBandHeight);
        tapeOverlay::lineTones (toneByLine, overlay, blownUpImage.getHeight(), (float) physical.getY() / scale, scale,
                                travelled + inner.getY() - rollingBandHeight, rollingBandHeight);
    }

    // The sparkles of a glitch lie between the rows and the layers over them; without them, the
    // rows are drawn toned at once.
    const bool sparkles = glitch >= 0.0f;

    {
        juce::Image::BitmapData picture (blownUpImage, juce::Image::BitmapData::readWrite);
        fillWithScreenColour (picture, sparkles ? nullptr : toneByLine.data());
        drawRowPairs (picture, inner, physical.getPosition(), scale, lh, sparkles ? nullptr : toneByLine.data());
    }

    if (sparkles)
    {
        {
            juce::Graphics onPicture (blownUpImage);
            onPicture.addTransform (juce::AffineTransform::scale (scale).translated ((float) -physical.getX(), (float) -physical.getY()));
            drawGlitchSparkles (onPicture, inner);
        }

        juce::Image::BitmapData picture (blownUpImage, juce::Image::BitmapData::readWrite);
        tapeOverlay::apply (picture, toneByLine);
    }

    // A hair past the whole pixel, so that rounding in the transform cannot leave the copy just
    // short of it and turn it into a filtered drawing.
    constexpr float nudge = 1.0f / 64.0f;
    g.setOpacity (1.0f);
    g.drawImageTransformed (blownUpImage, juce::AffineTransform::translation ((float) physical.getX() + nudge, (float) physical.getY() + nudge)
                                              .scaled (1.0f / scale));
}

// What the screen's fill shows where a row pair thrown sideways leaves a gap.
void VhsScreen::fillWithScreenColour (juce::Image::BitmapData& picture, const LineTone* tones)
{
    const auto screen = lu::Palette::screen;
    const int channels[]{ screen.getRed(), screen.getGreen(), screen.getBlue() };
    const int indices[]{ juce::PixelRGB::indexR, juce::PixelRGB::indexG, juce::PixelRGB::indexB };

    for (int y = 0; y < picture.height; ++y)
    {
        auto* line = picture.getLinePointer (y);
        const auto tone = tones != nullptr ? tones[y] : LineTone();

        for (int c = 0; c < 3; ++c)
            line[indices[c]] = tone (channels[c]);

        // The first pixel, doubled until the line is full.
        for (int filled = 1; filled < picture.width; filled *= 2)
            std::copy_n (line, 3 * juce::jmin (filled, picture.width - filled), line + 3 * filled);
    }
}

// Each destination strip is a screen pixel taller than its two picture rows, so neighbouring
// strips overlap and no gap opens between rows thrown sideways by different amounts. A strip
// leaves out the pixels that the next one covers whole.
void VhsScreen::drawRowPairs (juce::Image::BitmapData& picture, juce::Rectangle<float> inner, juce::Point<int> origin,
                              float scale, int lh, const LineTone* tones)
{
    const float rowHeight = inner.getHeight() / (float) lh;
    const int destWidth = juce::roundToInt (inner.getWidth());
    const int destHeight = (int) std::ceil (2.0f * rowHeight) + 1;
    const float wobbleDepth = amount * 1.5f + 0.4f;
    rowPairAreas.clear();

    for (int r = 0; r < lh; r += 2)
    {
        float offset = wobbleDepth * std::sin (2.1f * time + (float) r * 0.09f * 9.0f);

        if (glitch >= 0.0f && std::abs ((float) r / (float) lh - glitch) < glitchBandHalfHeight)
            offset += random.nextFloat() * 30.0f + 14.0f;
        else if (random.nextFloat() < 0.002f)
            offset += random.nextFloat() * 20.0f - 10.0f;

        const juce::Rectangle<int> strip{ juce::roundToInt (inner.getX() + offset), juce::roundToInt (inner.getY() + (float) r * rowHeight),
                                          destWidth, destHeight };
        rowPairAreas.push_back ((strip.toFloat() * scale).translated ((float) -origin.x, (float) -origin.y));
    }

    const juce::Image::BitmapData source (laneImage, juce::Image::BitmapData::readOnly);

    for (size_t i = 0; i < rowPairAreas.size(); ++i)
    {
        const int r = 2 * (int) i;
        const auto hidden = i + 1 < rowPairAreas.size() ? RowPairBlowUp::wholePixelsOf (rowPairAreas[i + 1]) : juce::Rectangle<int>();
        rowPairBlowUp.drawRows (source, r, juce::jmin (lh - r, 2), picture, rowPairAreas[i], hidden, tones);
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

// The scan lines and the sheen, drawn once per physical size of the inner area.
void VhsScreen::updateScanLineOverlay (juce::Rectangle<float> inner, float scale)
{
    const int physicalWidth = juce::jmax (juce::roundToInt (inner.getWidth() * scale), 1);
    const int physicalHeight = juce::jmax (juce::roundToInt (inner.getHeight() * scale), 1);

    if (overlayImage.getWidth() == physicalWidth && overlayImage.getHeight() == physicalHeight)
        return;

    overlayImage = juce::Image (juce::Image::ARGB, physicalWidth, physicalHeight, true);
    juce::Graphics overlay (overlayImage);
    overlay.addTransform (juce::AffineTransform::scale (scale));

    overlay.setColour (juce::Colours::black.withAlpha (0.3f));

    for (int y = 0; (float) y < inner.getHeight(); y += scanLinePitch)
        overlay.fillRect (0.0f, (float) y, inner.getWidth(), 1.0f);

    overlay.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.05f), 0.0f, 0.0f, juce::Colours::transparentWhite,
                                                   0.0f, inner.getHeight() / 2.0f, false));
    overlay.fillRect (0.0f, 0.0f, inner.getWidth(), juce::jmax (inner.getHeight() / 2.0f, 0.0f));
}
