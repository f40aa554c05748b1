#pragma once

#include <cstdint>
#include <string_view>

namespace qclap
{
/** The CLAP id of a parameter: 32-bit FNV-1a of its ID text (UTF-8), top bit cleared so that
    it can never be CLAP_INVALID_ID. It depends only on the ID text, never on the parameter's
    position, so saved automation survives a reordering of the parameter list. Never change
    this function: hosts store these numbers in their sessions. */
constexpr uint32_t parameterIdHash (std::string_view parameterId) noexcept
{
    uint32_t hash = 2166136261u;

    for (const char c : parameterId)
    {
        hash ^= static_cast<uint8_t> (c);
        hash *= 16777619u;
    }

    return hash & 0x7fffffffu;
}
} // namespace qclap
