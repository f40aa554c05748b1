/*
 * Tests of the processor's saved state. A save writes XML with root QUORP_SIDECHAIN holding the
 * parameters, a CURVES child with one text attribute per curve under keys such as b0s0 and b7s1,
 * and a UI child for editor keys. Restoring brings back parameters, curves, the played tables,
 * latency and an increased curvesVersion. Curve text is read leniently, and unreadable or foreign
 * blocks leave everything unchanged. The fixture pairs a source processor that is saved with a
 * target that is restored; blockOf and xmlOf wrap and unwrap XML in JUCE's binary form.
 */
#include "CurveTestHelpers.h"
#include "tests/support/ProcessorTestHelpers.h"

#include "processor/curves/DefaultCurves.h"

#include <random>

namespace
{
// Each point carries three numbers, as in the CURVES text. The two points at x 0.25 make a
// vertical jump, and neither curve matches the default texts checked below, so a restore that fell
// back to a default would show.
const Curve customDuck{ { 0, 0.1f, 0 }, { 0.25f, 0.8f, -0.35f }, { 0.25f, 0.3f, 0 }, { 1, 0.95f, 0.7f } };
const Curve customRing{ { 0, 0.5f, 0 }, { 1, 0.125f, -1 } };

// copyXmlToBinary prefixes the XML text with JUCE's binary header, giving the same layout
// saveState produces.
juce::MemoryBlock blockOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// getXmlFromBinary returns null for data that is not a wrapped XML block.
std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

/** A state block of this product with the given text under one curve key. */
juce::MemoryBlock withCurveText (QuorpSidechainProcessor& source, const char* key, const juce::String& text)
{
    // The first test shows that every save writes a CURVES child, so this helper uses it without a
    // check.
    auto xml = xmlOf (saveState (source));
    xml->getChildByName ("CURVES")->setAttribute (key, text);
    return blockOf (*xml);
}

class StateBlock : public ::testing::Test
{
protected:
    QuorpSidechainProcessor source;
    QuorpSidechainProcessor target;
};

TEST_F (StateBlock, DefaultCurvesAreWrittenAsText)
{
    const auto xml = xmlOf (saveState (source));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("QUORP_SIDECHAIN"));

    const auto* curvesNode = xml->getChildByName ("CURVES");
    ASSERT_NE (curvesNode, nullptr);
    // The test expects 16 attributes, one for each curve index and slot pair.
    EXPECT_EQ (curvesNode->getNumAttributes(), 16);
    // The text format is x,y and a third number per point: five decimals for x and y, four for the
    // third, with each point ending in a semicolon.
    EXPECT_EQ (curvesNode->getStringAttribute ("b0s0"),
               "0.00000,0.00000,0.0000;0.50000,1.00000,0.6000;1.00000,1.00000,0.0000;");
    EXPECT_EQ (curvesNode->getStringAttribute ("b7s1"),
               "0.00000,1.00000,0.0000;0.50000,0.00000,0.6000;1.00000,0.00000,0.0000;");
}

TEST_F (StateBlock, RestoreBringsBackParametersCurvesAndEditorKeys)
{
    setPlainValue (source, "lookahead", 7.5f);
    setPlainValue (source, "mix", 40.0f);
    setPlainValue (source, "source", 2.0f);
    source.setCurve (1, 1, customDuck);
    source.setCurve (7, 0, customRing);
    source.apvts.state.getOrCreateChildWithName ("UI", nullptr).setProperty ("barShiftMs", 12.5, nullptr);
    source.apvts.state.getOrCreateChildWithName ("UI", nullptr).setProperty ("curvesVersion", 41, nullptr);

    restoreState (target, saveState (source));

    EXPECT_FLOAT_EQ (target.apvts.getRawParameterValue ("lookahead")->load(), 7.5f);
    EXPECT_FLOAT_EQ (target.apvts.getRawParameterValue ("mix")->load(), 40.0f);
    EXPECT_FLOAT_EQ (target.apvts.getRawParameterValue ("source")->load(), 2.0f);
    EXPECT_EQ (target.curves[1][1], customDuck);
    EXPECT_EQ (target.curves[7][0], customRing);
    // Restore must rebuild the tables that are played, not only the curves array.
    EXPECT_EQ (playedTable (target, 1, 1), rendering (customDuck));
    EXPECT_EQ (playedTable (target, 7, 0), rendering (customRing));
    EXPECT_DOUBLE_EQ ((double) target.apvts.state.getChildWithName ("UI").getProperty ("barShiftMs"), 12.5);
    // The saved version was 41, and restore raises it by one.
    EXPECT_EQ (curvesVersion (target), 42);
    // 7.5 ms × 48 samples per ms = 360, reported without any call to prepareToPlay, so restoring
    // recomputes the latency.
    EXPECT_EQ (target.getLatencySamples(), 360); // 7.5 ms at the default 48 kHz, reported at once
}

TEST_F (StateBlock, FreshBlockRestoresUnchangedAndStartsTheVersionAtOne)
{
    const auto block = saveState (source);
    restoreState (target, block);

    EXPECT_EQ (curvesVersion (target), 1);

    for (int i = 0; i < CurveSet::numCurveIndices; ++i)
        for (size_t s = 0; s < CurveSet::numSlots; ++s)
            EXPECT_EQ (target.curves[i][s], source.curves[i][s]) << i << "/" << s;

    // Saving again writes the same curves and parameters; only the editor's version moved.
    auto again = xmlOf (saveState (target));
    // The UI child is dropped from both sides because curvesVersion differs between them. With
    // false, isEquivalentTo also requires the attributes to come in the same order.
    auto original = xmlOf (block);
    original->deleteAllChildElementsWithTagName ("UI");
    again->deleteAllChildElementsWithTagName ("UI");
    EXPECT_TRUE (again->isEquivalentTo (original.get(), false));
}

//==============================================================================
struct CurveTextCase
{
    const char* name;
    const char* key;
    const char* text;
    int curveIndex;
    int slot;
    Curve expected;
};

// gtest prints parameters through PrintTo in its failure messages; without it, the case would be
// shown as raw bytes.
void PrintTo (const CurveTextCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoredCurveText : public StateBlock, public ::testing::WithParamInterface<CurveTextCase>
{
};

TEST_P (StoredCurveText, IsReadLenientlyIntoItsCurve)
{
    const auto& c = GetParam();
    // The target starts with customRing, so a case that should keep the curve can be told apart
    // from one that resets it.
    target.setCurve (c.curveIndex, c.slot, customRing);

    restoreState (target, withCurveText (source, c.key, c.text));

    EXPECT_EQ (target.curves[c.curveIndex][(size_t) c.slot], c.expected);
    EXPECT_EQ (curvesVersion (target), 1);
}

// The last case is traced as follows. The points are sorted by x; -0.2 clamps to 0 and the third
// value 3 clamps to 1; the other point's y of 1.7 clamps to 1 and its x of 0.7 ends at 1. Text
// that cannot be parsed, or has a single point, gives the default duck curve A; empty text keeps
// the curve.
INSTANTIATE_TEST_SUITE_P (
    Cases, StoredCurveText,
    ::testing::Values (
        CurveTextCase{ "garbageRingCurveGetsDuckDefault", "b5s0", "x", 5, 0, makeDefaultDuckCurveA() },
        CurveTextCase{ "singlePointGetsDuckDefault", "b2s1", " 0.25 , 0.5", 2, 1, makeDefaultDuckCurveA() },
        CurveTextCase{ "emptyTextKeepsTheCurve", "b3s0", "", 3, 0, customRing },
        CurveTextCase{ "outOfRangeIsClampedAndSorted", "b0s1", "0.7,1.7,0;-0.2,0.5,3;", 0, 1, { { 0, 0.5f, 1 }, { 1, 1, 0 } } }),
    [] (const auto& info)
    { return std::string (info.param.name); });

TEST_F (StateBlock, MissingCurveKeyKeepsTheCurve)
{
    target.setCurve (4, 1, customRing);
    auto xml = xmlOf (saveState (source));
    xml->getChildByName ("CURVES")->removeAttribute ("b4s1");

    restoreState (target, blockOf (*xml));

    EXPECT_EQ (target.curves[4][1], customRing);
    // The neighbouring slot of the same index is still restored from the block.
    EXPECT_EQ (target.curves[4][0], makeDefaultRingCurve());
}

TEST_F (StateBlock, BlockWithoutCurvesKeepsEveryCurveButRestoresTheRest)
{
    target.setCurve (0, 0, customDuck);
    setPlainValue (source, "mix", 25.0f);
    auto xml = xmlOf (saveState (source));
    xml->deleteAllChildElementsWithTagName ("CURVES");

    restoreState (target, blockOf (*xml));

    // Without a CURVES child the curves stay as they were, while the parameters are still
    // restored.
    EXPECT_EQ (target.curves[0][0], customDuck);
    EXPECT_FLOAT_EQ (target.apvts.getRawParameterValue ("mix")->load(), 25.0f);
    EXPECT_EQ (curvesVersion (target), 1);
}

// JUCE keeps both copies of a key given twice and reads the first; a save must still write
// the curve that is played, not the stale second copy.
TEST_F (StateBlock, DuplicatedKeyDoesNotShadowTheCurrentCurveWhenSaved)
{
    auto text = xmlOf (saveState (source))->toString().toStdString();
    // The position just after the closing quote of the first b2s1 value, where a second copy of
    // that key is inserted.
    const auto keyEnd = text.find ('"', text.find ("b2s1=\"") + 6) + 1;
    text.insert (keyEnd, " b2s1=\"0,0.3;1,0.3;\"");

    // Wraps the edited text by hand, as copyXmlToBinary would: the same header int as the other
    // hand-built blocks here, the length including the terminating zero, the text and then the
    // zero byte.
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size() + 1);
    out.write (text.data(), text.size());
    out.writeByte (0);
    restoreState (target, out.getMemoryBlock());
    ASSERT_EQ (target.curves[2][1], makeDefaultDuckCurveB());

    const auto saved = xmlOf (saveState (target));
    // The saved text must be that of the played default B curve, not the "0,0.3;1,0.3;" of the
    // second copy.
    EXPECT_EQ (saved->getChildByName ("CURVES")->getStringAttribute ("b2s1"),
               "0.00000,0.35000,0.0000;0.70000,1.00000,0.3000;1.00000,1.00000,0.0000;");
}

//==============================================================================
// Blocks that are not ours, or not readable at all, change nothing whatsoever.
struct BadBlockCase
{
    const char* name;
    // Builds the bad block, in some cases from a genuine save of the source processor.
    std::function<juce::MemoryBlock (QuorpSidechainProcessor&)> make;
};

void PrintTo (const BadBlockCase& c, std::ostream* os)
{
    *os << c.name;
}

class BadStateBlock : public StateBlock, public ::testing::WithParamInterface<BadBlockCase>
{
};

TEST_P (BadStateBlock, ChangesNothing)
{
    // The target is given a mix value, a curve and a version that are not the defaults, so any
    // change a bad block makes shows in the comparison.
    setPlainValue (target, "mix", 33.0f);
    target.setCurve (6, 0, customRing);
    target.apvts.state.getOrCreateChildWithName ("UI", nullptr).setProperty ("curvesVersion", 7, nullptr);
    const auto before = saveState (target);

    const auto bad = GetParam().make (source);
    restoreState (target, bad);

    // Compares the whole saved block, so any change to parameters, curves or UI keys fails the
    // test.
    EXPECT_EQ (saveState (target), before);
    EXPECT_EQ (playedTable (target, 6, 0), rendering (customRing));
}

juce::MemoryBlock truncatedHalf (QuorpSidechainProcessor& p)
{
    auto block = saveState (p);
    // Only half the bytes remain, so the length in the header now exceeds the data.
    block.setSize (block.getSize() / 2);
    return block;
}

// A well-formed block with a different root tag. Its CURVES and UI values must not be taken even
// though their keys match.
juce::MemoryBlock otherProduct (QuorpSidechainProcessor&)
{
    juce::XmlElement xml ("OTHER_PLUGIN_STATE");
    auto* curves = xml.createNewChildElement ("CURVES");
    curves->setAttribute ("b6s0", "0,0;1,1;");
    xml.createNewChildElement ("UI")->setAttribute ("curvesVersion", 99);
    return blockOf (xml);
}

juce::MemoryBlock randomBytes (QuorpSidechainProcessor&)
{
    // Seeded from testSeed, so a failing run can be repeated with the same bytes.
    std::mt19937 rng (testSeed());
    juce::MemoryBlock block (3000);

    for (size_t i = 0; i < block.getSize(); ++i)
        block[(int) i] = (char) (rng() & 0xff);

    return block;
}

juce::MemoryBlock plainXmlText (QuorpSidechainProcessor& p)
{
    const auto text = xmlOf (saveState (p))->toString();
    // The same XML as a genuine save, but as bare UTF-8 without the binary header.
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

juce::MemoryBlock lyingLength (QuorpSidechainProcessor& p)
{
    auto block = saveState (p);
    // The second 32-bit word is the length field, as in the hand-built blocks.
    static_cast<juce::uint32*> (block.getData())[1] = 0x7fffffff; // claims far more text than there is
    block.setSize (block.getSize() - 40);
    return block;
}

juce::MemoryBlock deeplyNested (QuorpSidechainProcessor&)
{
    juce::String text ("<QUORP_SIDECHAIN>");

    // 200000 nested elements that are never closed, under the correct root and in a correctly
    // wrapped block.
    for (int i = 0; i < 200000; ++i)
        text << "<a>";

    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8() + 1);
    out << text;
    out.writeByte (0);
    return out.getMemoryBlock();
}

// A lead byte followed by bytes that do not continue it, inside an otherwise genuine block.
juce::MemoryBlock malformedUtf8 (QuorpSidechainProcessor& p)
{
    const auto text = xmlOf (saveState (p))->toString().toStdString();
    const auto cut = text.find ("b0s0=\"") + 6;
    // Four bytes are inserted at the start of the b0s0 value.
    const auto broken = text.substr (0, cut) + "\xc9\xdd\x87\xdd" + text.substr (cut);

    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) broken.size() + 1);
    out.write (broken.data(), broken.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

INSTANTIATE_TEST_SUITE_P (
    Cases, BadStateBlock,
    ::testing::Values (
        BadBlockCase{ "empty", [] (auto&)
                      { return juce::MemoryBlock(); } },
        BadBlockCase{ "randomBytes", randomBytes },
        BadBlockCase{ "truncatedHalf", truncatedHalf },
        BadBlockCase{ "lyingLength", lyingLength },
        BadBlockCase{ "plainXmlWithoutBinaryHeader", plainXmlText },
        BadBlockCase{ "anotherProductsBlock", otherProduct },
        BadBlockCase{ "deeplyNested", deeplyNested },
        BadBlockCase{ "malformedUtf8", malformedUtf8 }),
    [] (const auto& info)
    { return std::string (info.param.name); });

TEST_F (StateBlock, NullDataChangesNothing)
{
    const auto before = saveState (target);
    // A null pointer with a positive size and a real pointer with a negative size must both leave
    // the state untouched.
    target.setStateInformation (nullptr, 100);
    target.setStateInformation (before.getData(), -5);
    EXPECT_EQ (saveState (target), before);
}
} // namespace
