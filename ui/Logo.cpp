/*
 * Draws the logo, preferring an embedded SVG that is recoloured and rendered once into a 256 px
 * transparent picture. If the SVG is missing or fails to parse, the picture stays null, and every
 * call strokes a vector globe-and-arrow path scaled to the area instead. The picture is kept in a
 * function-local static, so the choice between the two is made once per process.
 */
#include "ui/Painters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/Palette.h"
#include "ui/Resources.h"

namespace lu
{

namespace
{
    constexpr int logoPictureSize = 256;

    juce::Image renderLogoPicture()
    {
        // findResource reports the byte count through size. A null result leaves the picture
        // empty, which switches drawLogo to the vector logo.
        int size = 0;
        const auto* data = findResource ("ploz_logo_sphere_svg", size);

        if (data == nullptr)
            return {};

        auto drawable = juce::Drawable::createFromImageData (data, (size_t) size);

        if (drawable == nullptr)
            return {};

        // White in the artwork becomes the duck accent colour.
        drawable->replaceColour (juce::Colours::white, Palette::duck);

        juce::Image picture (juce::Image::ARGB, logoPictureSize, logoPictureSize, true);
        juce::Graphics g (picture);
        // The drawable is fitted centred into the square, keeping its aspect ratio.
        drawable->drawWithin (g, { 0.0f, 0.0f, (float) logoPictureSize, (float) logoPictureSize },
                              juce::RectanglePlacement::centred, 1.0f);
        return picture;
    }

    // A globe with three meridians and three parallels, and an arrow curving around its foot.
    juce::Path makeVectorLogo (juce::Point<float> c, float r)
    {
        juce::Path logo;
        // The outer circle, then two narrower full-height ellipses that act as meridians.
        logo.addEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
        logo.addEllipse (c.x - 0.45f * r, c.y - r, 0.9f * r, 2.0f * r);
        logo.addEllipse (c.x - 0.85f * r, c.y - r, 1.7f * r, 2.0f * r);

        const auto addLine = [&logo, c, r] (float x0, float y0, float x1, float y1)
        {
            logo.startNewSubPath (c.x + x0 * r, c.y + y0 * r);
            logo.lineTo (c.x + x1 * r, c.y + y1 * r);
        };

        // Parallels at -0.4, 0 and 0.4 of the radius. The outer two end at 0.92, close to the
        // circle's width at that height (about 0.917).
        addLine (-0.92f, -0.4f, 0.92f, -0.4f);
        addLine (-1.0f, 0.0f, 1.0f, 0.0f);
        addLine (-0.92f, 0.4f, 0.92f, 0.4f);

        // The arrow's curve runs from lower left to lower right through a control point below the
        // globe. The two short lines from its tip form the arrowhead.
        logo.startNewSubPath (c.x - 0.6f * r, c.y + 0.62f * r);
        logo.quadraticTo (c.x, c.y + 1.18f * r, c.x + 0.72f * r, c.y + 0.5f * r);

        addLine (0.72f, 0.5f, 0.42f, 0.52f);
        addLine (0.72f, 0.5f, 0.68f, 0.8f);
        return logo;
    }

    void drawVectorLogo (juce::Graphics& g, juce::Rectangle<float> area)
    {
        const auto w = area.getWidth();
        const auto c = area.getCentre();
        const auto logo = makeVectorLogo (c, 0.42f * w);
        // The stroke is 5% of the area's width, but never thinner than 1.2 px.
        const auto thickness = juce::jmax (0.05f * w, 1.2f);

        g.setColour (Palette::duck.withAlpha (0.16f));
        const juce::PathStrokeType glowStroke (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
        // The glow is four faint strokes shifted 1.2 px up, down, left and right, drawn before the
        // solid stroke that covers their middle.
        for (const auto offset : { juce::Point<float> (0.0f, -1.2f), juce::Point<float> (0.0f, 1.2f),
                                   juce::Point<float> (-1.2f, 0.0f), juce::Point<float> (1.2f, 0.0f) })
            g.strokePath (logo, glowStroke, juce::AffineTransform::translation (offset));

        g.setColour (Palette::duck);
        g.strokePath (logo, juce::PathStrokeType (thickness, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));

        g.setColour (juce::Colours::white.withAlpha (0.9f));
        // A small white highlight on the upper left of the globe.
        g.fillEllipse (c.x - 0.22f * w, c.y - 0.24f * w, 0.13f * w, 0.09f * w);
    }
} // namespace

void drawLogo (juce::Graphics& g, juce::Rectangle<float> area)
{
    static const juce::Image logoPicture = renderLogoPicture();

    if (logoPicture.isNull())
    {
        drawVectorLogo (g, area);
        return;
    }

    // The saved state restores resampling quality and opacity after the picture is drawn.
    juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.setOpacity (1.0f);
    g.drawImage (logoPicture, area, juce::RectanglePlacement::centred);
}

} // namespace lu
