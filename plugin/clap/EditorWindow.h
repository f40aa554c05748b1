#pragma once

#include "plugin/clap/EditorSizing.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace qclap
{
/** The top-level component placed in the host's window: it holds the processor's editor and
    follows its size. Sizes towards the host are physical pixels (CLAP's X11 convention); the
    editor works in JUCE's logical pixels. Message thread only. */
class EditorWindow final : public juce::Component
{
public:
    /** Called when the editor changed its own size; returns whether the host accepted the new
        physical size. */
    using ResizeRequest = std::function<bool (EditorSize physicalSize)>;

    EditorWindow (juce::AudioProcessor& processor, juce::AudioProcessorEditor& editor, ResizeRequest onEditorResized);
    ~EditorWindow() override;

    void attachTo (unsigned long x11Window);

    EditorSize getPhysicalSize() const;
    bool isResizable() const noexcept { return editor->isResizable(); }
    EditorSizeLimits getLogicalLimits() const;

    /** The physical size nearest to the wanted one that the editor accepts. */
    EditorSize adjustPhysicalSize (EditorSize wanted) const;
    /** Host-driven resize; returns whether the editor now has that physical size. */
    bool setPhysicalSize (EditorSize size);

    juce::AudioProcessorEditor& getEditor() noexcept { return *editor; }

    void childBoundsChanged (juce::Component* child) override;

private:
    double getPhysicalScale() const;
    EditorSize toPhysical (juce::Rectangle<int> logical) const;
    void followEditor();

    juce::AudioProcessor& processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    ResizeRequest onEditorResized;
    juce::Rectangle<int> acceptedEditorBounds;
    bool applyingSize = false;
};
} // namespace qclap
