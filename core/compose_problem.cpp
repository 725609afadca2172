// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/compose_problem.h"

#include "core/random.h"
#include "core/settings.h"
#include "core/str_to_int.h"

namespace numora {

namespace {

std::int32_t DrawOperand(const SettingsView& settings, RandomSource& random)
{
    // The maximum is read and converted first, so its text names the failure when both are bad.
    const std::int32_t maximum = StrToInt(settings.text(Setting::Maximum));
    const std::int32_t minimum = StrToInt(settings.text(Setting::Minimum));
    return RandomBetween(random, minimum, maximum);
}

} // namespace

std::string ComposeProblem(const SettingsView& settings, RandomSource& random)
{
    const std::int32_t x = DrawOperand(settings, random);
    const std::int32_t y = DrawOperand(settings, random);

    // The window keeps exactly one button selected. Should neither be, the problem is an
    // addition rather than a failure; should both be, the second draw decides.
    char sign = '+';
    if (settings.isSelected(Mode::AddSubtract))
        sign = AddSubSigns[static_cast<std::size_t>(RandomBetween(random, 0, 3))];
    if (settings.isSelected(Mode::FourOperations))
        sign = FourSigns[static_cast<std::size_t>(RandomBetween(random, 0, 4))];

    // A difference is written larger operand first, so it is never negative.
    const bool swap = sign == '-' && x <= y;
    std::string text = IntToStr(swap ? y : x);
    text += sign;
    text += IntToStr(swap ? x : y);
    text += '=';
    return text;
}

} // namespace numora
