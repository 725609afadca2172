// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace numora {

/// Converts a text to a signed 32-bit integer.
///
/// Leading spaces are skipped, then an optional "+" or "-", then either decimal digits (leading
/// zeros allowed, value within the signed 32-bit range) or a hexadecimal number of up to 8
/// significant digits after "$", "x", "X", "0x" or "0X", read as a 32-bit pattern. Nothing may
/// follow. Throws numora::Error("'<text>' is not a valid integer value") for any other text.
std::int32_t StrToInt(std::string_view text);

/// Like StrToInt, but reports a text that does not convert by returning false instead of
/// throwing; `value` is then left as it was.
bool TryStrToInt(std::string_view text, std::int32_t& value) noexcept;

/// Writes a signed 32-bit integer in decimal: a leading "-" when negative, no leading zeros.
std::string IntToStr(std::int32_t value);

} // namespace numora
