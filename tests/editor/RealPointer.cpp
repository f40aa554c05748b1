/*
 * Drives the X server's real pointer for editor tests. The constructor opens the default display
 * and checks for the XTEST extension, and isAvailable reports both. moveTo, pressLeft and
 * releaseLeft each send one fake event and then sync, so the event has been handled before the
 * call returns.
 */
#include "RealPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace
{
Display* asDisplay (void* display)
{
    return static_cast<Display*> (display);
}
} // namespace

RealPointer::RealPointer()
{
    // With a null name Xlib uses the DISPLAY environment variable; when no server can be reached
    // the display stays null and isAvailable returns false.
    display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return;

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    hasXTest = XTestQueryExtension (asDisplay (display), &eventBase, &errorBase, &major, &minor) != 0;
}

RealPointer::~RealPointer()
{
    if (display == nullptr)
        return;

    // A left button still down when a test ends would stay down on the server, so it is released
    // before closing.
    if (leftHeld)
        releaseLeft();

    XCloseDisplay (asDisplay (display));
}

bool RealPointer::isAvailable() const noexcept
{
    return display != nullptr && hasXTest;
}

void RealPointer::moveTo (juce::Point<int> screenPosition)
{
    XTestFakeMotionEvent (asDisplay (display), -1, screenPosition.x, screenPosition.y, CurrentTime);
    flush();
}

void RealPointer::pressLeft()
{
    // Button 1 is the left button; True presses it, and the release below sends False.
    XTestFakeButtonEvent (asDisplay (display), 1, True, CurrentTime);
    leftHeld = true;
    flush();
}

void RealPointer::releaseLeft()
{
    XTestFakeButtonEvent (asDisplay (display), 1, False, CurrentTime);
    leftHeld = false;
    flush();
}

void RealPointer::flush()
{
    XSync (asDisplay (display), False);
}
