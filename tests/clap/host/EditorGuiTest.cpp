// The product's editor through the CLAP gui extension: its size, resize hints at its fixed
// aspect, size adjustment within its limits, the scale kept across closing and opening, and
// opening, resizing and closing while audio is processed on the audio thread.
#include "GuiFixture.h"
#include "StateText.h"

#include <atomic>
#include <cmath>
#include <string>
#include <thread>

namespace clap_test
{
namespace
{
// A size as the gui extension reports it; the defaulted equality and the stream operator let
// EXPECT_EQ compare sizes and print them.
struct Size
{
    uint32_t width = 0, height = 0;

    bool operator== (const Size&) const = default;
};

std::ostream& operator<< (std::ostream& out, const Size& size)
{
    return out << size.width << " x " << size.height;
}

/** At the design canvas's aspect 1240 : 818, to within the rounding of one pixel. */
bool atTheEditorsAspect (Size size)
{
    const auto wanted = static_cast<double> (size.width) * 818.0 / 1240.0;
    // Works out the height that keeps the aspect for this width and allows one pixel either way:
    // 1500 wide wants 989.52, so 990 passes.
    return std::abs (wanted - size.height) <= 1.0;
}

class EditorGui : public GuiFixture
{
protected:
    // create must come before set_parent and show; the main loop then runs for 200 ms before any
    // test reads the editor's size.
    void openGui()
    {
        ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
        const auto window = hostWindow.clapWindow();
        ASSERT_TRUE (gui->set_parent (plugin, &window));
        ASSERT_TRUE (gui->show (plugin));
        host.runMainLoop (std::chrono::milliseconds (200));
    }

    void closeGui()
    {
        gui->destroy (plugin);
        // Gives the host's main loop 50 ms after destroy before the test goes on.
        host.runMainLoop (std::chrono::milliseconds (50));
    }

    Size size() const
    {
        // A failed get_size is recorded through EXPECT_TRUE, but the size is still returned.
        Size result;
        EXPECT_TRUE (gui->get_size (plugin, &result.width, &result.height));
        return result;
    }

    Size adjusted (Size wanted) const
    {
        // adjust_size rewrites the wanted size in place, so the returned copy is the size the
        // editor would take.
        EXPECT_TRUE (gui->adjust_size (plugin, &wanted.width, &wanted.height));
        return wanted;
    }

    // Saves the state into a 4096-byte buffer and reads its uiScale attribute. A failed save or a
    // missing scale gives 0.0, which no expected scale equals.
    double storedScale() const
    {
        const auto saved = instance.saveState (4096);
        EXPECT_TRUE (saved.has_value());
        const auto text = saved.has_value() ? attributeInState (*saved, "uiScale") : std::string();
        return text.empty() ? 0.0 : std::stod (text);
    }

    const clap_plugin_gui_t* gui = instance.gui;
    const clap_plugin_t* plugin = instance.get();
};

TEST_F (EditorGui, OpensAtTheDesignSizeWithHintsAtItsAspect)
{
    openGui();

    EXPECT_EQ (size(), (Size{ 1240, 818 }));
    EXPECT_TRUE (gui->can_resize (plugin));

    clap_gui_resize_hints_t hints{};
    ASSERT_TRUE (gui->get_resize_hints (plugin, &hints));
    EXPECT_TRUE (hints.can_resize_horizontally);
    EXPECT_TRUE (hints.can_resize_vertically);
    EXPECT_TRUE (hints.preserve_aspect_ratio);
    // Cross-multiplied in 64 bits, so the hint must equal 1240 : 818 exactly, or a reduced form
    // such as 620 : 409, with no rounding and no overflow.
    EXPECT_EQ (static_cast<uint64_t> (hints.aspect_ratio_width) * 818u, static_cast<uint64_t> (hints.aspect_ratio_height) * 1240u)
        << hints.aspect_ratio_width << " : " << hints.aspect_ratio_height;
    closeGui();
}

TEST_F (EditorGui, AdjustSizeKeepsTheLimitsAndTheAspect)
{
    openGui();

    // The largest size is scale 1.75: 1240 × 1.75 = 2170, and 818 × 1.75 = 1431.5, rounded to
    // 1432. At 1500 × 1500 the width binds, and 989.5 rounds to 990. At 2000 × 900 the height
    // binds, which gives a width of 1364.
    EXPECT_EQ (adjusted ({ 3000, 3000 }), (Size{ 2170, 1432 }));
    EXPECT_EQ (adjusted ({ 1500, 1500 }), (Size{ 1500, 990 }));
    EXPECT_EQ (adjusted ({ 2000, 900 }), (Size{ 1364, 900 }));

    // The smallest size is scale 0.6: 744 wide, and 490.8 rounded to 491 high.
    EXPECT_EQ (adjusted ({ 100, 100 }), (Size{ 744, 491 }));

    for (const auto wanted : { Size{ 1000, 2000 }, Size{ 1777, 1111 }, Size{ 745, 492 }, Size{ 2169, 1500 } })
    {
        const auto got = adjusted (wanted);
        EXPECT_TRUE (atTheEditorsAspect (got)) << wanted << " became " << got;
        // Each result stays no wider than asked and within the 744 to 2170 width range.
        EXPECT_LE (got.width, std::max (wanted.width, 745u));
        EXPECT_GE (got.width, 744u);
        EXPECT_LE (got.width, 2170u);
    }

    closeGui();
}

TEST_F (EditorGui, SetSizeTakesSizesAtTheAspectAndTheScaleIsKept)
{
    openGui();

    EXPECT_FALSE (gui->set_size (plugin, 1500, 1500)) << "not a size the editor takes";
    EXPECT_TRUE (atTheEditorsAspect (size()));

    // 1364 / 1240 is scale 1.1, at which the height is 899.8, rounded to 900.
    ASSERT_TRUE (gui->set_size (plugin, 1364, 900));
    EXPECT_EQ (size(), (Size{ 1364, 900 }));
    // The scale is read from the state only after the main loop has run for a while following the
    // resize.
    host.runMainLoop (std::chrono::milliseconds (400));
    EXPECT_NEAR (storedScale(), 1.1, 1.0e-6);
    closeGui();

    // No set_size before this reopening, so the size must come back from the scale kept in the
    // instance's state.
    openGui();
    EXPECT_EQ (size(), (Size{ 1364, 900 })) << "the scale travels with the plug-in";
    closeGui();
}

// At and beyond its limits the editor takes exactly its smallest and largest sizes, whether a
// stored scale opens it there or the host asks for a size (adjusted, then set, as the CLAP gui
// extension has it), and then stores exactly that scale.
struct LimitCase
{
    const char* name;
    const char* storedScale; // empty: none stored
    Size asked;              // 0 x 0: the host asks for nothing
    Size expected;
};

void PrintTo (const LimitCase& limitCase, std::ostream* out)
{
    *out << limitCase.name;
}

class EditorGuiAtItsLimits : public EditorGui,
                             public ::testing::WithParamInterface<LimitCase>
{
protected:
    /** A fresh instance's state with the editor's scale stored in its "UI" node. */
    void storeScale (const std::string& scale)
    {
        const auto saved = instance.saveState (4096);
        ASSERT_TRUE (saved.has_value());
        auto xml = xmlInState (*saved);
        // The fresh state must not carry a scale already, or the inserted attribute would
        // duplicate it.
        ASSERT_EQ (xml.find ("uiScale"), std::string::npos);

        const auto ui = xml.find ("<UI");
        const auto attribute = " uiScale=\"" + scale + "\"";

        // Inserts the attribute after the three characters of "<UI" when that node exists.
        // Otherwise it adds a UI element before the last closing tag.
        if (ui != std::string::npos)
            xml.insert (ui + 3, attribute);
        else
            xml.insert (xml.rfind ("</"), "<UI" + attribute + "/>");

        ASSERT_TRUE (instance.loadState (stateWithXml (*saved, xml), 4096));
    }
};

TEST_P (EditorGuiAtItsLimits, TakesExactlyTheLimitSize)
{
    const auto& c = GetParam();
    // An empty storedScale means none is stored, and the asked size then sets the case.
    const std::string stored = c.storedScale;

    if (!stored.empty())
        storeScale (stored);

    openGui();

    // Asked 0 x 0: only the stored scale opens the editor, and that scale must read back
    // unchanged, even 0.3 or 2.5, which lie outside the limits.
    if (c.asked.width == 0)
    {
        EXPECT_EQ (size(), c.expected);
        EXPECT_EQ (storedScale(), std::stod (stored)) << "opening leaves the stored scale alone";
        closeGui();
        return;
    }

    const auto adjustedSize = adjusted (c.asked);
    EXPECT_EQ (adjustedSize, c.expected);
    EXPECT_TRUE (gui->set_size (plugin, adjustedSize.width, adjustedSize.height));
    EXPECT_EQ (size(), c.expected);

    // The scale is stored once the size has settled; as the editor works it out, in floats.
    const auto expectedScale = static_cast<float> (c.expected.width) / 1240.0f;
    // Polls up to 30 times at 100 ms each until the stored scale equals the float quotient, such
    // as 744 / 1240 = 0.6f or 2170 / 1240 = 1.75f.
    for (int wait = 0; wait < 30 && static_cast<float> (storedScale()) != expectedScale; ++wait)
        host.runMainLoop (std::chrono::milliseconds (100));

    EXPECT_EQ (static_cast<float> (storedScale()), expectedScale);
    EXPECT_EQ (size(), c.expected) << "and the size stays";
    closeGui();
}

// Stored 0.3 and 2.5 lie beyond the scales 0.6 and 1.75 and open the editor at the smallest and
// largest sizes. A 700 x 1000 request is too narrow even though it is tall enough, and 3000 x 1500
// is too tall.
INSTANTIATE_TEST_SUITE_P (
    Sizes, EditorGuiAtItsLimits,
    ::testing::Values (LimitCase{ "stored_below", "0.3", {}, { 744, 491 } }, LimitCase{ "stored_smallest", "0.6", {}, { 744, 491 } },
                       LimitCase{ "stored_largest", "1.75", {}, { 2170, 1432 } }, LimitCase{ "stored_above", "2.5", {}, { 2170, 1432 } },
                       LimitCase{ "asked_below", "", { 600, 300 }, { 744, 491 } }, LimitCase{ "asked_far_below", "", { 100, 100 }, { 744, 491 } },
                       LimitCase{ "asked_too_narrow", "", { 700, 1000 }, { 744, 491 } },
                       LimitCase{ "asked_smallest", "", { 744, 491 }, { 744, 491 } },
                       LimitCase{ "asked_above", "", { 4000, 3000 }, { 2170, 1432 } },
                       LimitCase{ "asked_too_tall", "", { 3000, 1500 }, { 2170, 1432 } },
                       LimitCase{ "asked_largest", "", { 2170, 1432 }, { 2170, 1432 } }),
    [] (const auto& info)
    { return std::string (info.param.name); });

// An audio thread processes 256-frame blocks the whole time, while the main thread opens, resizes,
// restores the state and closes the editor three times. The checks at the end require that audio
// actually ran, that the host counted no off-thread calls and that the host window recorded no
// errors.
TEST_F (EditorGui, OpensResizesAndClosesWhileAudioRunsAndRightAfterARestore)
{
    ASSERT_TRUE (instance.activate (48000.0, 256));
    const auto saved = instance.saveState (4096);
    ASSERT_TRUE (saved.has_value());

    std::atomic<bool> stopping{ false };
    std::atomic<int> blocks{ 0 };
    std::thread audio ([&]
                       {
                           while (! stopping)
                           {
                               AudioBlock block (256);
                               EventList events;
                               OutputEvents out;
                               instance.process (block, events, out);
                               ++blocks;
                           } });

    for (int round = 0; round < 3; ++round)
    {
        openGui();
        // A height of 2000 is more than these widths need. The test only requires set_size to take
        // the adjusted size and get_size to return it.
        const auto target = adjusted ({ 1000u + 200u * static_cast<uint32_t> (round), 2000u });
        EXPECT_TRUE (gui->set_size (plugin, target.width, target.height));
        host.runMainLoop (std::chrono::milliseconds (250));
        EXPECT_EQ (size(), target);

        EXPECT_TRUE (instance.loadState (*saved, 4096));
        closeGui(); // with the restore's redraw still on its way
    }

    stopping = true;
    audio.join();
    EXPECT_GT (blocks.load(), 10);
    EXPECT_EQ (host.offThreadCalls.load(), 0);
    EXPECT_EQ (HostWindow::errorCount(), 0);
}
} // namespace
} // namespace clap_test
