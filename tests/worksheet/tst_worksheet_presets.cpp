// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/error.h"
#include "core/worksheet_engine.h"
#include "tests/core/worksheet_rule_checker.h"
#include "worksheet/design_file.h"
#include "worksheet/design_pages.h"
#include "worksheet/design_painter.h"
#include "worksheet/worksheet_presets.h"

#include <QSet>
#include <QTest>

#include <set>

using namespace numora::worksheet;

class WorksheetPresetsTest : public QObject
{
    Q_OBJECT

private slots:
    void listsTheSchoolYearsPresets();
    void refusesAnUnknownName();
    void presetKeepsEveryRule_data();
    void presetKeepsEveryRule();
    void presetFillsOnePage_data();
    void presetFillsOnePage();
};

namespace {

void AddPresetRows()
{
    QTest::addColumn<QString>("name");
    for (const Preset& preset : Presets())
        QTest::newRow(preset.name.toUtf8().constData()) << preset.name;
}

} // namespace

// The presets come term by term through the school year, and those of earlier versions keep
// their names, which designs and scripts may use.
void WorksheetPresetsTest::listsTheSchoolYearsPresets()
{
    QStringList names;
    qsizetype term = 0;
    for (const Preset& preset : Presets()) {
        names << preset.name;
        QVERIFY2(!preset.description.isEmpty(), qPrintable(preset.name));
        const qsizetype presetTerm = SchoolTerms().indexOf(preset.term);
        QVERIFY2(presetTerm >= term, qPrintable(preset.name + u' ' + preset.term));
        term = presetTerm;
    }
    QCOMPARE(SchoolTerms().size(), 12);
    QCOMPARE(SchoolTerms().front(), QStringLiteral("一年级上"));
    QCOMPARE(SchoolTerms().back(), QStringLiteral("六年级下"));
    QVERIFY(names.size() >= 28);
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    for (const char* kept :
        { "10以内加减", "20以内进位加法", "20以内退位减法", "20以内加减混合", "整十数加减",
            "两位数加减（不进位不退位）", "100以内进位加法和退位减法", "连加连减", "表内乘法",
            "表内除法", "有余数除法", "两位数乘一位数", "三位数加减竖式", "四则混合运算" })
        QVERIFY2(names.contains(QString::fromUtf8(kept)), kept);
}

void WorksheetPresetsTest::refusesAnUnknownName()
{
    try {
        PresetDesignText(QStringLiteral("30以内加减"));
        QFAIL("an unknown preset was found");
    } catch (const numora::Error& error) {
        const QString what = QString::fromUtf8(error.what());
        QVERIFY2(what.contains(QStringLiteral("30以内加减"))
                && what.contains(QStringLiteral("表内乘法")),
            qPrintable(what));
    }
}

void WorksheetPresetsTest::presetKeepsEveryRule_data()
{
    AddPresetRows();
}

// Every preset reads as a design, is titled with its name, and 10,000 of its problems keep every
// rule of their section with no repeat on a sheet, each sheet sharing its problems fairly among
// the operations (or chain combinations).
void WorksheetPresetsTest::presetKeepsEveryRule()
{
    QFETCH(QString, name);
    const Design design = ReadDesign(PresetDesignText(name));
    QCOMPARE(QString::fromStdString(design.title), name);
    int perSheet = 0;
    for (const Section& section : design.sections)
        perSheet += section.count;
    const int sheets = (10000 + perSheet - 1) / perSheet;

    const std::vector<ComposedSheet> composed = ComposeWorksheets(design, sheets, 2026);
    // A comparison's outcomes are those any of its sheets has (two numbers of one denominator are
    // never equal): every sheet shares its problems among all of them.
    std::vector<std::set<std::string>> outcomes(design.sections.size());
    for (const ComposedSheet& sheet : composed) {
        for (std::size_t s = 0; s < design.sections.size(); ++s) {
            for (const Problem& problem : sheet.sections[s])
                outcomes[s].insert(problem.answer < problem.rightAnswer ? "<"
                        : problem.answer == problem.rightAnswer         ? "="
                                                                        : ">");
        }
    }
    int checked = 0;
    for (const ComposedSheet& sheet : composed) {
        std::set<std::string> seen;
        for (std::size_t s = 0; s < design.sections.size(); ++s) {
            QCOMPARE(int(sheet.sections[s].size()), design.sections[s].count);
            for (const Problem& problem : sheet.sections[s]) {
                const auto violations = RuleViolations(design.sections[s], problem);
                if (!violations.empty())
                    QFAIL(qPrintable(
                        QString::fromStdString(AnswerText(problem) + ": " + violations.front())));
                QVERIFY2(seen.insert(SameProblemKey(problem)).second,
                    qPrintable(QString::fromStdString(AnswerText(problem))));
                ++checked;
            }
            // A comparison's outcomes share its problems, rather than its operations.
            const auto unfair = design.sections[s].kind == ProblemKind::Compare
                ? OutcomeShareViolations(sheet.sections[s], int(outcomes[s].size()))
                : ShareViolations(design.sections[s], sheet.sections[s]);
            QVERIFY2(unfair.empty(), unfair.empty() ? "" : unfair.front().c_str());
        }
    }
    QVERIFY(checked >= 10000);
}

void WorksheetPresetsTest::presetFillsOnePage_data()
{
    AddPresetRows();
}

// A preset's sheet is full, as a school's is: 50 to 100 problems of 口算 and 填空 (比大小, 约分 and
// 通分 among them), 12 to 20 竖式, or 6 to 8 脱式, all on one A4 page, 口算 in type of at least
// 12 pt. A preset of several of these has room for fewer of each.
void WorksheetPresetsTest::presetFillsOnePage()
{
    QFETCH(QString, name);
    const Design design = ReadDesign(PresetDesignText(name));
    int across = 0;
    int vertical = 0;
    int stepwise = 0;
    for (const Section& section : design.sections) {
        (section.kind == ProblemKind::Vertical          ? vertical
                : section.kind == ProblemKind::Stepwise ? stepwise
                                                        : across)
            += section.count;
    }
    if (vertical == 0 && stepwise == 0)
        QVERIFY2(across >= 50 && across <= 100, qPrintable(QString::number(across)));
    else if (across == 0 && stepwise == 0)
        QVERIFY2(vertical >= 12 && vertical <= 20, qPrintable(QString::number(vertical)));
    else if (across == 0 && vertical == 0)
        QVERIFY2(stepwise >= 6 && stepwise <= 8, qPrintable(QString::number(stepwise)));
    const auto pages = DesignWorksheetPages(design, ComposeWorksheets(design, 1, 7));
    QCOMPARE(pages.size(), std::size_t(2));
    const auto fit = FitPageSections(pages.front().sections);
    QVERIFY(std::holds_alternative<design_layout::SectionsFit>(fit));
    if (across > 0)
        QVERIFY2(std::get<design_layout::SectionsFit>(fit).fontSize
                >= design_layout::SchoolSheetFontSize,
            qPrintable(QString::number(std::get<design_layout::SectionsFit>(fit).fontSize)));
}

QTEST_MAIN(WorksheetPresetsTest)
#include "tst_worksheet_presets.moc"
