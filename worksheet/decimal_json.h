// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonValue>

#include <cstdint>
#include <optional>

namespace numora::worksheet {

/// A design file's decimal, such as 9.9, in units of its `places`-th place (99 for 1 place):
/// read through the number's shortest text, so that 9.9 is exactly 9.9. None when it is not a
/// number from 0 with at most `places` places.
std::optional<std::int64_t> DecimalUnits(const QJsonValue& json, int places);

/// `units` of the `places`-th place as a design file's number: 99 of 1 place as 9.9.
QJsonValue DecimalJson(std::int64_t units, int places);

} // namespace numora::worksheet
