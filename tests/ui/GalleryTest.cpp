/*
 * Builds boards of real components and direct painter calls over the editor background. Each test
 * renders one image and writes it with writePng, whose only check is that the write succeeded, so
 * the pixel contents are never compared. The Gallery fixture holds the shared look and feel for
 * each test, and CombosAndMenu draws its menu and resizers through it directly. Knobs also builds
 * a temporary knob on the desktop to capture its pressed look.
 */
#include "UiTestHelpers.h"

#include "ui/UiKit.h"

#include <gtest/gtest.h>

// Renders every painter and control of the kit into PNG files under the build tree, so that
// anyone can look at the product's vector look. Only the files themselves are checked.

namespace
{

juce::File galleryDirectory()
{
    // The output directory comes from the QS_UI_GALLERY_DIR macro, which must be defined when this
    // file is compiled.
    return juce::File (QS_UI_GALLERY_DIR);
}

void writePng (const juce::Image& picture, const juce::String& name)
{
    const auto file = galleryDirectory().getChildFile (name + ".png");
    // ASSERT_TRUE in a void helper returns only from the helper. A failed write marks the test
    // failed while the caller carries on, and the streamed path names the file.
    ASSERT_TRUE (uitest::writePng (picture, file)) << file.getFullPathName();
}

// Fills with Palette::background first, so translucent parts of the painter's output are seen
// against the editor colour and not against transparency.
juce::Image onEditorBackground (int width, int height, const std::function<void (juce::Graphics&)>& painter)
{
    return uitest::paintInto (width, height, [&] (juce::Graphics& g)
    {
        g.fillAll (lu::Palette::background);
        painter (g);
    });
}

class Gallery : public ::testing::Test
{
protected:
    // Holding the shared pointer keeps the look-and-feel holder alive for as long as the test
    // paints.
    std::shared_ptr<lu::DefaultLookAndFeelHolder> lookAndFeel = lu::getSharedLookAndFeel();
};

TEST_F (Gallery, Background)
{
    writePng (lu::renderBackground (1240, 818), "background");
}

TEST_F (Gallery, KnobPicture)
{
    writePng (lu::getKnobImage(), "knob_picture");
}

TEST_F (Gallery, Painters)
{
    // Three panels run across the top: drawPanel with false, drawPanel with true, and
    // drawPanelBody in FixedColours::panel. Each has a section header drawn over the same
    // rectangle.
    const auto picture = onEditorBackground (760, 420, [] (juce::Graphics& g)
    {
        lu::drawPanel (g, { 20.0f, 20.0f, 220.0f, 150.0f }, false, 9.0f);
        lu::drawSectionHeader (g, { 20.0f, 20.0f, 220.0f, 150.0f }, "Trigger", lu::Palette::trigger);
        lu::drawPanel (g, { 260.0f, 20.0f, 220.0f, 150.0f }, true, 9.0f);
        lu::drawSectionHeader (g, { 260.0f, 20.0f, 220.0f, 150.0f }, "Time", lu::Palette::time);
        lu::drawPanelBody (g, { 500.0f, 20.0f, 220.0f, 150.0f }, lu::FixedColours::panel, 9.0f);
        lu::drawSectionHeader (g, { 500.0f, 20.0f, 220.0f, 150.0f }, "Ducking  MID", lu::Palette::time);

        // The lamps form a 4 by 4 grid, with colour rows 36 apart from y 210 and level columns 40
        // apart from x 40. For example, the third colour at level 0.4 is centred at (120, 282).
        const juce::Colour lampColours[] { lu::Palette::duck, lu::Palette::ring, lu::Palette::bypass, lu::Palette::time };
        const float levels[] { 0.0f, 0.015f, 0.4f, 1.0f };
        for (int c = 0; c < 4; ++c)
            for (int l = 0; l < 4; ++l)
                lu::drawLamp (g, { 40.0f + 40.0f * (float) l, 210.0f + 36.0f * (float) c }, 12.0f, lampColours[c], levels[l]);

        lu::drawTextPill (g, { 220.0f, 200.0f, 140.0f, 26.0f }, "-12.0 dB", lu::Palette::duck);
        lu::drawTextPill (g, { 220.0f, 240.0f, 140.0f, 26.0f }, "LOOKAHEAD 10.0 ms", lu::Palette::time);
        // The last pill gets a 60-wide rectangle, against 140 for the other two.
        lu::drawTextPill (g, { 220.0f, 280.0f, 60.0f, 26.0f }, "TOO LONG FOR IT", lu::Palette::ring);

        // The same logo at 32 and at 160 pixels square.
        lu::drawLogo (g, { 400.0f, 200.0f, 32.0f, 32.0f });
        lu::drawLogo (g, { 460.0f, 200.0f, 160.0f, 160.0f });
    });

    writePng (picture, "painters");
}

// Buttons, switches and tabs in their states, one row each.
TEST_F (Gallery, Buttons)
{
    juce::Component board;
    board.setSize (760, 200);
    // Declared after board, so the OwnedArray is destroyed first and deletes each button while its
    // parent board still exists.
    juce::OwnedArray<juce::TextButton> buttons;

    // Each button is 30 high. configure runs after its bounds are set and before it joins the
    // board.
    const auto add = [&] (const juce::String& text, int x, int y, int w, auto&& configure)
    {
        auto* b = buttons.add (new juce::TextButton (text));
        b->setBounds (x, y, w, 30);
        configure (*b);
        board.addAndMakeVisible (b);
    };

    // The row at y 20 holds momentary buttons: plain, hover, pressed, disabled and a narrow one.
    // The row at y 70 holds click-toggling switches. The row at y 120 holds toggled and untoggled
    // buttons without click-toggling.
    add ("PLAIN", 20, 20, 100, [] (auto&) {});
    add ("HOVER", 130, 20, 100, [] (auto& b) { b.setState (juce::Button::buttonOver); });
    add ("PRESSED", 240, 20, 100, [] (auto& b) { b.setState (juce::Button::buttonDown); });
    add ("DISABLED", 350, 20, 100, [] (auto& b) { b.setEnabled (false); });
    add ("A>B", 460, 20, 48, [] (auto&) {});

    add ("MULTIBAND", 20, 70, 130, [] (auto& b) { b.setClickingTogglesState (true); b.setToggleState (true, juce::dontSendNotification);
                                                  // The colour property holds an int64 of the ARGB
                                                  // value, just as the button tests set it.
                                                  b.getProperties().set ("colour", (juce::int64) lu::Palette::bands.getARGB()); });
    add ("BYPASS", 160, 70, 110, [] (auto& b) { b.setClickingTogglesState (true);
                                                b.getProperties().set ("colour", (juce::int64) lu::Palette::bypass.getARGB()); });
    add ("LINK", 280, 70, 80, [] (auto& b) { b.setClickingTogglesState (true); b.setToggleState (true, juce::dontSendNotification);
                                             b.setEnabled (false); });
    add ("LISTEN SC", 370, 70, 124, [] (auto& b) { b.setClickingTogglesState (true); b.setToggleState (true, juce::dontSendNotification);
                                                   b.setState (juce::Button::buttonDown); });

    // The two RING buttons both carry quorp, one toggled on and one off.
    add ("RING", 20, 120, 100, [] (auto& b) { b.setToggleState (true, juce::dontSendNotification); b.getProperties().set ("quorp", true); });
    add ("DUCKING", 130, 120, 100, [] (auto&) {});
    add ("A", 240, 120, 30, [] (auto& b) { b.setToggleState (true, juce::dontSendNotification); });
    add ("B", 273, 120, 30, [] (auto&) {});
    add ("FINE", 320, 120, 80, [] (auto& b) { b.setToggleState (true, juce::dontSendNotification); });
    add ("RING", 410, 120, 100, [] (auto& b) { b.getProperties().set ("quorp", true); });

    // Passing false keeps each child's alpha level applied while the board is painted.
    const auto picture = onEditorBackground (760, 200, [&] (juce::Graphics& g) { board.paintEntireComponent (g, false); });
    writePng (picture, "buttons");
}

TEST_F (Gallery, CombosAndMenu)
{
    juce::Component board;
    board.setSize (760, 300);

    juce::ComboBox source, stereo;
    // Item IDs start at 1, so setSelectedId (1) selects Sidechain and setSelectedId (2) selects
    // Mid only.
    source.addItemList ({ "Sidechain", "MIDI", "Tempo", "SC + MIDI" }, 1);
    source.setSelectedId (1, juce::dontSendNotification);
    stereo.addItemList ({ "Stereo", "Mid only", "Side only" }, 1);
    stereo.setSelectedId (2, juce::dontSendNotification);
    stereo.setEnabled (false);
    source.setBounds (20, 20, 124, 28);
    stereo.setBounds (20, 60, 170, 28);
    board.addAndMakeVisible (source);
    board.addAndMakeVisible (stereo);

    auto& lf = lookAndFeel->lookAndFeel;
    const auto picture = onEditorBackground (760, 300, [&] (juce::Graphics& g)
    {
        board.paintEntireComponent (g, false);

        // Restores the origin when the lambda ends. setOrigin is relative to the current origin,
        // so the menu draws at (260, 20).
        juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (260, 20);
        const int width = 200, itemHeight = 24;
        // The height is six 24-pixel items plus 8. The items start at y 4 and end at 148, which
        // leaves 4 pixels of background above and below.
        lf.drawPopupMenuBackground (g, width, 6 * itemHeight + 8);
        // Covers active, ticked, highlighted and inactive items, with a separator between the
        // active and inactive groups.
        const struct { const char* text; bool separator, active, highlighted, ticked; } items[] {
            { "1/16", false, true, false, false }, { "1/8", false, true, false, true },
            { "1/4", false, true, true, false },   { "", true, true, false, false },
            { "1 bar", false, false, false, false }, { "2 bars", false, false, false, true },
        };
        for (int i = 0; i < 6; ++i)
            lf.drawPopupMenuItem (g, { 0, 4 + i * itemHeight, width, itemHeight }, items[i].separator, items[i].active,
                                  items[i].highlighted, items[i].ticked, false, items[i].text, {}, nullptr, nullptr);

        // The offsets add up from (260, 20), so the resizers land at (500, 20), (530, 20) and
        // (560, 20): idle, hovered, and hovered while dragging.
        g.setOrigin (240, 0);
        lf.drawCornerResizer (g, 24, 24, false, false);
        g.setOrigin (30, 0);
        lf.drawCornerResizer (g, 24, 24, true, false);
        g.setOrigin (30, 0);
        lf.drawCornerResizer (g, 24, 24, true, true);
    });

    writePng (picture, "combos_and_menu");
}

// Knobs enabled, disabled, bipolar and pressed; MORPH with its caption beside it.
TEST_F (Gallery, Knobs)
{
    juce::Component board;
    board.setSize (760, 240);
    juce::OwnedArray<lu::Knob> knobs;

    // origin defaults to a quiet NaN, and only PAN passes a value, 0.5.
    const auto add = [&] (const juce::String& label, juce::Colour colour, juce::Rectangle<int> bounds, double low,
                          double high, double value, bool enabled, double origin = std::numeric_limits<double>::quiet_NaN())
    {
        auto* k = knobs.add (new lu::Knob (label, colour, origin));
        // Every knob steps by 0.1, whatever its range.
        k->slider.setRange (low, high, 0.1);
        k->slider.setValue (value, juce::dontSendNotification);
        k->setEnabled (enabled);
        k->setBounds (bounds);
        board.addAndMakeVisible (k);
        return k;
    };

    add ("DEPTH", lu::Palette::duck, { 20, 10, 120, 150 }, 0.0, 100.0, 70.0, true);
    add ("SC GAIN", lu::Palette::trigger, { 150, 10, 89, 148 }, -24.0, 24.0, 9.0, true);
    add ("LENGTH", lu::Palette::time, { 250, 10, 88, 148 }, 0.0, 1.0, 0.4, false);
    add ("MIX", lu::Palette::output, { 350, 10, 150, 148 }, 0.0, 100.0, 100.0, true);
    add ("PAN", lu::Palette::ring, { 510, 10, 100, 148 }, 0.0, 1.0, 0.3, true, 0.5);
    // The returned pointer lets MORPH switch to the caption-beside layout inside its 160 by 28
    // box.
    add ("MORPH", lu::Palette::duck, { 20, 180, 160, 28 }, 0.0, 100.0, 35.0, true)->setLabelBeside (true);

    // Runs at once, so this temporary knob stays on the desktop only while it is pressed and
    // painted. A peer is needed to send real mouse events. A move, then a left-button press, then
    // a release are sent at (44, 80) in the knob's coordinates, and the snapshot is taken between
    // the press and the release.
    const auto pressed = [] () -> juce::Image
    {
        lu::Knob knob { "THRESH", lu::Palette::trigger };
        knob.slider.setRange (0.0, 24.0, 0.1);
        knob.slider.setValue (8.5, juce::dontSendNotification);
        knob.setBounds (100, 100, 89, 148);
        knob.addToDesktop (0);
        knob.setVisible (true);

        auto* peer = knob.getPeer();
        const auto send = [peer] (juce::ModifierKeys mods)
        {
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { 44.0f, 80.0f }, mods,
                                    juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
        };
        send ({});
        send (juce::ModifierKeys::leftButtonModifier);
        auto snapshot = uitest::paintComponent (knob);
        send ({});
        // Releasing and then leaving the desktop before returning leaves no window or held button
        // behind.
        knob.removeFromDesktop();
        return snapshot;
    }();

    const auto picture = onEditorBackground (760, 240, [&] (juce::Graphics& g)
    {
        board.paintEntireComponent (g, false);
        // The pressed snapshot sits at x 630, to the right of the board's knobs.
        g.drawImageAt (pressed, 630, 10);
    });

    writePng (picture, "knobs");
}

} // namespace
