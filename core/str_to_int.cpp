// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/str_to_int.h"

#include "core/error.h"

#include <charconv>

namespace numora {

namespace {

// Parses text into 32-bit integers and writes them back in decimal. TryStrToInt does the parsing
// in one pass, from spaces through sign and prefix to digits, and stores its result only once the
// whole text has passed; StrToInt turns its failure into an Error. HexDigitValue returns -1 for a
// character that is no hexadecimal digit, which ends the parse.
int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool TryStrToInt(std::string_view text, std::int32_t& value) noexcept
{
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    bool hex = false;
    if (i < size && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < size && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Refuses empty text and a bare sign or prefix, such as "-" or "0x"; the loops below would
    // otherwise read them as 0.
    if (i == size)
        return false;

    std::uint32_t magnitude = 0;
    if (hex) {
        // Up to eight significant digits, taken as a 32-bit pattern: $FFFFFFFF is -1.
        int significant = 0;
        for (; i < size; ++i) {
            const int digit = HexDigitValue(text[i]);
            if (digit < 0)
                return false;
            // Leading zeros do not count, as magnitude stays 0 until the first other digit:
            // $000000001 passes, $100000000 fails at its ninth digit.
            if ((magnitude != 0 || digit != 0) && ++significant > 8)
                return false;
            magnitude = (magnitude << 4) | static_cast<std::uint32_t>(digit);
        }
    } else {
        std::uint64_t wide = 0;
        for (; i < size; ++i) {
            const char c = text[i];
            if (c < '0' || c > '9')
                return false;
            wide = wide * 10 + static_cast<std::uint64_t>(c - '0');
            // Stopping at 2^31 keeps the next step far from overflow.
            if (wide > 0x80000000u)
                return false;
        }
        // Only a negative text may reach 2^31: "-2147483648" converts, "2147483648" does not.
        if (!negative && wide > 0x7FFFFFFFu)
            return false;
        magnitude = static_cast<std::uint32_t>(wide);
    }
    // Negating in unsigned arithmetic wraps -$80000000 to itself without overflow.
    value = static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
    return true;
}

std::int32_t StrToInt(std::string_view text)
{
    std::int32_t value = 0;
    if (!TryStrToInt(text, value))
        throw Error(message::NotAnInteger(text));
    return value;
}

std::string IntToStr(std::int32_t value)
{
    // The longest text, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace numora
