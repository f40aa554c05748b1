/*
 * Opens its own X connection, creates and maps an 800 x 600 top-level window and hands it to tests
 * as a clap_window_t, counting X errors instead of letting Xlib end the process. Xlib's error
 * handler is process-wide, so the count covers errors on every connection in the process, the
 * plug-in's included; each HostWindow that reaches the display resets it to zero.
 */
#include "HostWindow.h"

#include <X11/Xlib.h>

#include <initializer_list>

namespace clap_test
{
namespace
{
int xErrors = 0;

Display* asDisplay (void* display)
{
    return static_cast<Display*> (display);
}
} // namespace

HostWindow::HostWindow()
{
    // Opens the display named by DISPLAY; on failure the object stays empty, exists() is false and
    // the destructor does nothing.
    auto* x = XOpenDisplay (nullptr);
    display = x;

    if (x == nullptr)
        return;

    xErrors = 0;
    // Returning 0 lets the program go on after an error; the previous handler is kept to be put
    // back in the destructor.
    previousHandler = reinterpret_cast<void*> (XSetErrorHandler ([] (Display*, XErrorEvent*)
                                                                 {
                                                                     ++xErrors;
                                                                     return 0; }));

    // Passing False creates each atom if the server does not have it yet.
    for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                              "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE",
                              "_NET_WM_STATE_HIDDEN" })
        XInternAtom (x, name, False);

    window = XCreateSimpleWindow (x, DefaultRootWindow (x), 0, 0, 800, 600, 0, 0, 0);
    XMapWindow (x, window);
    // Flushing sends the map request now, before the plug-in is given the window.
    XFlush (x);
}

HostWindow::~HostWindow()
{
    if (display == nullptr)
        return;

    XDestroyWindow (asDisplay (display), window);
    XCloseDisplay (asDisplay (display));
    // The previous handler goes back only after the display is closed, so errors raised while
    // closing are still counted.
    XSetErrorHandler (reinterpret_cast<XErrorHandler> (previousHandler));
}

int HostWindow::errorCount() noexcept
{
    return xErrors;
}

clap_window_t HostWindow::clapWindow() const
{
    clap_window_t result{};
    result.api = CLAP_WINDOW_API_X11;
    result.x11 = window;
    return result;
}

int HostWindow::numberOfChildren() const
{
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    // XSync waits until the server has handled every request sent on this connection, so the tree
    // reflects them.
    XSync (asDisplay (display), False);
    XQueryTree (asDisplay (display), window, &root, &parent, &children, &count);

    // Xlib allocates the children list; only the count is kept.
    if (children != nullptr)
        XFree (children);

    return static_cast<int> (count);
}
} // namespace clap_test
