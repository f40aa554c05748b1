#pragma once

#include "editor/VhsScreen.h"
#include "processor/QuorpSidechainProcessor.h"
#include "tests/support/HostNotifications.h"
#include "tests/support/ScopePatterns.h"
#include "tests/ui/UiTestHelpers.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace scopetest
{

// The scope's size in the editor's design canvas.
constexpr int designWidth = 1132;
constexpr int designHeight = 186;

/** A processor and a scope on it with the design size. The scope's own timer is stopped, so
    that only the ticks a test makes move its animation. */
struct ScopeRig
{
    explicit ScopeRig (int width = designWidth, int height = designHeight)
    {
        makeScreen (width, height);
    }

    void makeScreen (int width = designWidth, int height = designHeight)
    {
        screen = std::make_unique<VhsScreen> (*processor);
        screen->stopTimer();
        screen->setBounds (0, 0, width, height);
    }

    ScopeData& scope() { return processor->engine.scope; }
    juce::ValueTree ui() { return processor->apvts.state.getOrCreateChildWithName ("UI", nullptr); }
    float innerWidth() const { return (float) screen->getWidth() - 16.0f; }
    double barMs() const { return screen->msPerColumn() * ScopeData::numColumns; }

    std::unique_ptr<QuorpSidechainProcessor> processor = std::make_unique<QuorpSidechainProcessor>();
    std::unique_ptr<VhsScreen> screen;
};

/** A scope in a window of its own, so that it is showing and takes real mouse events. */
class ScopeOnScreen : public ::testing::Test
{
protected:
    explicit ScopeOnScreen (int width = designWidth, int height = designHeight)
        : rig (width, height)
    {
    }

    void SetUp() override
    {
        rig.screen->addToDesktop (0);
        rig.screen->setVisible (true);
    }

    void TearDown() override { rig.screen->removeFromDesktop(); }

    ScopeRig rig;
};

/** The component painted at a display scale, as a window on a screen of that scale would. */
inline juce::Image render (juce::Component& component, float scale)
{
    return uitest::paintComponentAtScale (component, scale);
}

inline void writePng (const juce::Image& picture, const juce::String& name)
{
    ASSERT_TRUE (uitest::writePng (picture, juce::File (QS_SCOPE_PICTURE_DIR), name));
}

/** Sends real mouse events through the window's peer, as the user's mouse would, on a clock
    of its own so that clicks can be made into double-clicks or kept apart. */
class MouseDriver
{
public:
    explicit MouseDriver (juce::Component& windowContent)
        : window (windowContent)
    {
    }

    // Leaves no button held down for the next test's window.
    ~MouseDriver()
    {
        if (window.getPeer() != nullptr)
            send (lastPosition, juce::ModifierKeys());
    }

    void press (juce::Point<float> at, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        send (at, buttons);
    }

    void dragTo (juce::Point<float> at, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        send (at, buttons);
    }

    void release (juce::Point<float> at) { send (at, juce::ModifierKeys()); }

    void click (juce::Point<float> at, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
    {
        press (at, buttons);
        release (at);
    }

    void drag (juce::Point<float> from, float dx)
    {
        press (from);
        dragTo (from.translated (dx, 0.0f));
        release (from.translated (dx, 0.0f));
    }

    void doubleClick (juce::Point<float> at)
    {
        click (at);
        click (at);
    }

    void wheel (juce::Point<float> at)
    {
        juce::MouseWheelDetails details{};
        details.deltaY = 0.5f;
        moveTo (at);
        peer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, at, nextTime(), details);
    }

    void pinch (juce::Point<float> at)
    {
        moveTo (at);
        peer().handleMagnifyGesture (juce::MouseInputSource::InputSourceType::mouse, at, nextTime(), 1.5f);
    }

    /** Lets more than a double-click's time pass, so that the next click stands alone. */
    void pause() { clock += 2000; }

private:
    void moveTo (juce::Point<float> at) { send (at, juce::ModifierKeys()); }

    juce::ComponentPeer& peer()
    {
        auto* result = window.getPeer();
        jassert (result != nullptr);
        return *result;
    }

    juce::int64 nextTime() { return clock += 30; }

    void send (juce::Point<float> at, juce::ModifierKeys buttons)
    {
        lastPosition = at;
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                 juce::MouseInputSource::defaultPressure, 0.0f, nextTime());
    }

    juce::Component& window;
    juce::Point<float> lastPosition;
    juce::int64 clock = juce::Time::currentTimeMillis();
};

} // namespace scopetest
