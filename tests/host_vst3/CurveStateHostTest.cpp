// Saving, restoring and sending curves through the built VST3, as a host does.
#include "HostedPlugin.h"
#include "HostedState.h"

#include <cmath>
#include <random>

namespace
{
using namespace HostedState;

// Any missing level (no state, no CURVES child, no attribute) yields an empty string, so a failed
// lookup shows as a mismatch rather than a crash.
juce::String curveText (juce::AudioPluginInstance& plugin, const char* key)
{
    const auto xml = productState (plugin);
    const auto* curves = xml != nullptr ? xml->getChildByName ("CURVES") : nullptr;
    return curves != nullptr ? curves->getStringAttribute (key) : juce::String();
}

// A missing UI element or attribute reads as 0. The tests expect one more for each transfer and
// each restore.
int curvesVersion (juce::AudioPluginInstance& plugin)
{
    const auto xml = productState (plugin);
    const auto* ui = xml != nullptr ? xml->getChildByName ("UI") : nullptr;
    return ui != nullptr ? ui->getIntAttribute ("curvesVersion") : 0;
}

// Each point is three comma-separated fields, and a semicolon ends each point, including the last.
constexpr const char* rampText = "0.00000,0.00000,0.0000;1.00000,1.00000,0.0000;";
constexpr const char* defaultDuckText = "0.00000,0.00000,0.0000;0.50000,1.00000,0.6000;1.00000,1.00000,0.0000;";

/** A sender's MIDI curve transfer of a straight ramp: reset, two digits per point, commit. */
juce::MidiBuffer rampTransfer()
{
    juce::MidiBuffer midi;
    int time = 0;
    // Note 0 on channel 14 opens the transfer. Events sit one sample apart so that their order is
    // fixed.
    midi.addEvent (juce::MidiMessage::noteOn (14, 0, (juce::uint8) 1), time++);

    for (int n = 0; n < 128; ++n)
    {
        // Values step by 125, so n = 127 reaches 15875, the largest value two base-126 digits can
        // hold.
        const auto k = 125 * n; // n / 127 of full scale (15875)
        // Each digit is shifted up by one so the velocity is 1..126 and never 0, which MIDI reads
        // as a note-off. For n = 127, the digits 125 and 125 go out as velocities 126 and 126.
        midi.addEvent (juce::MidiMessage::noteOn (15, n, (juce::uint8) (k / 126 + 1)), time++);
        midi.addEvent (juce::MidiMessage::noteOn (16, n, (juce::uint8) (k % 126 + 1)), time++);
    }

    // Note 1 on channel 14 commits. It shares the last time stamp but was added after the final
    // digit, so it follows that digit in the buffer.
    midi.addEvent (juce::MidiMessage::noteOn (14, 1, (juce::uint8) 1), time);
    return midi;
}

class HostedCurveState : public HostedPluginTest
{
protected:
    void sendRampTransfer()
    {
        auto buffer = makeBuffer (1024);
        processInBlocks (buffer, rampTransfer());
        HostedPlugin::pumpMessages (300); // the plug-in installs the curve on its 15 Hz timer
    }
};
} // namespace

TEST_F (HostedCurveState, MidiCurveTransferReplacesFullBandCurveA)
{
    prepare();
    ASSERT_EQ (curveText (*plugin, "b0s0"), defaultDuckText);

    sendRampTransfer();

    EXPECT_EQ (curveText (*plugin, "b0s0"), rampText);
    // The second slot keeps its own default, so a transfer replaces only b0s0.
    EXPECT_EQ (curveText (*plugin, "b0s1"), "0.00000,0.35000,0.0000;0.70000,1.00000,0.3000;1.00000,1.00000,0.0000;");
    EXPECT_EQ (curvesVersion (*plugin), 1);
}

TEST_F (HostedCurveState, SavedStateRestoresIntoAFreshInstance)
{
    prepare();
    // These non-default values let the restore be told apart from a fresh instance's defaults.
    HostedPlugin::setNormalised (parameter ("Lookahead"), 0.75f);
    HostedPlugin::setNormalised (parameter ("Band Solo"), 1.0f);
    HostedPlugin::setNormalised (parameter ("Output"), 0.25f);
    sendRampTransfer();

    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    const auto savedXml = productState (*plugin);
    ASSERT_NE (savedXml, nullptr);

    auto fresh = HostedPlugin::load (defaultRate, defaultBlock);
    ASSERT_NE (fresh, nullptr);
    fresh->setStateInformation (saved.getData(), (int) saved.getSize());
    // Messages are pumped so that any part of the restore done on the message thread has run
    // before the checks.
    HostedPlugin::pumpMessages (50);

    for (const char* name : { "Lookahead", "Band Solo", "Output" })
    {
        auto* restored = HostedPlugin::findParameter (*fresh, name);
        ASSERT_NE (restored, nullptr);
        EXPECT_FLOAT_EQ (restored->getValue(), parameter (name).getValue()) << name;
    }

    const auto restoredXml = productState (*fresh);
    ASSERT_NE (restoredXml, nullptr);
    EXPECT_EQ (curveText (*fresh, "b0s0"), rampText);
    // Passing false means the attributes must also appear in the same order.
    EXPECT_TRUE (restoredXml->getChildByName ("CURVES")->isEquivalentTo (savedXml->getChildByName ("CURVES"), false));
    EXPECT_EQ (curvesVersion (*fresh), 2); // one transfer, then one restore

    // A restore reports the restored latency at once: the lookahead in samples at 48 kHz.
    const auto lookaheadMs = parameter ("Lookahead").getCurrentValueAsText().getDoubleValue();
    ASSERT_GT (lookaheadMs, 2.8);
    // For example, 3 ms gives lround(144.0) = 144 samples.
    EXPECT_EQ (fresh->getLatencySamples(), (int) std::lround (lookaheadMs * 48.0));
}

namespace
{
// A named maker of a state block the plug-in must not act on. It may read the running plug-in's
// own state.
struct ForeignBlock
{
    const char* name;
    std::function<juce::MemoryBlock (juce::AudioPluginInstance&)> make;
};

// This gives gtest a readable name for the case in failure output.
void PrintTo (const ForeignBlock& c, std::ostream* os)
{
    *os << c.name;
}

class HostedForeignState : public HostedCurveState, public ::testing::WithParamInterface<ForeignBlock>
{
};

juce::MemoryBlock randomBytes (juce::AudioPluginInstance&)
{
    // The fixed seed makes the 2048 bytes the same on every run.
    std::mt19937 rng (12345);
    juce::MemoryBlock block (2048);

    for (size_t i = 0; i < block.getSize(); ++i)
        block[(int) i] = (char) (rng() & 0xff);

    return block;
}

juce::MemoryBlock anotherProduct (juce::AudioPluginInstance&)
{
    // A foreign root that still carries CURVES and UI children. If they were taken, the curve text
    // and version 50 would show up in the state.
    juce::XmlElement xml ("SOME_OTHER_EFFECT");
    xml.createNewChildElement ("PARAM")->setAttribute ("id", "mix");
    xml.createNewChildElement ("CURVES")->setAttribute ("b0s0", "0,1;1,0;");
    xml.createNewChildElement ("UI")->setAttribute ("curvesVersion", 50);
    return productBlock (xml);
}

juce::MemoryBlock truncatedOwnBlock (juce::AudioPluginInstance& plugin)
{
    auto block = productBlock (*productState (plugin));
    // Two thirds of the plug-in's own block is kept, so the block ends partway through its
    // content.
    block.setSize (block.getSize() * 2 / 3);
    return block;
}
} // namespace

TEST_P (HostedForeignState, ChangesNothing)
{
    prepare();
    // The transfer first moves the state off its defaults, so a reset to defaults would also fail
    // the check.
    sendRampTransfer();
    const auto before = productState (*plugin);
    ASSERT_NE (before, nullptr);

    setComponentState (*plugin, GetParam().make (*plugin));
    HostedPlugin::pumpMessages (50);

    const auto after = productState (*plugin);
    ASSERT_NE (after, nullptr);
    EXPECT_TRUE (after->isEquivalentTo (before.get(), false))
        << after->toString().toStdString() << "\nwas\n"
        << before->toString().toStdString();
}

// Each case is named by its name field, so every instantiated test reads as randomBytes,
// anotherProduct or truncatedOwnBlock.
INSTANTIATE_TEST_SUITE_P (
    Cases, HostedForeignState,
    ::testing::Values (ForeignBlock{ "randomBytes", randomBytes },
                       ForeignBlock{ "anotherProduct", anotherProduct },
                       ForeignBlock{ "truncatedOwnBlock", truncatedOwnBlock }),
    [] (const auto& info)
    { return std::string (info.param.name); });
