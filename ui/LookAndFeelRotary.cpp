/*
 * Draws rotary sliders as a recessed track arc, an accent arc from the value's origin to the
 * current value, and the shared knob picture rotated to the value angle. The origin comes from the
 * slider's "origin" property, which the Knob sets, or else from the range. Sizes scale from the
 * smaller side of the slider, and drawing stops early when they collapse.
 */
#include "ui/LucellLookAndFeel.h"

#include "ui/KnobImage.h"
#include "ui/Skin.h"

#include <cmath>

namespace lu
{

namespace
{
    // Where the value arc starts: the slider's "origin" when it has one, else its minimum,
    // or 0 when the range spans 0 (a bipolar control).
    double arcOriginOf (const juce::Slider& slider)
    {
        const auto& origin = slider.getProperties()["origin"];

        if (! origin.isVoid())
            return (double) origin;

        const auto minimum = slider.getMinimum();
        // For example, a range of -12..12 starts at 0, while 20..20000 starts at 20.
        return (minimum < 0.0 && slider.getMaximum() > 0.0) ? 0.0 : minimum;
    }

    juce::Path centredArc (juce::Point<float> centre, float radius, float fromAngle, float toAngle)
    {
        juce::Path arc;
        // The final true starts the arc as a new sub-path.
        arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromAngle, toAngle, true);
        return arc;
    }

    void drawTrack (juce::Graphics& g, const juce::Path& track, float thickness)
    {
        // The track is stroked 1.5 px wider than the value arc so it frames it. A faint white copy
        // 1 px lower shows as a bevel under the dark stroke.
        const juce::PathStrokeType stroke (thickness + 1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.strokePath (track, stroke, juce::AffineTransform::translation (0.0f, 1.0f));
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.strokePath (track, stroke);
    }

    void drawKnobPicture (juce::Graphics& g, juce::Point<float> centre, float discRadius, float angle, bool enabled)
    {
        const auto& picture = getKnobImage();
        const auto width = (float) picture.getWidth();

        // An empty picture has no width to scale by, so nothing is drawn.
        if (width <= 0.0f)
            return;

        // Move the picture's centre to the origin, rotate about it by the value angle, scale it to
        // the disc's diameter, then move it to the knob centre. For example, a 320 px picture on a
        // 20 px disc radius scales by 0.125.
        const auto transform = juce::AffineTransform::translation (-width / 2.0f, -(float) picture.getHeight() / 2.0f)
                                   .rotated (angle)
                                   .scaled (2.0f * discRadius / width)
                                   .translated (centre.x, centre.y);
        g.setOpacity (enabled ? 1.0f : 0.5f);
        g.drawImageTransformed (picture, transform, false);
        g.setOpacity (1.0f);
    }
} // namespace

void LucellLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // A 2 px margin on each side of the smaller dimension. For example, 60 x 50 gives a radius of
    // 23.
    const auto radius = ((float) juce::jmin (width, height) - 4.0f) / 2.0f;

    // A slider too small for a knob draws nothing rather than a mirrored picture.
    if (radius <= 0.0f)
        return;

    const juce::Point<float> centre { (float) x + (float) width / 2.0f, (float) y + (float) height / 2.0f };
    const auto arcRadius = 0.86f * radius;
    const auto thickness = juce::jmax (0.08f * radius, 2.0f);
    const auto accent = remapToCurrentSkin (slider.findColour (juce::Slider::rotarySliderFillColourId, false));
    const auto enabled = slider.isEnabled();

    drawTrack (g, centredArc (centre, arcRadius, rotaryStartAngle, rotaryEndAngle), thickness);

    const auto angleRange = rotaryEndAngle - rotaryStartAngle;
    // The origin value is mapped through the slider's own proportion (so skewed ranges are
    // respected) onto the same angle span as the value.
    const auto originAngle = rotaryStartAngle + angleRange * (float) slider.valueToProportionOfLength (arcOriginOf (slider));
    const auto valueAngle = rotaryStartAngle + angleRange * sliderPos;

    // No arc is drawn when the value sits on its origin. The jmin and jmax make the arc run
    // forward from whichever angle is smaller, so a value below the origin still draws.
    if (std::abs (valueAngle - originAngle) > 0.001f)
    {
        g.setColour (accent.withMultipliedAlpha (enabled ? 1.0f : 0.35f));
        g.strokePath (centredArc (centre, arcRadius, juce::jmin (originAngle, valueAngle), juce::jmax (originAngle, valueAngle)),
                      juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // The disc sits 1.4 track thicknesses inside the arc. For example, a radius of 23 gives an arc
    // radius of 19.78 and a thickness of 2 (0.08 x 23 = 1.84 is raised to 2), so the disc radius
    // is 16.98.
    const auto discRadius = arcRadius - 1.4f * thickness;

    if (discRadius <= 0.0f)
        return;

    // A shadow disc offset down and to the right, under the knob picture.
    g.setColour (juce::Colours::black.withAlpha (0.28f));
    g.fillEllipse (centre.x - discRadius + 0.1f * discRadius, centre.y - discRadius + 0.16f * discRadius,
                   2.0f * discRadius, 2.0f * discRadius);

    drawKnobPicture (g, centre, discRadius, valueAngle, enabled);
}

} // namespace lu
