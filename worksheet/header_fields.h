// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"

#include <QString>

#include <array>
#include <optional>

namespace numora::worksheet {

/// Every field a sheet's header may have, in the order the designer shows them.
inline constexpr std::array<HeaderField, 7> AllHeaderFields { HeaderField::Name, HeaderField::Class,
    HeaderField::Date, HeaderField::TimeTaken, HeaderField::Score, HeaderField::StudentNumber,
    HeaderField::ParentSignature };

/// The field's caption on paper and in the design file, such as "姓名".
QString HeaderFieldCaption(HeaderField field);

/// The field of that caption; none for any other text.
std::optional<HeaderField> HeaderFieldOfCaption(const QString& caption);

} // namespace numora::worksheet
