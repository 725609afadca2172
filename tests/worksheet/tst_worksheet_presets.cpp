// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/error.h"
#include "core/worksheet_engine.h"
#include "tests/core/worksheet_rule_checker.h"
#include "worksheet/design_file.h"
#include "worksheet/worksheet_presets.h"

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
};

void WorksheetPresetsTest::listsTheSchoolYearsPresets()
{
    QStringList names;
    for (const Preset& preset : Presets()) {
        names << preset.name;
        QVERIFY2(!preset.description.isEmpty(), qPrintable(preset.name));
    }
    const QStringList expected { "10以内加减", "20以内进位加法", "20以内退位减法", "20以内加减混合",
        "整十数加减", "两位数加减（不进位不退位）", "100以内进位加法和退位减法", "连加连减",
        "表内乘法", "表内除法", "有余数除法", "两位数乘一位数", "三位数加减竖式", "四则混合运算" };
    QCOMPARE(names, expected);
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
    QTest::addColumn<QString>("name");
    for (const Preset& preset : Presets())
        QTest::newRow(preset.name.toUtf8().constData()) << preset.name;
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

    int checked = 0;
    for (const ComposedSheet& sheet : ComposeWorksheets(design, sheets, 2026)) {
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
            const auto unfair = ShareViolations(design.sections[s], sheet.sections[s]);
            QVERIFY2(unfair.empty(), unfair.empty() ? "" : unfair.front().c_str());
        }
    }
    QVERIFY(checked >= 10000);
}

QTEST_GUILESS_MAIN(WorksheetPresetsTest)
#include "tst_worksheet_presets.moc"
