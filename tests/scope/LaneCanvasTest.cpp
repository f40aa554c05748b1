// The lane picture's own path drawing puts down the same pixels as the framework's renderer,
// for a whole picture and, inside the clip, for a picture drawn again in parts.
#include "editor/LaneCanvas.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
constexpr int width = 90, height = 40;

struct CanvasCase
{
    const char* name;
    juce::Rectangle<int> clip;
    bool stroked;
    juce::uint32 colour;
};

// A busy lane shape: a closed band around a centre line that jumps from pixel to pixel, and
// reaches past both edges of the picture.
juce::Path makeBusyShape()
{
    std::mt19937 random (11);
    std::uniform_real_distribution<float> level (0.0f, 1.0f);
    juce::Path shape;
    shape.startNewSubPath (-3.0f, 20.0f);

    for (int x = -3; x <= width + 3; ++x)
        shape.lineTo ((float) x, 20.0f - 17.0f * level (random));

    for (int x = width + 3; x >= -3; --x)
        shape.lineTo ((float) x, 20.0f + 17.0f * level (random));

    shape.closeSubPath();
    return shape;
}

// Random colours, so that every blend has something to work on.
juce::Image makeGround()
{
    juce::Image picture (juce::Image::RGB, width, height, false);
    std::mt19937 random (5);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelAt (x, y, juce::Colour ((juce::uint32) random() | 0xff000000u));

    return picture;
}

class LaneCanvasDrawing : public ::testing::TestWithParam<CanvasCase>
{
protected:
    void drawWithRenderer (juce::Image& picture, const juce::Path& path) const
    {
        juce::Graphics g (picture);
        g.setColour (colour());

        if (GetParam().stroked)
            g.strokePath (path, stroke());
        else
            g.fillPath (path);
    }

    void drawWithCanvas (juce::Image& picture, const juce::Path& path) const
    {
        LaneCanvas canvas (picture, GetParam().clip);

        if (GetParam().stroked)
            canvas.strokePath (path, stroke(), colour());
        else
            canvas.fillPath (path, colour());
    }

    juce::Colour colour() const { return juce::Colour (GetParam().colour); }
    static juce::PathStrokeType stroke() { return { 1.4f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt }; }
};

// The renderer puts what lies right of a clip into the clip's last column, which callers draw
// one column wider for and put back; every other pixel must be the renderer's, to the level.
TEST_P (LaneCanvasDrawing, InsideTheClipEqualsTheRendererDrawingTheWholePicture)
{
    const auto path = makeBusyShape();
    const auto ground = makeGround();
    auto expected = ground.createCopy();
    auto drawn = ground.createCopy();
    drawWithRenderer (expected, path);
    drawWithCanvas (drawn, path);

    const auto clip = GetParam().clip;
    const int lastCompared = clip.getRight() == width ? width - 1 : clip.getRight() - 2;
    int wrong = 0;

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const bool inside = x >= clip.getX() && x <= lastCompared;
            const bool outside = x < clip.getX() || x >= clip.getRight();

            if (inside && drawn.getPixelAt (x, y) != expected.getPixelAt (x, y))
                ++wrong;
            if (outside && drawn.getPixelAt (x, y) != ground.getPixelAt (x, y))
                ++wrong;
        }

    EXPECT_EQ (wrong, 0);
}

INSTANTIATE_TEST_SUITE_P (Cases, LaneCanvasDrawing,
                          ::testing::Values (CanvasCase{ "wholeFillTranslucent", { 0, 0, width, height }, false, 0x73b7c0ffu },
                                             CanvasCase{ "wholeFillOpaque", { 0, 0, width, height }, false, 0xfff0f4ffu },
                                             CanvasCase{ "wholeStroke", { 0, 0, width, height }, true, 0xccff2050u },
                                             CanvasCase{ "middleFill", { 31, 0, 23, height }, false, 0x3820e0ffu },
                                             CanvasCase{ "middleStroke", { 17, 0, 9, height }, true, 0xf2b7c0ffu },
                                             CanvasCase{ "rightEdgeFill", { 70, 0, 20, height }, false, 0x9a6a7ad0u }),
                          [] (const auto& info)
                          { return std::string (info.param.name); });
} // namespace
