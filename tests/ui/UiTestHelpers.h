#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>

namespace uitest
{

/** A cleared ARGB picture of the given size with everything the painter drew into it. */
inline juce::Image paintInto (int width, int height, const std::function<void (juce::Graphics&)>& painter)
{
    juce::Image picture (juce::Image::ARGB, width, height, true);
    juce::Graphics g (picture);
    painter (g);
    return picture;
}

/** A component as the user would see it (with its children), on a transparent ground. */
inline juce::Image paintComponent (juce::Component& component)
{
    return paintInto (component.getWidth(), component.getHeight(),
                      [&] (juce::Graphics& g) { component.paintEntireComponent (g, false); });
}

/** The largest difference of the four channels, 0 to 255. */
inline int channelDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()));
}

/** The highest alpha of any pixel in the area. */
inline int maxAlphaIn (const juce::Image& picture, juce::Rectangle<int> area)
{
    int result = 0;
    area = area.getIntersection (picture.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            result = juce::jmax (result, (int) picture.getPixelAt (x, y).getAlpha());

    return result;
}

/** The smallest box around every pixel whose alpha is above the threshold. */
inline juce::Rectangle<int> opaqueBounds (const juce::Image& picture, int alphaThreshold)
{
    juce::Rectangle<int> result;

    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt (x, y).getAlpha() > alphaThreshold)
                result = result.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                          : result.getUnion ({ x, y, 1, 1 });

    return result;
}

/** Writes a picture as a PNG file (its folder made if need be) and reads it back; true when
    what comes back has the picture's size. */
inline bool writePng (const juce::Image& picture, const juce::File& file)
{
    if (! file.getParentDirectory().createDirectory())
        return false;

    file.deleteFile();

    {
        juce::FileOutputStream out (file);

        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (picture, out))
            return false;
    }

    return juce::ImageFileFormat::loadFrom (file).getBounds() == picture.getBounds();
}

inline bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

} // namespace uitest
