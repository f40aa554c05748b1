/*
 * Converts curves to and from the text kept in the state block. formatCurveString() writes each
 * point as fixed-point "x,y,bend;". parseCurveString() splits the text on ';' and ',', drops
 * unreadable records and sanitises what is left; if fewer than two points survive, it returns the
 * default curve A. Numbers are formatted through scaled 64-bit integers and parsed digit by digit,
 * without the library's float parsing.
 */
#include "processor/curves/CurveText.h"

#include "processor/curves/CurveSanitising.h"
#include "processor/curves/DefaultCurves.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

//==============================================================================
namespace
{
// 10^18 is below the int64 maximum of about 9.22e18; the 9.0e18 guard in appendFixed() keeps the
// rounded value inside that range too.
constexpr int maxDecimals = 18; // 10^18 still fits a 64-bit integer

std::int64_t powerOfTen (int exponent) noexcept
{
    std::int64_t result = 1;

    for (int i = 0; i < exponent; ++i)
        result *= 10;

    return result;
}

int countDigits (std::int64_t n) noexcept
{
    int digits = 1;

    // Counts the decimal digits of a non-negative n; 0 counts as one digit.
    for (; n >= 10; n /= 10)
        ++digits;

    return digits;
}

// Beyond the 64-bit range of the scaled value the integer method cannot work; the exact
// shortest fixed form stands in. Curve values never get here.
void appendHugeFixed (std::string& text, double v, int decimals)
{
    std::array<char, 400> buffer{};
    const auto result = std::to_chars (buffer.data(), buffer.data() + buffer.size(), v,
                                       std::chars_format::fixed, decimals);
    text.append (buffer.data(), result.ptr);
}
} // namespace

void appendFixed (std::string& text, float value, int decimals)
{
    // Decimals are clamped to 1..18, and a non-finite value prints as 0.
    decimals = std::clamp (decimals, 1, maxDecimals);
    const auto scale = powerOfTen (decimals);
    const auto v = std::isfinite (value) ? static_cast<double> (value) : 0.0;
    const auto scaled = std::abs (v) * static_cast<double> (scale);

    if (scaled >= 9.0e18)
    {
        appendHugeFixed (text, v, decimals);
        return;
    }

    // The magnitude is rounded, and the sign is added separately afterwards. Example: 0.01f with 5
    // decimals gives scaled ≈ 999.99997, so n = 1000 and fraction = 1000.
    const auto n = static_cast<std::int64_t> (std::llround (scaled));
    const auto fraction = n % scale;

    // Checking n keeps a tiny negative that rounds to zero from printing as "-0.00000".
    if (v < 0.0 && n != 0)
        text += '-';

    text += std::to_string (n / scale);
    text += '.';
    // Leading zeros pad the fraction to the full width; fraction 1000 with 5 decimals becomes
    // "01000", so the example reads "0.01000".
    text.append ((size_t) (decimals - countDigits (fraction)), '0');
    text += std::to_string (fraction);
}

std::string formatCurveString (const Curve& points)
{
    std::string text;
    text.reserve (points.size() * 24);

    for (const auto& p : points)
    {
        // x and y get 5 decimals and bend gets 4.
        appendFixed (text, p.x, 5);
        text += ',';
        appendFixed (text, p.y, 5);
        text += ',';
        appendFixed (text, p.bend, 4);
        text += ';';
    }

    return text;
}

std::string curveStateKey (int curveIndex, int slot)
{
    // For example, curveIndex 3 and slot 1 give "b3s1".
    return "b" + std::to_string (curveIndex) + "s" + std::to_string (slot);
}

//==============================================================================
namespace
{
bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

// Saturates instead of narrowing out of range, which is undefined for floating types.
float narrowToFloat (double value) noexcept
{
    constexpr auto largest = static_cast<double> (std::numeric_limits<float>::max());

    if (std::abs (value) > largest)
        return value < 0.0 ? -std::numeric_limits<float>::infinity()
                           : std::numeric_limits<float>::infinity();

    return static_cast<float> (value);
}

// One field: optional blanks, an optional sign, digits with an optional fraction.
// Anything after the number up to the field's end is ignored ("2e3" reads as 2).
std::optional<float> parseField (const std::string& text, size_t pos, size_t fieldEnd)
{
    while (pos < fieldEnd && text[pos] == ' ')
        ++pos;

    // Only spaces count as blanks; a blank or empty field is unreadable.
    if (pos == fieldEnd)
        return std::nullopt;

    const bool negative = text[pos] == '-';

    // A sign with nothing after it is unreadable.
    if (negative || text[pos] == '+')
        if (++pos == fieldEnd)
            return std::nullopt;

    double value = 0.0;
    bool hasDigits = false;

    for (; pos < fieldEnd && isDigit (text[pos]); ++pos, hasDigits = true)
        value = value * 10.0 + (text[pos] - '0');

    // A '.' counts only when a digit follows it: "5." reads as 5, ".5" as 0.5 and "-.5" as -0.5.
    if (pos + 1 < fieldEnd && text[pos] == '.' && isDigit (text[pos + 1]))
    {
        double weight = 0.1;

        for (++pos; pos < fieldEnd && isDigit (text[pos]); ++pos, hasDigits = true)
        {
            value += (text[pos] - '0') * weight;
            weight *= 0.1;
        }
    }

    // Without any digit, as in "." or "-x", the field is unreadable.
    if (!hasDigits)
        return std::nullopt;

    return narrowToFloat (negative ? -value : value);
}

// Searches only [from, end), so that a long text of records without commas stays linear.
size_t findWithin (const std::string& text, char wanted, size_t from, size_t end) noexcept
{
    const auto first = text.begin() + (std::ptrdiff_t) from;
    const auto last = text.begin() + (std::ptrdiff_t) end;
    // Returns end when the character is absent.
    return (size_t) (std::find (first, last, wanted) - text.begin());
}

// A record is x,y[,bend]; further fields are ignored, an unreadable field ends the record.
std::optional<CurvePoint> parseRecord (const std::string& text, size_t pos, size_t recordEnd)
{
    std::array<float, 3> values{};
    size_t count = 0;

    // At most three fields are read; any further fields are never looked at.
    while (pos < recordEnd && count < values.size())
    {
        const auto fieldEnd = findWithin (text, ',', pos, recordEnd);

        // An empty field, as in "0.1,,0.5", ends the record.
        if (pos == fieldEnd)
            break;

        const auto number = parseField (text, pos, fieldEnd);

        if (!number)
            break;

        values[count++] = *number;
        pos = fieldEnd + 1;
    }

    // A record with fewer than two numbers is dropped; a missing bend stays 0 from the zeroed
    // array.
    if (count < 2)
        return std::nullopt;

    return CurvePoint{ values[0], values[1], values[2] };
}
} // namespace

Curve parseCurveString (const std::string& text)
{
    Curve points;
    size_t pos = 0;

    while (pos < text.size())
    {
        const auto recordEnd = findWithin (text, ';', pos, text.size());

        if (auto point = parseRecord (text, pos, recordEnd))
            points.push_back (*point);

        // When no ';' follows, recordEnd is the text's size, so pos passes it and the loop ends; a
        // trailing ';' ends it the same way.
        pos = recordEnd + 1;
    }

    // The default curve is returned as it is, without going through sanitiseCurve().
    if (points.size() < 2)
        return makeDefaultDuckCurveA();

    return sanitiseCurve (std::move (points));
}
