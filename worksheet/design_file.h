// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"

#include <QByteArray>

namespace numora::worksheet {

/// Reads a design from the JSON text of a design file. Throws numora::Error on a mistake: for
/// text that is not JSON, with the line and column where it goes wrong; for an unknown field, a
/// wrong type or a value out of range, with the field named ("section 2, carry: ...").
Design ReadDesign(const QByteArray& json);

/// The design as the JSON text of a design file, which ReadDesign reads back to the same design.
QByteArray WriteDesign(const Design& design);

} // namespace numora::worksheet
