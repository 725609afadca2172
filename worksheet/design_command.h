// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"
#include "worksheet/design_file.h"
#include "worksheet/message_language.h"

#include <QString>

#include <cstdint>

/// The design of the preset called `name`. Throws numora::Error naming the presets when there is
/// none of that name.
numora::worksheet::Design PresetDesign(const QString& name);

/// The design file at `path`. Throws numora::Error in `language`, naming the file and the line,
/// field or place of the mistake, when it cannot be read or is not a design.
numora::worksheet::DesignFile DesignFileAt(
    const QString& path, MessageLanguage language = MessageLanguage::English);

/// The design in the design file at `path`, as DesignFileAt reads it.
numora::worksheet::Design DesignFromFile(
    const QString& path, MessageLanguage language = MessageLanguage::English);

/// The presets term by term: a line with the term, then a line for each of its presets, the
/// name, then what it practises.
QString PresetList();

/// Writes `sheets` sheets of `design` composed from `seed` to the PDF file at `path`, then, with
/// `withAnswers`, one answer page per sheet, each sheet's 卷号 printed on its pages. Everything is
/// composed and laid out first: when the design or its sheets are refused (numora::Error), the file
/// is not touched.
void WriteDesignWorksheet(const QString& path, const numora::worksheet::Design& design, int sheets,
    PaperNumber first, bool withAnswers, MessageLanguage language = MessageLanguage::English);
