#pragma once

/** JUCE 7 only looks up the window manager's atoms (WM_PROTOCOLS, WM_STATE, ...) but then uses
    them unchecked, so on a bare X server without a window manager (xvfb-run) the first desktop
    window fails with BadAtom. Interning the atoms first, on a connection kept open while
    windows are made (so that the server does not reset), lets tests open real windows.
    While it lives, an X error about a window that no longer exists (another test program's,
    on the shared display) does not end the program, as it would under Xlib's default handler.
    Needs X11 linked into the program. */
class WindowManagerAtoms
{
public:
    WindowManagerAtoms();
    ~WindowManagerAtoms();

    WindowManagerAtoms (const WindowManagerAtoms&) = delete;
    WindowManagerAtoms& operator= (const WindowManagerAtoms&) = delete;

    bool hasDisplay() const noexcept { return display != nullptr; }

private:
    void* display = nullptr; // the X Display, kept opaque so that Xlib's macros stay out of tests
};
