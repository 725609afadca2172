// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_engine.h"
#include "worksheet/message_language.h"
#include "worksheet/worksheet_page.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The number printed small on every designed sheet, 卷号 "2024-3": the seed its sheets were
// composed from and the sheet's place among them. Typed back (in the designer's 卷号 box, or
// to --seed), it gives that very sheet again, as the first of the sheets printed.
struct PaperNumber
{
    /// From 0 to limits::LargestSeed.
    std::uint64_t seed = 0;
    /// From 1 to limits::LargestSheets.
    int sheet = 1;

    /// "2024" for the first sheet, "2024-3" for the third.
    QString text() const;
    /// The number of the sheet `later` places after this one, as printed on it: "2024-3".
    QString printed(int later = 0) const;

    /// Reads "2024" or "2024-3" (full-width digits and signs too); none for anything else, such
    /// as a seed past limits::LargestSeed or a sheet past limits::LargestSheets.
    static std::optional<PaperNumber> read(const QString& text);
    /// Why `text` is no 卷号 (the command line's --seed), in `language`.
    static QString mistake(const QString& text, MessageLanguage language);

    friend bool operator==(const PaperNumber&, const PaperNumber&) = default;
};

/// `sheets` sheets of `design`, the first of them the sheet `first` names: the engine composes
/// the sheets of a seed in order, so the sheets before it are composed and left out.
std::vector<numora::worksheet::ComposedSheet> ComposeFromPaperNumber(
    const numora::worksheet::Design& design, int sheets, PaperNumber first);

/// Writes each sheet's 卷号 on its page and on its answer page, where there are any, and the
/// code a sheet of problems carries: the pages hold `sheets` sheets, then their answers, the
/// first sheet being `first`.
void NumberPapers(std::vector<WorksheetPage>& pages, int sheets, PaperNumber first);
