// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"
#include "worksheet/message_language.h"
#include "worksheet/paper_number.h"

#include <QByteArray>

#include <optional>

namespace numora::worksheet {

/// What a design file holds: the design, and the 卷号 its sheets were printed with, if it was set.
struct DesignFile
{
    Design design;
    std::optional<PaperNumber> paperNumber;
};

/// Reads a design file: JSON in UTF-8 (with or without a byte order mark), or in GB18030 (GBK)
/// as an older Notepad saves it where the system can decode that. Full-width signs and digits
/// in its texts read as their ASCII forms. Throws numora::Error, worded in `language`, on a
/// mistake: for text that is not JSON, with the line and column where it goes wrong; for an
/// unknown field, a field given twice, a wrong type, a value out of range or a listed problem
/// that cannot be read, with the line, the section and the field ("line 3: section 2, carry:
/// ..."; in Chinese the field as the designer labels it).
DesignFile ReadDesignFile(
    const QByteArray& text, MessageLanguage language = MessageLanguage::English);

/// The design of a design file, as ReadDesignFile reads it.
Design ReadDesign(const QByteArray& text, MessageLanguage language = MessageLanguage::English);

/// The design as the JSON text of a design file, with its 卷号 when one is given, which
/// ReadDesignFile reads back to the same design and 卷号.
QByteArray WriteDesign(const Design& design, std::optional<PaperNumber> paperNumber = std::nullopt);

} // namespace numora::worksheet
