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
} // namespace clap_test
