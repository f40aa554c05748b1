#pragma once

#include <cstddef>
#include <cstring>

namespace qclap
{
/** Copies at most capacity - 1 bytes of a NUL-terminated text and always terminates the
    destination. A null text or a zero capacity copies nothing. A multi-byte UTF-8 sequence cut
    by the limit is dropped whole, so the result stays valid UTF-8. */
inline void copyBounded (char* destination, std::size_t capacity, const char* text) noexcept
{
    if (destination == nullptr || capacity == 0)
        return;

    std::size_t length = 0;

    if (text != nullptr)
    {
        while (length + 1 < capacity && text[length] != '\0')
            ++length;

        const bool truncated = text[length] != '\0';

        if (truncated)
            while (length > 0 && (static_cast<unsigned char> (text[length]) & 0xc0) == 0x80)
                --length;

        std::memcpy (destination, text, length);
    }

    destination[length] = '\0';
}
} // namespace qclap
