/*
 * Supplies the knob face picture that the rotary drawing rotates and scales. It uses the first
 * embedded image that loads, and otherwise draws a vector knob into a 320 x 320 ARGB image. The
 * vector knob is painted in layers (body, ticks, cap, sheen, ring, pointer), each over the
 * previous one. The picture is built once per process and kept in a function-local static.
 */
#include "ui/KnobImage.h"

#include "ui/Resources.h"

#include <cmath>

namespace lu
{

namespace
{
    // The picture is 320 px square with its centre at 160. A face radius of 153.6 is 0.48 of the
    // size, which leaves a margin of 6.4 px. The cap covers 0.82 of the face.
    constexpr int knobPictureSize = 320;
    constexpr float centre = 160.0f;
    constexpr float faceRadius = 153.6f;
    constexpr float capRadius = 0.82f * faceRadius;

    // Angles run clockwise from twelve o'clock.
    juce::Point<float> pointAt (float angle, float radius)
    {
        // Sine goes to x and negative cosine goes to y because screen y grows downward. For
        // example, angle 0 gives (160, 160 - radius), which is straight up.
        return { centre + radius * std::sin (angle), centre - radius * std::cos (angle) };
    }

    juce::Rectangle<float> circle (float radius)
    {
        return { centre - radius, centre - radius, 2.0f * radius, 2.0f * radius };
    }

    void drawBody (juce::Graphics& g)
    {
        g.setColour (juce::Colour (0xff1a1e27));
        g.fillEllipse (circle (faceRadius));
    }

    void drawTicks (juce::Graphics& g)
    {
        // 72 ticks spaced 5 degrees apart, in alternating colours, each running from 0.86 to 0.99
        // of the face radius.
        for (int i = 0; i < 72; ++i)
        {
            const auto angle = (float) i * juce::MathConstants<float>::twoPi / 72.0f;
            g.setColour (juce::Colour (i % 2 == 0 ? 0xff0d1016 : 0xff4a5263));
            g.drawLine ({ pointAt (angle, 0.86f * faceRadius), pointAt (angle, 0.99f * faceRadius) }, 3.0f);
        }
    }

    void drawCap (juce::Graphics& g)
    {
        // A radial gradient (true) centred up and to the left of the middle and reaching down to
        // the right, so the cap looks lit from the upper left.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff59627a),
                                                 centre - 0.328f * faceRadius, centre - 0.41f * faceRadius,
                                                 juce::Colour (0xff0c0f15),
                                                 centre + 0.492f * faceRadius, centre + 0.656f * faceRadius, true));
        g.fillEllipse (circle (capRadius));
    }

    void drawSheen (juce::Graphics& g)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x404c7dffu), centre, centre - capRadius,
                                                 juce::Colours::transparentBlack, centre, centre, false));
        g.fillEllipse (centre - 0.656f * faceRadius, centre - 0.779f * faceRadius,
                       1.312f * faceRadius, 0.82f * faceRadius);
    }

    void drawRing (juce::Graphics& g)
    {
        g.setColour (juce::Colour (0x30b08cffu));
        g.drawEllipse (circle (capRadius), 2.0f);
    }

    void drawPointer (juce::Graphics& g)
    {
        g.setColour (juce::Colours::white);
        // The pointer stands at twelve o'clock, starting 10 px inside the cap's top edge. The
        // rotary drawing turns the whole picture to show the value.
        g.fillRoundedRectangle (centre - 5.0f, centre - capRadius + 10.0f, 10.0f, 0.451f * faceRadius, 4.0f);
    }

    juce::Image drawVectorKnob()
    {
        juce::Image picture (juce::Image::ARGB, knobPictureSize, knobPictureSize, true);
        juce::Graphics g (picture);
        drawBody (g);
        drawTicks (g);
        drawCap (g);
        drawSheen (g);
        drawRing (g);
        drawPointer (g);
        return picture;
    }

    juce::Image makeKnobImage()
    {
        // The first resource that loads wins. The vector knob is drawn only when neither image is
        // valid.
        if (auto picture = loadImageResource ("knob_sidechain_png"); picture.isValid())
            return picture;

        if (auto picture = loadImageResource ("knob_v2_png"); picture.isValid())
            return picture;

        return drawVectorKnob();
    }
} // namespace

const juce::Image& getKnobImage()
{
    static const juce::Image knobPicture = makeKnobImage();
    return knobPicture;
}

} // namespace lu
