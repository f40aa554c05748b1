/*
 * Exposes the processor's editor to a CLAP host through the gui extension. The C functions in the
 * vtable reject null pointers, check the main-thread gate, and then forward to the GuiExtension of
 * the plug-in instance. GuiExtension holds at most one EditorWindow between create and destroy,
 * and converts sizes between CLAP's unsigned values and the window's int physical sizes. Only
 * embedded X11 windows are accepted. The size, parent and visibility calls all fail until create
 * has made a window. When the editor resizes itself, the window asks the host through
 * requestHostResize.
 */
#include "plugin/clap/GuiExtension.h"

#include "plugin/clap/CallGuard.h"
#include "plugin/clap/ClapPlugin.h"

#include <cstring>

namespace qclap
{
namespace
{
// Upper bound for host sizes turned into int: 65536. A host value such as 4000000000 becomes 65536
// instead of wrapping to a negative int.
constexpr uint32_t largestSize = 1u << 16;

GuiExtension& guiOf (const clap_plugin_t* plugin)
{
    return ClapPlugin::from (plugin).getGui();
}

bool onMainThread (const clap_plugin_t* plugin)
{
    // Every vtable function that touches the GUI goes through this first. When it returns false,
    // that function returns false or does nothing.
    return ClapPlugin::from (plugin).enterMainThreadCall();
}

bool CLAP_ABI isApiSupported (const clap_plugin_t*, const char* api, bool isFloating)
{
    return GuiExtension::isApiSupported (api, isFloating);
}

bool CLAP_ABI getPreferredApi (const clap_plugin_t*, const char** api, bool* isFloating)
{
    // Null out-pointers make the call fail instead of being written through.
    if (api == nullptr || isFloating == nullptr)
        return false;

    *api = CLAP_WINDOW_API_X11;
    *isFloating = false;
    return true;
}

bool CLAP_ABI create (const clap_plugin_t* plugin, const char* api, bool isFloating)
{
    // The thread check runs first, so the editor is only created from a call that passed it.
    return onMainThread (plugin) && guarded (false, [&]
                                             { return guiOf (plugin).create (api, isFloating); });
}

void CLAP_ABI destroy (const clap_plugin_t* plugin)
{
    if (onMainThread (plugin))
        guarded ([plugin]
                 { guiOf (plugin).destroy(); });
}

bool CLAP_ABI setScale (const clap_plugin_t*, double)
{
    // JUCE takes the scale of the display the window is on; the host's value is not applied.
    return false;
}

bool CLAP_ABI getSize (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height)
{
    // Null pointers are rejected before the thread check, and the thread check runs before the
    // window is consulted.
    return width != nullptr && height != nullptr && onMainThread (plugin) && guiOf (plugin).getSize (*width, *height);
}

bool CLAP_ABI canResize (const clap_plugin_t* plugin)
{
    return onMainThread (plugin) && guiOf (plugin).canResize();
}

bool CLAP_ABI getResizeHints (const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints)
{
    return hints != nullptr && onMainThread (plugin) && guiOf (plugin).getResizeHints (*hints);
}

bool CLAP_ABI adjustSize (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height)
{
    return width != nullptr && height != nullptr && onMainThread (plugin) && guiOf (plugin).adjustSize (*width, *height);
}

bool CLAP_ABI setSize (const clap_plugin_t* plugin, uint32_t width, uint32_t height)
{
    return onMainThread (plugin) && guarded (false, [&]
                                             { return guiOf (plugin).setSize (width, height); });
}

bool CLAP_ABI setParent (const clap_plugin_t* plugin, const clap_window_t* window)
{
    return window != nullptr && onMainThread (plugin) && guarded (false, [&]
                                                                  { return guiOf (plugin).setParent (*window); });
}

bool CLAP_ABI setTransient (const clap_plugin_t*, const clap_window_t*)
{
    return false; // embedded only
}

void CLAP_ABI suggestTitle (const clap_plugin_t*, const char*)
{
}

bool CLAP_ABI show (const clap_plugin_t* plugin)
{
    return onMainThread (plugin) && guarded (false, [plugin]
                                             { return guiOf (plugin).show(); });
}

bool CLAP_ABI hide (const clap_plugin_t* plugin)
{
    return onMainThread (plugin) && guarded (false, [plugin]
                                             { return guiOf (plugin).hide(); });
}

// The initialiser is positional, so its order must match the field order of clap_plugin_gui_t,
// from is_api_supported to hide.
const clap_plugin_gui_t vtable{ isApiSupported, getPreferredApi, create, destroy, setScale, getSize, canResize,
                                getResizeHints, adjustSize, setSize, setParent, setTransient, suggestTitle, show, hide };

uint32_t toHostSize (int size)
{
    // Negative sizes are clamped to 0 before the unsigned cast. For example, -5 reaches the host
    // as 0, not 4294967291.
    return static_cast<uint32_t> (std::max (size, 0));
}

int fromHostSize (uint32_t size)
{
    // Clamping happens before the cast, so the cast never overflows int.
    return static_cast<int> (std::min (size, largestSize));
}
} // namespace

GuiExtension::GuiExtension (juce::AudioProcessor& processorToUse, const HostContext& hostToUse)
    : processor (processorToUse)
    , host (hostToUse)
{
}

GuiExtension::~GuiExtension()
{
    // Takes the same path as the host's destroy call, so the window and the editor it owns go with
    // this object.
    destroy();
}

const clap_plugin_gui_t* GuiExtension::getVtable() noexcept
{
    return &vtable;
}

bool GuiExtension::isApiSupported (const char* api, bool isFloating) noexcept
{
    // A null api string, a floating window or any API other than X11 is refused.
    return !isFloating && api != nullptr && std::strcmp (api, CLAP_WINDOW_API_X11) == 0;
}

bool GuiExtension::create (const char* api, bool isFloating)
{
    // A second create is refused while a window exists, so the host must call destroy before
    // creating again. A processor without an editor is also refused.
    if (!isApiSupported (api, isFloating) || window != nullptr || !processor.hasEditor())
        return false;

    // createEditorIfNeeded may hand back an editor that already exists. A null result means the
    // processor gave none.
    auto* editor = processor.createEditorIfNeeded();

    if (editor == nullptr)
        return false;

    // The callback captures this, so the window must not outlive this object. Both destroy and the
    // destructor reset the window.
    window = std::make_unique<EditorWindow> (processor, *editor, [this] (EditorSize size)
                                             { return requestHostResize (size); });
    return true;
}

void GuiExtension::destroy()
{
    window.reset();
}

bool GuiExtension::requestHostResize (EditorSize physicalSize) const
{
    // Without a host gui extension or its request_resize, the editor's own new size is simply
    // accepted.
    if (host.gui == nullptr || host.gui->request_resize == nullptr)
        return true; // nobody to ask: the editor keeps the size it chose

    // The host's answer goes back to the window, which uses it to decide whether its new size
    // stands.
    return host.gui->request_resize (host.get(), toHostSize (physicalSize.width), toHostSize (physicalSize.height));
}

bool GuiExtension::getSize (uint32_t& width, uint32_t& height) const
{
    if (window == nullptr)
        return false;

    const auto size = window->getPhysicalSize();
    width = toHostSize (size.width);
    height = toHostSize (size.height);
    return true;
}

bool GuiExtension::canResize() const
{
    return window != nullptr && window->isResizable();
}

bool GuiExtension::getResizeHints (clap_gui_resize_hints_t& hints) const
{
    if (window == nullptr)
        return false;

    // Both axes follow the editor's single resizable flag.
    const auto resizable = window->isResizable();
    const auto aspect = window->getLogicalLimits().fixedAspect;
    // A fixedAspect of 0 or below means no fixed ratio. preserve_aspect_ratio is set only for a
    // positive aspect on a resizable editor, while the width/height fraction is filled in either
    // way.
    const auto fraction = toFraction (aspect);

    hints.can_resize_horizontally = resizable;
    hints.can_resize_vertically = resizable;
    hints.preserve_aspect_ratio = resizable && aspect > 0.0;
    hints.aspect_ratio_width = fraction.width;
    hints.aspect_ratio_height = fraction.height;
    return true;
}

bool GuiExtension::adjustSize (uint32_t& width, uint32_t& height) const
{
    // A fixed-size editor refuses adjustment and leaves the host's values as they were.
    if (window == nullptr || !window->isResizable())
        return false;

    // Host values are clamped into int range, adjusted by the window, and written back in place.
    // For example, a wanted 100000 x 600 first becomes 65536 x 600.
    const auto adjusted = window->adjustPhysicalSize ({ fromHostSize (width), fromHostSize (height) });
    width = toHostSize (adjusted.width);
    height = toHostSize (adjusted.height);
    return true;
}

bool GuiExtension::setSize (uint32_t width, uint32_t height)
{
    // Returns false when the editor does not end up at the size asked for.
    return window != nullptr && window->setPhysicalSize ({ fromHostSize (width), fromHostSize (height) });
}

bool GuiExtension::setParent (const clap_window_t& parent)
{
    // The parent must itself be X11 with a non-zero window id; otherwise nothing is attached.
    if (window == nullptr || parent.api == nullptr || std::strcmp (parent.api, CLAP_WINDOW_API_X11) != 0 || parent.x11 == 0)
        return false;

    window->attachTo (parent.x11);
    // Success is judged by whether the window actually has a native peer after attachTo.
    return window->isOnDesktop();
}

bool GuiExtension::show()
{
    if (window == nullptr)
        return false;

    // Only visibility changes here. The window stays attached and keeps its editor until destroy.
    window->setVisible (true);
    return true;
}

bool GuiExtension::hide()
{
    if (window == nullptr)
        return false;

    window->setVisible (false);
    return true;
}
} // namespace qclap
