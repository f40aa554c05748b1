#pragma once

#include <gtest/gtest.h>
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

/** The component painted at a display scale, as a window on a screen of that scale would. */
inline juce::Image paintComponentAtScale (juce::Component& component, float scale)
{
    juce::Image picture (juce::Image::ARGB, juce::roundToInt ((float) component.getWidth() * scale),
                         juce::roundToInt ((float) component.getHeight() * scale), true);
    juce::Graphics g (picture);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, false);
    return picture;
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

/** Writes the picture as folder/name.png, making the folder, and reads it back.

    Tests run in parallel processes, and several may write the same picture at once: each writes
    a file of its own and moves it into place whole, so no one reads a half-written picture. */
inline ::testing::AssertionResult writePng (const juce::Image& picture, const juce::File& folder, const juce::String& name)
{
    if (! folder.createDirectory())
        return ::testing::AssertionFailure() << "cannot make " << folder.getFullPathName();

    const auto file = folder.getChildFile (name + ".png");
    juce::TemporaryFile written (file);

    {
        juce::FileOutputStream out (written.getFile());

        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (picture, out))
            return ::testing::AssertionFailure() << "cannot write " << written.getFile().getFullPathName();
    }

    const auto readBack = juce::ImageFileFormat::loadFrom (written.getFile());

    if (! written.overwriteTargetFileWithTemporary())
        return ::testing::AssertionFailure() << "cannot move the picture to " << file.getFullPathName();

    if (readBack.getBounds() != picture.getBounds())
        return ::testing::AssertionFailure() << "cannot read back " << file.getFullPathName();

    return ::testing::AssertionSuccess();
}

} // namespace uitest
