/*
 * Tests that size changes the editor makes itself are passed to the host as resize requests, and
 * are undone when the host refuses. The fixture creates an embedded X11 GUI through the CLAP gui
 * extension and keeps the active editor. TearDown destroys the GUI and expects the editor to be
 * gone. size() reads the size the plugin reports to the host, which TestHost's recorded requests
 * are compared with.
 */
#include "InProcessPlugin.h"

#include <clap/ext/gui.h>

#include <gtest/gtest.h>

namespace wrapper_test
{
/** The editor changing its own size (its corner resizer, a stored scale) asks the host to
    resize, and goes back when the host refuses. */
class EditorResize : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (plugin.isInitialised());
        gui = plugin.extension<clap_plugin_gui_t> (CLAP_EXT_GUI);
        ASSERT_NE (gui, nullptr);
        ASSERT_TRUE (gui->create (plugin.get(), CLAP_WINDOW_API_X11, false));
        editor = plugin.processor().getActiveEditor();
        ASSERT_NE (editor, nullptr);
    }

    void TearDown() override
    {
        if (gui != nullptr)
            gui->destroy (plugin.get());

        EXPECT_EQ (plugin.processor().getActiveEditor(), nullptr);
    }

    std::pair<uint32_t, uint32_t> size() const
    {
        uint32_t width = 0, height = 0;
        EXPECT_TRUE (gui->get_size (plugin.get(), &width, &height));
        return { width, height };
    }

    clap_test::TestHost host;
    InProcessPlugin plugin{ host };
    const clap_plugin_gui_t* gui = nullptr;
    juce::AudioProcessorEditor* editor = nullptr;
};

TEST_F (EditorResize, TheHostIsAskedForTheEditorsNewSize)
{
    const auto [width, height] = size();
    // The host-side size can differ from the editor's by a scale. For example, a reported width of
    // 1240 and an editor width of 620 give a scale of 2.
    const auto scale = static_cast<double> (width) / editor->getWidth();

    editor->setSize (editor->getWidth() + 40, editor->getHeight() + 30);

    // TestHost records each request_resize call; one setSize must cause exactly one.
    ASSERT_EQ (host.resizeRequests.size(), 1u);
    EXPECT_EQ (host.resizeRequests[0].first, static_cast<uint32_t> (std::lround (editor->getWidth() * scale)));
    EXPECT_EQ (host.resizeRequests[0].second, static_cast<uint32_t> (std::lround (editor->getHeight() * scale)));
    // An accepted request also becomes the size get_size reports.
    EXPECT_EQ (size(), host.resizeRequests[0]);
}

TEST_F (EditorResize, ARefusedSizeIsUndone)
{
    const auto before = size();
    const auto editorWidth = editor->getWidth();
    host.acceptResizeRequests = false;

    editor->setSize (editorWidth + 100, editor->getHeight() + 100);

    EXPECT_EQ (host.resizeRequests.size(), 1u);
    // On refusal the editor returns to its previous size, and the reported size is unchanged.
    EXPECT_EQ (editor->getWidth(), editorWidth);
    EXPECT_EQ (size(), before);
}

TEST_F (EditorResize, AHostResizeIsNotSentBack)
{
    // adjust_size and set_size apply only to a resizable editor.
    if (!gui->can_resize (plugin.get()))
        GTEST_SKIP() << "the editor is not resizable";

    auto [width, height] = size();
    width += 120;
    height += 80;
    // adjust_size may change the asked size to an allowed one, and set_size is then given that
    // result.
    ASSERT_TRUE (gui->adjust_size (plugin.get(), &width, &height));
    ASSERT_TRUE (gui->set_size (plugin.get(), width, height));
    // A size set by the host must not come back as a request.
    EXPECT_TRUE (host.resizeRequests.empty());
    EXPECT_EQ (size(), std::make_pair (width, height));
}
} // namespace wrapper_test
