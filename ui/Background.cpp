/*
 * Renders the editor's background as an RGB image of the requested size. An artwork resource is
 * stretched over it if one loads; otherwise a board is drawn in vectors. The vector path builds
 * one BoardGeometry from the size and one Random from a fixed seed. It then paints, in order, the
 * board, scattered cards, curved traces, the dark central field with its rims, a sheen and four
 * screws, each layer over the last. Cards and traces share the Random, so their drawing order
 * fixes the pattern.
 */
#include "ui/Painters.h"

#include "ui/Palette.h"
#include "ui/Resources.h"

namespace lu
{

namespace
{
    // A fixed seed makes the same size render the same cards and traces every time.
    constexpr int backgroundSeed = 5756366;

    // Rectangles derived once from the image size and shared by every vector drawing step.
    struct BoardGeometry
    {
        juce::Rectangle<float> rim;         // R: the rounded board
        juce::Rectangle<float> field;       // F: where cards and traces may go
        juce::Rectangle<float> centre;      // C: the dark central field
        juce::Rectangle<float> innerCentre; // C': cards wholly inside it are hidden anyway

        BoardGeometry (int width, int height)
        {
            // Each size loses 8 pixels, clamped at zero. For example, 400 by 300 gives rim (4, 4,
            // 392, 292), field (18, 18, 364, 264), centre (50, 46, 300, 208) and innerCentre (60,
            // 56, 280, 188).
            const auto w = (float) juce::jmax (0, width - 8);
            const auto h = (float) juce::jmax (0, height - 8);
            rim = { 4.0f, 4.0f, w, h };
            field = rim.reduced (14.0f);
            centre = { 50.0f, 46.0f, juce::jmax (0.0f, w - 92.0f), juce::jmax (0.0f, h - 84.0f) };
            innerCentre = centre.reduced (10.0f);
        }
    };

    void drawPictureBackground (juce::Graphics& g, const juce::Image& picture, float width, float height)
    {
        g.fillAll (Palette::background);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.setOpacity (1.0f);
        // Drawn 5% larger and shifted back by 2.5%, so the picture overhangs each edge. For
        // example, width 400 spans x -10 to 410.
        g.drawImage (picture, { -0.025f * width, -0.025f * height, 1.05f * width, 1.05f * height },
                     juce::RectanglePlacement::stretchToFit);
    }

    void drawBoard (juce::Graphics& g, const BoardGeometry& geo)
    {
        const auto& r = geo.rim;
        juce::ColourGradient gradient (juce::Colour (0xff1b2540), r.getX(), r.getY(),
                                       juce::Colour (0xff0a0f1d), r.getRight(), r.getBottom(), false);
        gradient.addColour (0.5, juce::Colour (0xff121a2e));
        g.setGradientFill (gradient);
        g.fillRoundedRectangle (r, 40.0f);
    }

    bool liesInside (juce::Rectangle<float> card, juce::Rectangle<float> area)
    {
        // Edges may touch: a card flush with the area still counts as inside.
        return card.getX() >= area.getX() && card.getY() >= area.getY()
            && card.getRight() <= area.getRight() && card.getBottom() <= area.getBottom();
    }

    void drawCard (juce::Graphics& g, juce::Rectangle<float> card, int index)
    {
        const auto x = card.getX(), y = card.getY(), w = card.getWidth(), h = card.getHeight();

        // Every third card, starting with the first, gets the other tint.
        g.setColour (juce::Colour (index % 3 == 0 ? 0xff12402f : 0xff12284a).withAlpha (0.55f));
        g.fillRoundedRectangle (card, 3.0f);

        g.setColour (juce::Colour (0xff6fa8c8).withAlpha (0.18f));
        for (int j = 0; j < 4; ++j)
        {
            // Four rules spaced h / 4.5 apart, starting 5 below the top. For example, h 45 puts
            // them at 5, 15, 25 and 35.
            const auto lineY = y + 5.0f + (float) j * h / 4.5f;
            g.drawLine ({ x + 4.0f, lineY, x + w - 4.0f, lineY }, 0.8f);
        }

        g.setColour (juce::Colour (0xff0b0d12).withAlpha (0.8f));
        g.fillRect (x + w / 2.0f - 8.0f, y + h / 2.0f - 6.0f, 16.0f, 12.0f);
    }

    void drawCards (juce::Graphics& g, const BoardGeometry& geo, juce::Random& rng)
    {
        const auto& f = geo.field;

        for (int i = 0; i < 34; ++i)
        {
            // All four numbers are drawn for every card, hidden or not, so the sequence drawTraces
            // reads next never depends on which cards were skipped.
            const auto r1 = rng.nextFloat();
            const auto r2 = rng.nextFloat();
            const auto r3 = rng.nextFloat();
            const auto r4 = rng.nextFloat();
            // r4 and r3 place the card, r2 sets a width of 40 to 160, and r1 a height of 24 to 94.
            const juce::Rectangle<float> card { 18.0f + r4 * (f.getWidth() - 140.0f),
                                                18.0f + r3 * (f.getHeight() - 90.0f),
                                                40.0f + 120.0f * r2,
                                                24.0f + 70.0f * r1 };

            // Cards wholly inside innerCentre are skipped; the nearly opaque central field drawn
            // later covers that region.
            if (! liesInside (card, geo.innerCentre))
                drawCard (g, card, i);
        }
    }

    void drawTraces (juce::Graphics& g, const BoardGeometry& geo, juce::Random& rng)
    {
        static const juce::uint32 traceColours[] { 0xffff8a2a, 0xff3a7bff, 0xffe0303a };
        const auto& f = geo.field;

        for (int i = 0; i < 8; ++i)
        {
            const auto x0 = 18.0f + f.getWidth() * rng.nextFloat();
            // Each end is placed independently near the top or the bottom of the field, so a trace
            // may run along one edge or cross the board.
            const auto y0 = rng.nextBool() ? 26.0f : f.getBottom() - 8.0f;
            const auto x1 = 18.0f + f.getWidth() * rng.nextFloat();
            const auto y1 = rng.nextBool() ? 38.0f : f.getBottom() - 20.0f;

            juce::Path trace;
            trace.startNewSubPath (x0, y0);
            // The control points sit 80 pixels right of the start and 80 left of the end, so the
            // curve leaves its start and reaches its end roughly horizontally.
            trace.cubicTo (x0 + 80.0f, y0 + 0.1f * (y1 - y0), x1 - 80.0f, y1 - 30.0f, x1, y1);

            g.setColour (juce::Colour (traceColours[i % 3]).withAlpha (0.45f));
            g.strokePath (trace, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved,
                                                       juce::PathStrokeType::rounded));
        }
    }

    void drawCentralFieldAndRims (juce::Graphics& g, const BoardGeometry& geo)
    {
        const juce::Colour rimColour (0xffcfe8ff);

        // Drawn after the cards and traces, so the dark field at 0.93 alpha covers whatever
        // crosses the centre.
        g.setColour (juce::Colour (0xff070b16).withAlpha (0.93f));
        g.fillRoundedRectangle (geo.centre, 18.0f);
        g.setColour (rimColour.withAlpha (0.08f));
        g.drawRoundedRectangle (geo.centre, 18.0f, 1.0f);

        g.setColour (rimColour.withAlpha (0.28f));
        g.drawRoundedRectangle (geo.rim, 40.0f, 1.5f);
        g.setColour (rimColour.withAlpha (0.1f));
        g.drawRoundedRectangle (geo.rim.reduced (8.0f), 34.0f, 1.0f);
    }

    void drawSheen (juce::Graphics& g, const BoardGeometry& geo)
    {
        const auto& r = geo.rim;
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.06f), 4.0f, 4.0f,
                                                 juce::Colours::white.withAlpha (0.0f),
                                                 4.0f + 0.4f * r.getWidth(), 4.0f + 0.5f * r.getHeight(),
                                                 false));
        g.fillRoundedRectangle (r, 40.0f);
    }

    void drawScrew (juce::Graphics& g, float sx, float sy)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe8eef7), sx - 5.0f, sy - 5.0f,
                                                 juce::Colour (0xff3c4352), sx + 6.0f, sy + 6.0f, false));
        g.fillEllipse (sx - 8.0f, sy - 8.0f, 16.0f, 16.0f);

        g.setColour (juce::Colour (0xff20242c));
        g.drawLine ({ sx - 5.0f, sy - 1.0f, sx + 5.0f, sy + 1.0f }, 1.6f);
        g.drawLine ({ sx - 1.0f, sy - 5.0f, sx + 1.0f, sy + 5.0f }, 1.6f);
    }

    void drawScrews (juce::Graphics& g, const BoardGeometry& geo)
    {
        const auto& r = geo.rim;
        drawScrew (g, r.getX() + 24.0f, r.getY() + 24.0f);
        drawScrew (g, r.getRight() - 24.0f, r.getY() + 24.0f);
        drawScrew (g, r.getX() + 24.0f, r.getBottom() - 24.0f);
        drawScrew (g, r.getRight() - 24.0f, r.getBottom() - 24.0f);
    }

    void drawVectorBackground (juce::Graphics& g, int width, int height)
    {
        const BoardGeometry geo (width, height);
        juce::Random rng (backgroundSeed);

        g.fillAll (Palette::background);
        drawBoard (g, geo);
        drawCards (g, geo, rng);
        drawTraces (g, geo, rng);
        drawCentralFieldAndRims (g, geo);
        drawSheen (g, geo);
        drawScrews (g, geo);
    }
} // namespace

juce::Image renderBackground (int width, int height)
{
    // Sizes below 2 become 1, so the image is never empty. RGB leaves it without an alpha channel.
    juce::Image picture (juce::Image::RGB, width >= 2 ? width : 1, height >= 2 ? height : 1, true);
    juce::Graphics g (picture);

    // The resource lookup decides the path: if it yields no valid image, the vector board is
    // drawn.
    const auto artwork = loadImageResource ("bg_sidechain_jpg");

    if (artwork.isValid())
        drawPictureBackground (g, artwork, (float) picture.getWidth(), (float) picture.getHeight());
    else
        drawVectorBackground (g, picture.getWidth(), picture.getHeight());

    return picture;
}

} // namespace lu
