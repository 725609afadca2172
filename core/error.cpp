// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/error.h"

namespace numora::message {

// Quotes the rejected text unchanged inside a message; the reserved 32 covers its 31 fixed
// characters.
std::string NotAnInteger(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + 32);
    result += '\'';
    result += text;
    result += "' is not a valid integer value";
    return result;
}

} // namespace numora::message
