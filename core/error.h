// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace numora {

/// A failure of a conversion or a calculation. `what()` is the exact message the pupil sees.
class Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The messages a failure can carry.
namespace message {
inline constexpr const char* DivisionByZero = "Division by zero";
inline constexpr const char* FloatDivisionByZero = "Floating point division by zero";
inline constexpr const char* InvalidFloatOperation = "Invalid floating point operation";
/// "'<text>' is not a valid integer value".
std::string NotAnInteger(std::string_view text);
} // namespace message

} // namespace numora
