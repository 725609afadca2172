// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/design_pages.h"

#include "core/worksheet_largest_problems.h"
#include "core/worksheet_refusal.h"
#include "worksheet/design_painter.h"
#include "worksheet/header_fields.h"
#include "worksheet/nominal_widths.h"
#include "worksheet/qr_symbol.h"
#include "worksheet/sheet_code.h"
#include "worksheet/worksheet_painter.h"

namespace {

using numora::worksheet::ProblemKind;
using numora::worksheet::SectionRefusal;

[[noreturn]] void Refuse(
    const numora::worksheet::Design& design, const design_layout::SectionsRefusal& refusal)
{
    const auto& section = design.sections[refusal.section];
    const QString name
        = QString::fromStdString(numora::worksheet::SectionName(refusal.section, section.heading));
    const int columns = SectionColumns(design, refusal.section);
    const QString message = refusal.tooWide
        ? QStringLiteral("%1: its problems are too wide for %2 columns on an A4 page; choose "
                         "fewer columns.")
              .arg(name)
              .arg(columns)
        : QStringLiteral("%1: %2 problems do not fit on an A4 page%3; at most %4 fit.")
              .arg(name)
              .arg(section.count)
              .arg(
                  refusal.section > 0 ? QStringLiteral(" below the sections before it") : QString())
              .arg(refusal.fitting);
    SectionRefusal::Facts facts;
    facts.reason
        = refusal.tooWide ? SectionRefusal::Reason::TooWide : SectionRefusal::Reason::DoesNotFit;
    facts.section = refusal.section;
    facts.heading = section.heading;
    facts.available = std::uint64_t(refusal.fitting);
    facts.needed = section.count;
    facts.columns = columns;
    throw SectionRefusal(message.toStdString(), facts);
}

using LargestOfSections = std::vector<std::vector<numora::worksheet::Problem>>;

std::vector<PageSection> Sections(const numora::worksheet::Design& design,
    const numora::worksheet::ComposedSheet& sheet, const LargestOfSections& largest,
    bool withAnswers)
{
    std::vector<PageSection> sections;
    for (std::size_t i = 0; i < design.sections.size() && i < sheet.sections.size(); ++i) {
        const auto& section = design.sections[i];
        // Listed problems are never comparisons: they are printed as 口算 whatever the kind.
        const ProblemKind kind = section.kind == ProblemKind::Compare && !section.listed.empty()
            ? ProblemKind::Result
            : section.kind;
        sections.push_back({ QString::fromStdString(section.heading), SectionColumns(design, i),
            kind, sheet.sections[i], largest[i], withAnswers,
            kind == ProblemKind::Result && section.listed.empty()
                && section.remainder != numora::worksheet::RemainderRule::None });
    }
    return sections;
}

// An answer written out is longer than its problem: a section whose answers are too wide for
// its columns takes fewer on the answer page.
void FitAnswerColumns(std::vector<PageSection>& sections, NominalWidths& widths)
{
    for (;;) {
        const auto fit = FitPageSections(sections, 0, &widths);
        const auto* refusal = std::get_if<design_layout::SectionsRefusal>(&fit);
        if (!refusal || !refusal->tooWide || sections[refusal->section].columns == 1)
            return;
        --sections[refusal->section].columns;
    }
}

} // namespace

int SectionColumns(const numora::worksheet::Design& design, std::size_t section)
{
    if (design.columns > 0)
        return design.columns;
    switch (design.sections[section].kind) {
    case ProblemKind::Result:
        return 4;
    case ProblemKind::Blank:
    case ProblemKind::Vertical:
    case ProblemKind::Compare:
        return 3;
    case ProblemKind::Stepwise:
        return 2;
    case ProblemKind::Reduce:
        return 4;
    case ProblemKind::CommonDenominator:
        return 3;
    }
    return 4;
}

std::vector<WorksheetPage> DesignWorksheetPages(const numora::worksheet::Design& design,
    const std::vector<numora::worksheet::ComposedSheet>& sheets)
{
    // Every sheet is laid out for the largest problems its sections allow, not only for those
    // drawn: whether a design fits, and at which type size, then depends on its rules alone.
    LargestOfSections largest;
    for (const auto& section : design.sections)
        largest.push_back(numora::worksheet::LargestProblems(section));
    // The sheets' code names the design; its QR code is as large as the longest 卷号 makes it,
    // so that every sheet of the design has one layout.
    std::string designCode = sheet_code::DesignPart(design);
    qreal codeRoom = 0;
    if (const auto symbol = EncodeQrSymbol(sheet_code::LongestCode(designCode)))
        codeRoom = SheetCodeRoom(symbol->size);
    else
        designCode.clear();
    const std::size_t count = sheets.size();
    std::vector<WorksheetPage> pages(count * 2);
    // The sheets of a design write many of the same texts, and each sheet's answer page all of its
    // problems' texts again: each text is measured once for all of them.
    const auto widths = std::make_shared<NominalWidths>();
    for (std::size_t sheet = 0; sheet < count; ++sheet) {
        WorksheetPage& problems = pages[sheet];
        problems.title = QString::fromStdString(design.title);
        problems.sheetNumber = static_cast<int>(sheet + 1);
        problems.pageNumber = problems.sheetNumber;
        problems.sections = Sections(design, sheets[sheet], largest, false);
        for (const auto field : design.fields)
            problems.fields << numora::worksheet::HeaderFieldCaption(field);
        problems.widths = widths;
        problems.designCode = designCode;
        problems.codeRoom = codeRoom;
        const auto fit = FitPageSections(problems.sections, codeRoom, widths.get());
        if (const auto* refusal = std::get_if<design_layout::SectionsRefusal>(&fit))
            Refuse(design, *refusal);

        WorksheetPage& answers = pages[count + sheet];
        answers.title = QStringLiteral("答案（第%1张）").arg(sheet + 1);
        answers.nameLines = false;
        answers.pageNumber = static_cast<int>(count + sheet + 1);
        answers.sections = Sections(design, sheets[sheet], largest, true);
        answers.widths = widths;
        FitAnswerColumns(answers.sections, *widths);
    }
    return pages;
}
