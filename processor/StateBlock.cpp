#include "processor/QuorpSidechainProcessor.h"

#include "processor/CurvesVersion.h"
#include "processor/curves/CurveText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

// The state block is JUCE's packed XML of the parameter tree, with the sixteen curves as text
// in the child "CURVES" (keys "b<index>s<slot>") and the editor's keys in the child "UI".

namespace
{
const juce::Identifier curvesType{ "CURVES" };

juce::Identifier curveKey (int curveIndex, int slot)
{
    return juce::Identifier (juce::String (curveStateKey (curveIndex, slot)));
}

using StoredCurves = std::array<std::array<std::optional<Curve>, CurveSet::numSlots>, CurveSet::numCurveIndices>;

// Parsed outside the curve lock. An empty or missing key keeps the current curve.
StoredCurves readStoredCurves (const juce::ValueTree& curvesNode)
{
    StoredCurves stored;

    for (int i = 0; i < CurveSet::numCurveIndices; ++i)
    {
        for (int s = 0; s < CurveSet::numSlots; ++s)
        {
            const auto text = curvesNode.getProperty (curveKey (i, s)).toString();

            if (text.isNotEmpty())
                stored[(size_t) i][(size_t) s] = parseCurveString (text.toStdString());
        }
    }

    return stored;
}

// JUCE's XML reader, the value tree and their destructors recurse once per nesting level,
// so a hostile block nesting deeply enough could exhaust the stack. Every level needs its
// own '<', and a genuine block holds about fifty elements, so a block with far more tags
// than that is refused before it is parsed.
bool hasImplausiblyManyTags (const void* data, int sizeInBytes)
{
    constexpr long maxTags = 256;
    const auto* bytes = static_cast<const char*> (data);
    return std::count (bytes, bytes + sizeInBytes, '<') > maxTags;
}

// JUCE's XML reader can step past the end of its text on a malformed UTF-8 sequence, so the
// text of a block is checked before it is parsed. The block is a marker (4 bytes), the text
// length (4 bytes, little-endian) and the text, which is read up to its first zero byte;
// blocks without text are left to the framework, which refuses them.
bool holdsMalformedText (const void* data, int sizeInBytes)
{
    constexpr int headerSize = 8;

    if (sizeInBytes <= headerSize)
        return false;

    const auto* bytes = static_cast<const juce::uint8*> (data);
    const auto declaredLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    const auto textLength = juce::jmin (sizeInBytes - headerSize, declaredLength);

    return textLength > 0
           && !juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (bytes + headerSize), textLength);
}

// A stored parameter value that is not a number ("nan", "NaN") would be refused by its
// parameter, which takes its default instead; the tree is given the default too, so that the
// next saved state holds it rather than passing the "nan" on. The parameter tree finds each
// parameter's node as the first child holding its ID and reads the value as a float; so does
// this. Infinities are left to the parameters, which clamp them to their range.
void replaceStoredNaNsWithDefaults (juce::ValueTree& tree, const juce::AudioProcessor& processor)
{
    static const juce::Identifier idKey{ "id" }, valueKey{ "value" };

    for (const auto* parameter : processor.getParameters())
    {
        const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter);

        if (ranged == nullptr)
            continue;

        auto node = tree.getChildWithProperty (idKey, ranged->paramID);

        if (node.hasProperty (valueKey) && std::isnan ((float) node.getProperty (valueKey)))
            node.setProperty (valueKey, ranged->convertFrom0to1 (ranged->getDefaultValue()), nullptr);
    }
}

// A restored block may hold a key twice (JUCE keeps both); the XML writer lets the later copy
// win, so a stale duplicate would be saved instead of the current curve.
void setSingleProperty (juce::ValueTree& node, const juce::Identifier& key, const juce::var& value)
{
    while (node.hasProperty (key))
        node.removeProperty (key, nullptr);

    node.setProperty (key, value, nullptr);
}
} // namespace

void QuorpSidechainProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto tree = apvts.copyState();
    auto curvesNode = tree.getOrCreateChildWithName (curvesType, nullptr);

    const std::scoped_lock lock (curveMutex);

    for (int i = 0; i < CurveSet::numCurveIndices; ++i)
        for (int s = 0; s < CurveSet::numSlots; ++s)
            setSingleProperty (curvesNode, curveKey (i, s), juce::String (formatCurveString (curves[i][(size_t) s])));

    if (auto xml = tree.createXml())
        copyXmlToBinary (*xml, destData);
}

void QuorpSidechainProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0 || hasImplausiblyManyTags (data, sizeInBytes)
        || holdsMalformedText (data, sizeInBytes))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr)
        return;

    auto tree = juce::ValueTree::fromXml (*xml);

    if (!tree.isValid() || !tree.hasType (apvts.state.getType()))
        return;

    if (const auto curvesNode = tree.getChildWithName (curvesType); curvesNode.isValid())
    {
        auto stored = readStoredCurves (curvesNode);
        const std::scoped_lock lock (curveMutex);

        for (int i = 0; i < CurveSet::numCurveIndices; ++i)
            for (int s = 0; s < CurveSet::numSlots; ++s)
                if (auto& curve = stored[(size_t) i][(size_t) s])
                    curves[i][(size_t) s] = std::move (*curve);
    }

    replaceStoredNaNsWithDefaults (tree, *this);
    apvts.replaceState (tree);
    rebuildCurveTables();

    reportLatencyNow();

    bumpCurvesVersion (apvts.state);
}
