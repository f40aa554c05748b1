/*
 * Holds a JUCE plug-in editor as the only child of a component that is placed into a host X11
 * window. It converts sizes between the editor's logical pixels and the host's physical pixels
 * using the platform scale. Sizes requested by the host go through adjustPhysicalSize or
 * setPhysicalSize and fitToLimits. Resizes that the editor starts itself come through
 * childBoundsChanged, which asks the host through onEditorResized. applyingSize keeps the two
 * paths from reacting to each other, and acceptedEditorBounds holds the last size both sides
 * agreed on.
 */
#include "plugin/clap/EditorWindow.h"

#include <algorithm>
#include <cmath>

namespace qclap
{
EditorWindow::EditorWindow (juce::AudioProcessor& processorToUse, juce::AudioProcessorEditor& editorToHold,
                            ResizeRequest onEditorResizedToUse)
    : processor (processorToUse)
    , editor (&editorToHold)
    , onEditorResized (std::move (onEditorResizedToUse))
{
    setOpaque (true);
    editor->setTopLeftPosition (0, 0);
    addAndMakeVisible (*editor);
    acceptedEditorBounds = editor->getBoundsInParent();
    setSize (acceptedEditorBounds.getWidth(), acceptedEditorBounds.getHeight());
}

EditorWindow::~EditorWindow()
{
    // Popup menus are closed before the editor is removed and deleted.
    juce::PopupMenu::dismissAllActiveMenus();
    removeChildComponent (editor.get());

    // The processor must forget its editor before the editor goes.
    processor.editorBeingDeleted (editor.get());
    editor.reset();
}

void EditorWindow::attachTo (unsigned long x11Window)
{
    // The X11 window id is passed as the native parent handle.
    addToDesktop (0, reinterpret_cast<void*> (static_cast<juce::pointer_sized_uint> (x11Window)));
}

// The scale comes from the peer once the window is on the desktop, otherwise from the primary
// display, and otherwise is 1.
double EditorWindow::getPhysicalScale() const
{
    if (auto* peer = getPeer())
        return peer->getPlatformScaleFactor();

    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->scale;

    return 1.0;
}

EditorSize EditorWindow::toPhysical (juce::Rectangle<int> logical) const
{
    const auto scale = getPhysicalScale();
    return { static_cast<int> (std::lround (logical.getWidth() * scale)),
             static_cast<int> (std::lround (logical.getHeight() * scale)) };
}

EditorSize EditorWindow::getPhysicalSize() const
{
    return toPhysical (getLocalBounds());
}

EditorSizeLimits EditorWindow::getLogicalLimits() const
{
    EditorSizeLimits limits;

    if (auto* constrainer = editor->getConstrainer())
    {
        limits.minWidth = std::max (1, constrainer->getMinimumWidth());
        limits.minHeight = std::max (1, constrainer->getMinimumHeight());
        limits.maxWidth = std::max (limits.minWidth, constrainer->getMaximumWidth());
        limits.maxHeight = std::max (limits.minHeight, constrainer->getMaximumHeight());
        limits.fixedAspect = constrainer->getFixedAspectRatio();
    }

    return limits;
}

EditorSize EditorWindow::adjustPhysicalSize (EditorSize wanted) const
{
    if (!editor->isResizable())
        return getPhysicalSize();

    const auto scale = getPhysicalScale();
    // Flooring keeps the result within the wanted size, e.g. 1001 physical pixels at scale 2
    // becomes 500 logical pixels, that is 1000 physical.
    const EditorSize logical{ static_cast<int> (std::floor (wanted.width / scale)),
                              static_cast<int> (std::floor (wanted.height / scale)) };
    const auto fitted = fitToLimits (logical, getLogicalLimits());
    return toPhysical ({ fitted.width, fitted.height });
}

bool EditorWindow::setPhysicalSize (EditorSize size)
{
    const auto current = getPhysicalSize();

    // Asking for the current size succeeds even when the editor cannot resize.
    if (size.width == current.width && size.height == current.height)
        return true;

    if (!editor->isResizable())
        return false;

    const auto scale = getPhysicalScale();
    const auto fitted = fitToLimits ({ static_cast<int> (std::lround (size.width / scale)),
                                       static_cast<int> (std::lround (size.height / scale)) },
                                     getLogicalLimits());
    {
        // applyingSize makes childBoundsChanged ignore the editor's resize that follows, so the
        // host is not asked about a size it requested.
        const juce::ScopedValueSetter<bool> applying (applyingSize, true);
        editor->setSize (fitted.width, fitted.height);
        followEditor();
    }

    const auto now = getPhysicalSize();
    // The result is true only when the fitted size matches the request exactly; the host can then
    // query the real size.
    return now.width == size.width && now.height == size.height;
}

void EditorWindow::followEditor()
{
    acceptedEditorBounds = editor->getBoundsInParent();
    setSize (acceptedEditorBounds.getWidth(), acceptedEditorBounds.getHeight());
}

void EditorWindow::childBoundsChanged (juce::Component* child)
{
    // Only the editor's own resizes, and not the ones set here, are sent on to the host.
    if (child != editor.get() || applyingSize)
        return;

    const auto wanted = editor->getBoundsInParent();

    if (wanted.getWidth() == getWidth() && wanted.getHeight() == getHeight())
        return;

    // The editor resized itself (its corner resizer, a stored scale): ask the host to follow,
    // and go back to the last accepted size when it refuses.
    const juce::ScopedValueSetter<bool> applying (applyingSize, true);

    // With no callback the window always follows the editor.
    if (onEditorResized == nullptr || onEditorResized (toPhysical (wanted)))
        followEditor();
    else
        editor->setBounds (acceptedEditorBounds);
}
} // namespace qclap
