// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/header_fields.h"

namespace numora::worksheet {

// Converts header fields to their captions and back from a single table, the switch: the reverse
// lookup runs the forward one over AllHeaderFields and compares exactly, so a new field needs both
// a case here and an entry in that array.
QString HeaderFieldCaption(HeaderField field)
{
    switch (field) {
    case HeaderField::Name:
        return QStringLiteral("姓名");
    case HeaderField::Class:
        return QStringLiteral("班级");
    case HeaderField::Date:
        return QStringLiteral("日期");
    case HeaderField::TimeTaken:
        return QStringLiteral("用时");
    case HeaderField::Score:
        return QStringLiteral("得分");
    case HeaderField::StudentNumber:
        return QStringLiteral("学号");
    case HeaderField::ParentSignature:
        return QStringLiteral("家长签字");
    }
    // A value outside the cases yields a null string.
    return {};
}

std::optional<HeaderField> HeaderFieldOfCaption(const QString& caption)
{
    for (const HeaderField field : AllHeaderFields) {
        if (HeaderFieldCaption(field) == caption)
            return field;
    }
    return std::nullopt;
}

} // namespace numora::worksheet
