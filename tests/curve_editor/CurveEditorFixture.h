#pragma once

#include "HostNotifications.h"
#include "editor/CurveEditor.h"
#include "processor/QuorpSidechainProcessor.h"
#include "processor/curves/CurveSanitising.h"
#include "tests/processor/CurveTestHelpers.h"
#include "tests/ui/UiTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace curvetest
{

/** The design size of the curve editor on the editor's canvas. */
constexpr int designWidth = 750;
constexpr int designHeight = 236;

/** A processor with a curve editor at its design size in a real window on the desktop, and a
    mouse driven through the window's peer, as the user's mouse would drive it. Event times run
    on a clock of their own, one second apart unless a double-click asks for less, so that no
    two separate clicks ever make a double-click. */
class CurveEditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editor.setBounds (40, 40, designWidth, designHeight);
        editor.addToDesktop (0);
        editor.setVisible (true);
        ASSERT_NE (editor.getPeer(), nullptr);
    }

    void TearDown() override
    {
        juce::ModifierKeys::currentModifiers = {};
        send (lastPosition, {});
        editor.removeFromDesktop();
    }

    /** Uses a curve (sanitised) for a curve index and slot, and redraws the view. */
    void useCurve (int curveIndex, int slot, Curve points)
    {
        processor.setCurve (curveIndex, slot, sanitiseCurve (std::move (points)));
        editor.refresh();
    }

    const Curve& curve (int curveIndex, int slot) const { return processor.curves[curveIndex][slot]; }
    const Curve& edited() const { return curve (editor.getCurveIndex(), editor.getSlot()); }

    juce::Point<float> pointOnScreen (size_t index) const
    {
        const auto& p = edited()[index];
        return editor.toScreen (p.x, p.y);
    }

    // --- the mouse ----------------------------------------------------------------------------

    void move (juce::Point<float> position, juce::ModifierKeys keys = {})
    {
        send (position, keys);
    }

    void press (juce::Point<float> position, juce::ModifierKeys keys = {},
                juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        send (position, keys);
        send (position, keys, buttons);
        heldButtons = buttons;
    }

    void dragTo (juce::Point<float> position, juce::ModifierKeys keys = {})
    {
        send (position, keys, heldButtons);
    }

    void release (juce::ModifierKeys keys = {})
    {
        send (lastPosition, keys);
        heldButtons = {};
    }

    void click (juce::Point<float> position, juce::ModifierKeys keys = {},
                juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        press (position, keys, buttons);
        release (keys);
    }

    void drag (juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys keys = {})
    {
        press (from, keys);
        dragTo (to, keys);
        release (keys);
    }

    /** Two clicks 40 ms apart at one place: JUCE reports the double-click after the second
        release. */
    void doubleClick (juce::Point<float> position)
    {
        send (position, {});
        clock += eventStepMs;

        for (int i = 0; i < 2; ++i)
        {
            sendAt (position, {}, juce::ModifierKeys::leftButtonModifier, doubleClickStepMs);
            sendAt (position, {}, {}, doubleClickStepMs);
        }
    }

    /** Moves the real pointer too, so that isMouseOver() and the mouse position are true. */
    void hoverAt (juce::Point<float> position, juce::ModifierKeys keys = {})
    {
        juce::Desktop::setMousePosition (editor.localPointToGlobal (position).roundToInt());
        move (position, keys);
    }

    /** Presses or releases modifier keys with the mouse where it is, as the keyboard would. */
    void changeKeys (juce::ModifierKeys keys)
    {
        juce::ModifierKeys::currentModifiers = keys;
        editor.getPeer()->handleModifierKeysChange();
    }

    QuorpSidechainProcessor processor;
    HostNotifications notifications{ processor };
    CurveEditor editor{ processor };

private:
    static constexpr juce::int64 eventStepMs = 1000;
    static constexpr juce::int64 doubleClickStepMs = 40;

    void send (juce::Point<float> position, juce::ModifierKeys keys, juce::ModifierKeys buttons = {})
    {
        sendAt (position, keys, buttons, eventStepMs);
    }

    void sendAt (juce::Point<float> position, juce::ModifierKeys keys, juce::ModifierKeys buttons, juce::int64 stepMs)
    {
        clock += stepMs;
        lastPosition = position;
        juce::ModifierKeys::currentModifiers = keys.withoutMouseButtons().withFlags (buttons.getRawFlags());

        if (auto* peer = editor.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons.withOnlyMouseButtons(),
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, clock);
    }

    juce::int64 clock = juce::Time::currentTimeMillis();
    juce::Point<float> lastPosition{ -100.0f, -100.0f };
    juce::ModifierKeys heldButtons;
};

inline juce::ModifierKeys ctrl()
{
    return juce::ModifierKeys::ctrlModifier;
}
inline juce::ModifierKeys alt()
{
    return juce::ModifierKeys::altModifier;
}
inline juce::ModifierKeys shift()
{
    return juce::ModifierKeys::shiftModifier;
}

/** The whole component painted as the window would paint it, at a display scale. */
inline juce::Image paintAtScale (juce::Component& component, float scale)
{
    return uitest::paintComponentAtScale (component, scale);
}

} // namespace curvetest
