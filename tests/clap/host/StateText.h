#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace clap_test
{
/** The value of an XML attribute in a saved state (the processor stores its state as XML
    text inside a small binary header); empty when absent. */
inline std::string attributeInState (const std::vector<uint8_t>& state, const std::string& name)
{
    const std::string text (state.begin(), state.end());
    const auto key = " " + name + "=\"";
    const auto start = text.find (key);

    if (start == std::string::npos)
        return {};

    const auto valueStart = start + key.size();
    return text.substr (valueStart, text.find ('"', valueStart) - valueStart);
}

/** The processor's XML text in a saved state: the state is the text behind a marker and the
    text's length (4 bytes each), ending in a zero. */
inline std::string xmlInState (const std::vector<uint8_t>& state)
{
    constexpr size_t header = 8;

    if (state.size() <= header)
        return {};

    std::string xml (state.begin() + header, state.end());
    xml.resize (xml.find ('\0'));
    return xml;
}

/** A state holding the XML text, behind the marker of `model`. */
inline std::vector<uint8_t> stateWithXml (const std::vector<uint8_t>& model, const std::string& xml)
{
    std::vector<uint8_t> state (model.begin(), model.begin() + 4);

    for (int shift = 0; shift < 32; shift += 8)
        state.push_back (static_cast<uint8_t> (xml.size() >> shift));

    state.insert (state.end(), xml.begin(), xml.end());
    state.push_back (0);
    return state;
}
} // namespace clap_test
