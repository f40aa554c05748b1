#pragma once

#include "plugin/clap/EditorWindow.h"
#include "plugin/clap/HostContext.h"

#include <clap/ext/gui.h>

#include <memory>

namespace qclap
{
/** The gui extension: the processor's editor embedded in the host's X11 window. Every call
    is [main-thread], which is JUCE's message thread in this plug-in. */
class GuiExtension
{
public:
    GuiExtension (juce::AudioProcessor& processor, const HostContext& host);
    ~GuiExtension();

    static const clap_plugin_gui_t* getVtable() noexcept;
    static bool isApiSupported (const char* api, bool isFloating) noexcept;

    bool create (const char* api, bool isFloating);
    void destroy();
    bool getSize (uint32_t& width, uint32_t& height) const;
    bool canResize() const;
    bool getResizeHints (clap_gui_resize_hints_t& hints) const;
    bool adjustSize (uint32_t& width, uint32_t& height) const;
    bool setSize (uint32_t width, uint32_t height);
    bool setParent (const clap_window_t& window);
    bool show();
    bool hide();

    EditorWindow* getWindow() noexcept { return window.get(); }

private:
    bool requestHostResize (EditorSize physicalSize) const;

    juce::AudioProcessor& processor;
    const HostContext& host;
    std::unique_ptr<EditorWindow> window;
};
} // namespace qclap
