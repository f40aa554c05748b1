/*
 * Draws indicator lamps from embedded on and off pictures whose glass centre is recoloured per
 * lamp colour. Tinted pictures are cached by colour and state, and each is made once. drawLamp
 * draws a halo, then a shadow, then the off picture with the on picture faded in by level, and
 * falls back to a flat disc when the off picture is unavailable.
 */
#include "ui/Painters.h"

#include "ui/Resources.h"

#include <cmath>
#include <map>

namespace lu
{

namespace
{
    // The key packs the on flag into bit 24 and the RGB into the low 24 bits, and drops alpha, so
    // colours that differ only in alpha share an entry. For example, an on lamp in 0xff123456
    // gives the key 0x01123456.
    juce::uint32 lampKey (juce::Colour colour, bool on)
    {
        return ((on ? 1u : 0u) << 24) | (colour.getARGB() & 0x00ffffffu);
    }

    // Level arrives from meters and parameters; anything not a number is an unlit lamp.
    float sanitiseLevel (float level)
    {
        // Values are clamped to 0..1, so 1.7 becomes 1.
        return std::isfinite (level) ? juce::jlimit (0.0f, 1.0f, level) : 0.0f;
    }

    juce::Colour tintedGlassPixel (juce::Colour source, juce::Colour colour, bool on)
    {
        // An on lamp brightens the colour by up to 1.15 times the pixel's brightness, capped at 1.
        // An off lamp desaturates and dims it. Pixels brighter than 0.86 blend toward white, fully
        // at 1.0. For example, a brightness of 0.93 gives a highlight of 0.5 times the weight.
        // Alpha is taken from the source pixel.
        const auto brightness = source.getPerceivedBrightness();
        const auto tint = on ? colour.withMultipliedBrightness (juce::jmin (1.15f * brightness, 1.0f))
                             : colour.withMultipliedSaturation (0.8f).withMultipliedBrightness (0.55f * brightness);
        const auto weight = on ? 0.85f : 0.6f;
        const auto highlight = juce::jlimit (0.0f, 1.0f, (brightness - 0.86f) / 0.14f) * weight;
        return tint.interpolatedWith (juce::Colours::white, highlight).withAlpha (source.getFloatAlpha());
    }

    void drawHalo (juce::Graphics& g, juce::Point<float> c, float s, juce::Colour colour, float level)
    {
        // A radial glow reaching 1.8 times the lamp size, whose centre alpha rises with level.
        g.setGradientFill (juce::ColourGradient (colour.withAlpha (0.35f * level), c.x, c.y,
                                                 colour.withAlpha (0.0f), c.x + 1.8f * s, c.y, true));
        g.fillEllipse (c.x - 1.8f * s, c.y - 1.8f * s, 3.6f * s, 3.6f * s);
    }

    void drawLampPictures (juce::Graphics& g, juce::Rectangle<float> box, juce::Point<float> c, float s,
                           juce::Colour colour, float level, const juce::Image& off, const juce::Image& on)
    {
        // The saved state restores resampling quality and opacity for the caller.
        juce::Graphics::ScopedSaveState saved (g);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.setOpacity (1.0f);
        g.drawImage (off, box, juce::RectanglePlacement::stretchToFit);

        // The on picture is faded in by level over the off picture, plus a brighter inner glow.
        // Levels at or below 0.01 draw only the off picture.
        if (level > 0.01f)
        {
            g.setOpacity (level);
            g.drawImage (on, box, juce::RectanglePlacement::stretchToFit);
            g.setOpacity (1.0f);
            g.setGradientFill (juce::ColourGradient (colour.brighter (0.6f).withAlpha (0.3f * level), c.x, c.y,
                                                     colour.withAlpha (0.0f), c.x + 0.9f * s, c.y, true));
            g.fillEllipse (c.x - 0.9f * s, c.y - 0.9f * s, 1.8f * s, 1.8f * s);
        }
    }
} // namespace

juce::Image tintLampPicture (const juce::Image& source, juce::Colour colour, bool on)
{
    // Start from an exact copy, so the rim and the corners keep the source's bytes.
    auto tinted = source.convertedToFormat (juce::Image::ARGB).createCopy();
    const auto half = (float) source.getWidth() / 2.0f;

    for (int py = 0; py < tinted.getHeight(); ++py)
    {
        for (int px = 0; px < tinted.getWidth(); ++px)
        {
            // The radius is normalised so 1 is half the width; the width is used for both axes.
            // The mask is 1 inside 0.70 and fades to 0 at 0.74, so a radius of 0.72 gives a blend
            // of 0.5. Pixels further out are left untouched.
            const auto radius = std::hypot ((float) px + 0.5f - half, (float) py + 0.5f - half) / half;
            const auto mask = juce::jlimit (0.0f, 1.0f, (0.74f - radius) / 0.04f);

            if (mask > 0.0f)
            {
                const auto pixel = source.getPixelAt (px, py);
                tinted.setPixelAt (px, py, pixel.interpolatedWith (tintedGlassPixel (pixel, colour, on), mask));
            }
        }
    }

    return tinted;
}

const juce::Image& getLampImage (juce::Colour colour, bool on)
{
    // Entries are never evicted, so each colour and state pair is tinted only once.
    static std::map<juce::uint32, juce::Image> cache;
    const auto key = lampKey (colour, on);

    if (const auto found = cache.find (key); found != cache.end())
        return found->second;

    const auto source = loadImageResource (on ? "lamp_on_sidechain_png" : "lamp_off_sidechain_png");
    // The entry is created before the load, so a missing resource leaves an invalid image in the
    // cache, and later calls return it without loading again.
    auto& entry = cache[key];

    if (source.isValid())
        entry = tintLampPicture (source, colour, on);

    return entry;
}

void drawLamp (juce::Graphics& g, juce::Point<float> centre, float size, juce::Colour colour, float level)
{
    level = sanitiseLevel (level);
    const auto s = size;

    if (level > 0.02f)
        drawHalo (g, centre, s, colour, level);

    // The glass edge sits at 0.72 of the picture's half-width, so a picture of size/0.72 makes the
    // glass about size wide. For example, size 7 gives d of about 9.72.
    const auto d = s / 0.72f;
    const juce::Rectangle<float> box { centre.x - d / 2.0f, centre.y - d / 2.0f, d, d };

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    // A soft shadow offset down and to the right of the lamp.
    g.fillEllipse (box.reduced (0.03f * d).translated (0.05f * d, 0.08f * d));

    const auto& off = getLampImage (colour, false);
    const auto& on = getLampImage (colour, true);

    // Only the off picture's validity chooses the picture path. Otherwise the lamp is a flat disc
    // that blends from dark to bright with level.
    if (off.isValid())
    {
        drawLampPictures (g, box, centre, s, colour, level, off, on);
        return;
    }

    g.setColour (colour.darker (2.2f).interpolatedWith (colour.brighter (0.5f), level));
    g.fillEllipse (centre.x - s / 2.0f, centre.y - s / 2.0f, s, s);
}

} // namespace lu
