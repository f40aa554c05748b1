#pragma once

#include <juce_graphics/juce_graphics.h>

/** Draws paths into an RGB picture within a clip as the framework's renderer draws them, but so
    that a picture drawn again in parts is the picture drawn whole, and blending runs of pixels
    sixteen bytes at a time.

    The renderer blends a pixel it reaches alone and a pixel inside a run of like ones a level
    apart, and a clip's left edge makes its first pixel one reached alone. So the edge table here
    reaches a pixel further left than the clip, where it starts the runs cut by the clip, and
    that pixel is left as it is. */
class LaneCanvas
{
public:
    LaneCanvas (juce::Image& picture, juce::Rectangle<int> clip);

    void fillPath (const juce::Path& path, juce::Colour colour, const juce::AffineTransform& transform = {});
    void strokePath (const juce::Path& path, const juce::PathStrokeType& stroke, juce::Colour colour);

private:
    juce::Image::BitmapData pixels;
    juce::Rectangle<int> clip;
};
