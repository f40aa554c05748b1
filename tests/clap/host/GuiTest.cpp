/*
 * Checks the plug-in's gui extension against a real X window from GuiFixture: which window APIs it
 * accepts, then the embedding cycle of create, set_parent, show, resize, hide and destroy. The
 * tests call host.runMainLoop between steps so that X requests and events from both sides are
 * handled before the host window's children are counted. Every test runs under GuiFixture's SetUp,
 * so it is skipped when DISPLAY is unset.
 */
#include "GuiFixture.h"

namespace clap_test
{
// Empty subclass that only gives the tests the suite name Gui.
class Gui : public GuiFixture
{
};

TEST_F (Gui, EmbeddedX11OnlyAndPrefersIt)
{
    const auto* gui = instance.gui;
    // Embedded X11 is the one accepted combination; X11 as a floating window and Wayland are both
    // refused.
    EXPECT_TRUE (gui->is_api_supported (instance.get(), CLAP_WINDOW_API_X11, false));
    EXPECT_FALSE (gui->is_api_supported (instance.get(), CLAP_WINDOW_API_X11, true));
    EXPECT_FALSE (gui->is_api_supported (instance.get(), CLAP_WINDOW_API_WAYLAND, false));

    const char* api = nullptr;
    bool floating = true;
    // Both out-values start at the opposite of the expected answer (null api, floating true), so a
    // call that returns true without writing them fails the checks below.
    ASSERT_TRUE (gui->get_preferred_api (instance.get(), &api, &floating));
    EXPECT_STREQ (api, CLAP_WINDOW_API_X11);
    EXPECT_FALSE (floating);
    // A floating create must fail as well, matching is_api_supported above.
    EXPECT_FALSE (gui->create (instance.get(), CLAP_WINDOW_API_X11, true));
}

TEST_F (Gui, OpensInTheHostWindowResizesAndCloses)
{
    const auto* gui = instance.gui;
    const auto* plugin = instance.get();
    ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));

    uint32_t width = 0, height = 0;
    // get_size works right after create, before any parent is set; the bounds only check that a
    // real editor size came back.
    ASSERT_TRUE (gui->get_size (plugin, &width, &height));
    EXPECT_GT (width, 100u);
    EXPECT_GT (height, 40u);

    const auto window = hostWindow.clapWindow();
    ASSERT_TRUE (gui->set_parent (plugin, &window));
    ASSERT_TRUE (gui->show (plugin));
    // The plug-in embeds through X, so the loop gives time for those requests before the child
    // count is taken.
    host.runMainLoop (std::chrono::milliseconds (300));
    EXPECT_EQ (hostWindow.numberOfChildren(), 1);

    clap_gui_resize_hints_t hints{};
    ASSERT_TRUE (gui->get_resize_hints (plugin, &hints));
    // The hints' horizontal flag must agree with can_resize, so a host reading either gets the
    // same answer.
    EXPECT_EQ (hints.can_resize_horizontally, gui->can_resize (plugin));

    if (gui->can_resize (plugin))
    {
        // The request exceeds the current size by arbitrary odd amounts, and adjust_size may only
        // shrink it: a 400 x 200 editor asking for 557 x 293 must get back no more than 557 x 293.
        uint32_t wantedWidth = width + 157, wantedHeight = height + 93;
        ASSERT_TRUE (gui->adjust_size (plugin, &wantedWidth, &wantedHeight));
        EXPECT_LE (wantedWidth, width + 157);
        EXPECT_LE (wantedHeight, height + 93);

        // With a fixed aspect ratio the adjusted size must keep it within 0.01; with hints of 2:1,
        // 556 x 278 passes and 557 x 293 does not.
        if (hints.preserve_aspect_ratio)
            EXPECT_NEAR (static_cast<double> (wantedWidth) / wantedHeight,
                         static_cast<double> (hints.aspect_ratio_width) / hints.aspect_ratio_height, 0.01);

        // The adjusted size is what gets applied, and get_size must then report it exactly.
        ASSERT_TRUE (gui->set_size (plugin, wantedWidth, wantedHeight));
        uint32_t nowWidth = 0, nowHeight = 0;
        ASSERT_TRUE (gui->get_size (plugin, &nowWidth, &nowHeight));
        EXPECT_EQ (nowWidth, wantedWidth);
        EXPECT_EQ (nowHeight, wantedHeight);
    }

    host.runMainLoop (std::chrono::milliseconds (100));
    // Each step is followed by a loop run so the plug-in's X requests reach the server before the
    // child count is checked.
    EXPECT_TRUE (gui->hide (plugin));
    host.runMainLoop (std::chrono::milliseconds (50));
    gui->destroy (plugin);
    host.runMainLoop (std::chrono::milliseconds (50));
    EXPECT_EQ (hostWindow.numberOfChildren(), 0);
    // The host's offThreadCalls counter and the X error count shared by HostWindow must both stay
    // at zero over the whole cycle.
    EXPECT_EQ (host.offThreadCalls.load(), 0);
    EXPECT_EQ (HostWindow::errorCount(), 0);
}

TEST_F (Gui, CanBeOpenedAgainAfterClosing)
{
    const auto* gui = instance.gui;
    const auto* plugin = instance.get();
    const auto window = hostWindow.clapWindow();

    // Two full open cycles on one instance; destroy without hide must leave the plug-in ready for
    // the next create.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
        ASSERT_TRUE (gui->set_parent (plugin, &window));
        ASSERT_TRUE (gui->show (plugin));
        host.runMainLoop (std::chrono::milliseconds (100));
        gui->destroy (plugin);
    }

    uint32_t width = 0, height = 0;
    EXPECT_FALSE (gui->get_size (plugin, &width, &height)); // no GUI now
}

TEST_F (Gui, KeepsProcessingWhileOpen)
{
    const auto* gui = instance.gui;
    const auto* plugin = instance.get();
    // The plug-in is activated before its editor opens, so audio and GUI run side by side.
    ASSERT_TRUE (instance.activate (48000.0, 256));
    ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
    const auto window = hostWindow.clapWindow();
    ASSERT_TRUE (gui->set_parent (plugin, &window));
    ASSERT_TRUE (gui->show (plugin));

    for (int i = 0; i < 20; ++i)
    {
        AudioBlock block (256);
        EventList events;
        // Each block carries a Mix value event at sample 10, stepping 0, 5, ... 95 over the 20
        // blocks, so the parameter changes while the editor is open.
        events.paramValue (10, instance.parameterNamed ("Mix").id, i * 5.0);
        OutputEvents out;
        ASSERT_EQ (instance.process (block, events, out), CLAP_PROCESS_CONTINUE);
        // The main loop runs between blocks, where the open editor does its work, as a host would
        // alternate the two.
        host.runMainLoop (std::chrono::milliseconds (10));
    }

    gui->destroy (plugin);
}
} // namespace clap_test
