#pragma once

#include <clap/ext/gui.h>

namespace clap_test
{
/** A host window on the X display, as a host would give the plug-in to embed into. Like a
    host, it keeps X errors from ending the process and counts them instead; and it makes the
    atoms that a window manager would (the test display runs none, and JUCE would then ask for
    properties by no atom). */
class HostWindow
{
public:
    HostWindow();
    ~HostWindow();

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    static int errorCount() noexcept;

    bool exists() const noexcept { return display != nullptr; }

    clap_window_t clapWindow() const;

    /** The plug-in's window is a child of ours once embedded. */
    int numberOfChildren() const;

private:
    void* display = nullptr; // the X Display, kept opaque so that Xlib's macros stay out of tests
    unsigned long window = 0;
    void* previousHandler = nullptr;
};
} // namespace clap_test
