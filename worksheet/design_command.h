// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"

#include <QString>

#include <cstdint>

/// The design of the preset called `name`. Throws numora::Error naming the presets when there is
/// none of that name.
numora::worksheet::Design PresetDesign(const QString& name);

/// The design in the design file at `path`. Throws numora::Error, naming the file and the field
/// or place of the mistake, when it cannot be read or is not a design.
numora::worksheet::Design DesignFromFile(const QString& path);

/// The presets, one line each: the name, then what it practises.
QString PresetList();

/// Writes `sheets` sheets of `design` composed from `seed` to the PDF file at `path`, then, with
/// `withAnswers`, one answer page per sheet. Everything is composed and laid out first: when the
/// design or its sheets are refused (numora::Error), the file is not touched.
void WriteDesignWorksheet(const QString& path, const numora::worksheet::Design& design, int sheets,
    std::uint64_t seed, bool withAnswers);
