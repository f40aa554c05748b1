#include "WindowManagerAtoms.h"

#include <X11/Xlib.h>

#include <initializer_list>

namespace
{
XErrorHandler previousErrorHandler = nullptr;

/** Tests on one shared display open and close windows in several processes at once, and the
    framework asks X about windows of other processes (whether the focused window is one of
    its own) that may be gone by the time X answers. Outside a standalone application the
    framework installs no error handler of its own, and Xlib's default one ends the process;
    a host's handler would carry on, so this one does for a window that no longer exists. */
int carryOnPastVanishedWindows (Display* x, XErrorEvent* error)
{
    if (error->error_code == BadWindow)
        return 0;

    return previousErrorHandler != nullptr ? previousErrorHandler (x, error) : 0;
}
} // namespace

WindowManagerAtoms::WindowManagerAtoms()
{
    auto* x = XOpenDisplay (nullptr);
    display = x;

    if (x == nullptr)
        return;

    for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                        "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        XInternAtom (x, name, False);

    XSync (x, False);
    previousErrorHandler = XSetErrorHandler (carryOnPastVanishedWindows);
}

WindowManagerAtoms::~WindowManagerAtoms()
{
    if (display == nullptr)
        return;

    XSetErrorHandler (previousErrorHandler);
    XCloseDisplay (static_cast<Display*> (display));
}
