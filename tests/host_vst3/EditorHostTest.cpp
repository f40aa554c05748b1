// The built VST3's editor in a host window: opened, resized by the host at the editor's fixed
// aspect and within its limits, closed and opened again, while another thread keeps processing
// audio, and again right after a state restore.
#include "HostedPlugin.h"
#include "HostedState.h"
#include "WindowManagerAtoms.h"

#include <atomic>
#include <thread>

namespace
{
/** A host's audio thread: processes blocks of the prepared plug-in until stopped. */
class AudioThread
{
public:
    AudioThread (juce::AudioPluginInstance& pluginToRun, int numChannels, int blockSize)
        : plugin (pluginToRun)
        , buffer (numChannels, blockSize)
    {
        thread = std::thread ([this]
                              { run(); });
    }

    ~AudioThread()
    {
        stopping = true;
        thread.join();
    }

    int blocks() const { return processed.load(); }

private:
    void run()
    {
        juce::MidiBuffer midi;
        juce::Random random (7);

        while (!stopping)
        {
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (channel, i, random.nextFloat() * 0.5f - 0.25f);

            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            plugin.processBlock (buffer, midi);
            ++processed;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    juce::AudioPluginInstance& plugin;
    juce::AudioBuffer<float> buffer;
    std::atomic<bool> stopping{ false };
    std::atomic<int> processed{ 0 };
    std::thread thread;
};

class HostedEditor : public HostedPluginTest
{
protected:
    void SetUp() override
    {
        HostedPluginTest::SetUp();
        ASSERT_TRUE (atoms.hasDisplay()) << "the editor tests need an X display (run under xvfb-run)";
        prepare();
        audio = std::make_unique<AudioThread> (*plugin, makeBuffer (1).getNumChannels(), defaultBlock);
    }

    void TearDown() override
    {
        closeEditor();
        audio.reset();
        HostedPluginTest::TearDown();
    }

    juce::AudioProcessorEditor& openEditor()
    {
        editor.reset (plugin->createEditorIfNeeded());
        EXPECT_NE (editor, nullptr);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        HostedPlugin::pumpMessages (300);
        return *editor;
    }

    void closeEditor()
    {
        editor.reset();
        HostedPlugin::pumpMessages (50);
    }

    /** Resizes the host window as a host does, then lets the editor settle. */
    juce::Rectangle<int> hostResize (int width, int height)
    {
        editor->setSize (width, height);
        HostedPlugin::pumpMessages (400);
        return editor->getLocalBounds();
    }

    /** JUCE 7's X embedding on the host side answers every size notification of the plug-in's
        window with a posted call that holds a raw pointer to the host window; closing the host
        window before that call has run crashes the host, whatever the plug-in does. So before
        a close that must come at once, the host window is hidden and its messages run. */
    void letHostWindowSettle()
    {
        editor->setVisible (false);
        HostedPlugin::pumpMessages (200);
    }

    static double aspectOf (juce::Rectangle<int> r) { return (double) r.getWidth() / r.getHeight(); }

    /** The editor's "uiScale" in the plug-in's saved state; 0 when there is none. */
    double storedScale() const
    {
        const auto xml = HostedState::productState (*plugin);
        const auto* ui = xml != nullptr ? xml->getChildByName ("UI") : nullptr;
        return ui != nullptr ? ui->getDoubleAttribute ("uiScale") : 0.0;
    }

    void storeScale (double scale)
    {
        auto xml = HostedState::productState (*plugin);
        ASSERT_NE (xml, nullptr);
        auto* ui = xml->getChildByName ("UI");

        if (ui == nullptr)
            ui = xml->createNewChildElement ("UI");

        ui->setAttribute ("uiScale", scale);
        HostedState::setComponentState (*plugin, HostedState::productBlock (*xml));
    }

    WindowManagerAtoms atoms;
    std::unique_ptr<AudioThread> audio;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

TEST_F (HostedEditor, OpensResizesAtItsAspectAndClosesWhileAudioRuns)
{
    ASSERT_TRUE (plugin->hasEditor());
    auto& window = openEditor();
    EXPECT_EQ (window.getWidth(), 1240);
    EXPECT_EQ (window.getHeight(), 818);

    const auto blocksBefore = audio->blocks();

    const auto larger = hostResize (1500, 900);
    EXPECT_NEAR (aspectOf (larger), 1240.0 / 818.0, 0.003);
    EXPECT_GT (larger.getWidth(), 1240);

    const auto tooLarge = hostResize (4000, 3000);
    EXPECT_EQ (tooLarge.getWidth(), 2170);
    EXPECT_EQ (tooLarge.getHeight(), 1432);

    const auto tooSmall = hostResize (300, 200);
    EXPECT_EQ (tooSmall.getWidth(), 744);
    EXPECT_EQ (tooSmall.getHeight(), 491);

    const auto chosen = hostResize (992, 700);
    EXPECT_NEAR (aspectOf (chosen), 1240.0 / 818.0, 0.003);
    HostedPlugin::pumpMessages (1000); // the editor stores its scale once the size has settled

    closeEditor();
    EXPECT_GT (audio->blocks(), blocksBefore + 10) << "audio kept running while the editor was open";

    // The scale travels with the plug-in: the next editor opens at the size the last one had.
    auto& reopened = openEditor();
    EXPECT_EQ (reopened.getWidth(), chosen.getWidth());
    EXPECT_NEAR (reopened.getHeight(), chosen.getHeight(), 1);
}

// At and beyond its limits the editor takes exactly its smallest and largest sizes, whether a
// stored scale opens it there or the host asks for a size, and then stores exactly that scale.
struct LimitCase
{
    const char* name;
    double storedScale;          // 0: none stored
    int askedWidth, askedHeight; // 0: the host asks for nothing
    int width, height;
};

void PrintTo (const LimitCase& c, std::ostream* out)
{
    *out << c.name;
}

class HostedEditorAtItsLimits : public HostedEditor,
                                public ::testing::WithParamInterface<LimitCase>
{
};

TEST_P (HostedEditorAtItsLimits, TakesExactlyTheLimitSize)
{
    const auto& c = GetParam();

    if (c.storedScale > 0.0)
        storeScale (c.storedScale);

    auto& window = openEditor();

    if (c.askedWidth > 0)
        hostResize (c.askedWidth, c.askedHeight);

    EXPECT_EQ (window.getWidth(), c.width);
    EXPECT_EQ (window.getHeight(), c.height);

    if (c.askedWidth == 0)
    {
        EXPECT_EQ (storedScale(), c.storedScale) << "opening leaves the stored scale alone";
        letHostWindowSettle();
        return;
    }

    // The scale is stored once the size has settled; as the editor works it out, in floats.
    const auto expectedScale = (float) c.width / 1240.0f;
    for (int wait = 0; wait < 30 && (float) storedScale() != expectedScale; ++wait)
        HostedPlugin::pumpMessages (100);

    EXPECT_EQ ((float) storedScale(), expectedScale);
    EXPECT_EQ (window.getWidth(), c.width) << "and the size stays";
    letHostWindowSettle();
}

INSTANTIATE_TEST_SUITE_P (
    Sizes, HostedEditorAtItsLimits,
    ::testing::Values (LimitCase{ "stored_below", 0.3, 0, 0, 744, 491 }, LimitCase{ "stored_smallest", 0.6, 0, 0, 744, 491 },
                       LimitCase{ "stored_largest", 1.75, 0, 0, 2170, 1432 }, LimitCase{ "stored_above", 2.5, 0, 0, 2170, 1432 },
                       LimitCase{ "asked_below", 0.0, 600, 300, 744, 491 }, LimitCase{ "asked_far_below", 0.0, 300, 200, 744, 491 },
                       LimitCase{ "asked_too_narrow", 0.0, 700, 1000, 744, 491 }, LimitCase{ "asked_smallest", 0.0, 744, 491, 744, 491 },
                       LimitCase{ "asked_above", 0.0, 4000, 3000, 2170, 1432 }, LimitCase{ "asked_too_tall", 0.0, 3000, 1500, 2170, 1432 },
                       LimitCase{ "asked_largest", 0.0, 2170, 1432, 2170, 1432 }),
    [] (const auto& info)
    { return std::string (info.param.name); });

TEST_F (HostedEditor, SurvivesAStateRestoreWhileOpenAndClosingRightAfterOne)
{
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);

    for (int round = 0; round < 3; ++round)
    {
        openEditor();
        plugin->setStateInformation (saved.getData(), (int) saved.getSize());
        HostedPlugin::pumpMessages (100);
        EXPECT_EQ (editor->getWidth(), 1240);

        hostResize (1364, 900);
        letHostWindowSettle();
        plugin->setStateInformation (saved.getData(), (int) saved.getSize());
        closeEditor(); // with the restore's redraw still on its way
    }

    EXPECT_GT (audio->blocks(), 0);
}
} // namespace
