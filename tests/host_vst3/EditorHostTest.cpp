// The built VST3's editor in a host window: opened, resized by the host at the editor's fixed
// aspect and within its limits, closed and opened again, while another thread keeps processing
// audio, and again right after a state restore.
#include "HostedPlugin.h"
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

    // Between the two limits the aspect decides; the framework's rounding may add a pixel.
    const auto tooSmall = hostResize (300, 200);
    EXPECT_NEAR (tooSmall.getWidth(), 744, 1);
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
