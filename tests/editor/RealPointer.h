#pragma once

#include <juce_graphics/juce_graphics.h>

/** The X server's own mouse pointer, moved and pressed through the XTEST extension, so that
    windows get the same events (and the system the same button state) as from a user's hand.
    Positions are in screen pixels. */
class RealPointer
{
public:
    RealPointer();
    ~RealPointer();

    RealPointer (const RealPointer&) = delete;
    RealPointer& operator= (const RealPointer&) = delete;

    bool isAvailable() const noexcept;

    void moveTo (juce::Point<int> screenPosition);
    void pressLeft();
    void releaseLeft();

private:
    void flush();

    void* display = nullptr; // the X Display, kept opaque so that Xlib's macros stay out of tests
    bool hasXTest = false;
    bool leftHeld = false;
};
