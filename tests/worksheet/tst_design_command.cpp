// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worksheet_engine.h"
#include "tests/worksheet/pdf_reader.h"
#include "tests/worksheet/run_numora.h"
#include "worksheet/design_command.h"
#include "worksheet/design_file.h"
#include "worksheet/worksheet_presets.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace numora::worksheet;
using run_numora::Run;
using run_numora::RunNumora;

// A page's text without any space: a blank's room reads back as spaces of some kind.
QString Compact(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.remove(space);
}

} // namespace

class TestDesignCommand : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;

private slots:
    void writesDesignedSheets_data()
    {
        QTest::addColumn<QStringList>("design");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<bool>("answers");
        QTest::newRow("preset with remainders")
            << QStringList { "--preset", "有余数除法" } << 2 << true;
        QTest::newRow("mixed design")
            << QStringList { "--design", NUMORA_MIXED_DESIGN } << 2 << true;
        QTest::newRow("preset without answers")
            << QStringList { "--preset", "20以内退位减法", "--no-answers" } << 3 << false;
    }

    // Each sheet shows its problems as set, signs × and ÷, blanks open, 竖式 operands in place;
    // its answer page, every problem with its answer filled in, remainders included. The same
    // design and seed give the same sheets.
    void writesDesignedSheets()
    {
        QFETCH(QStringList, design);
        QFETCH(int, sheets);
        QFETCH(bool, answers);
        const QString path = m_folder.filePath(QStringLiteral("sheets.pdf"));
        const Run run = RunNumora(
            QStringList { "--worksheet", path, "--pages", QString::number(sheets), "--seed", "11" }
            + design);
        QCOMPARE(run.error, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(pdf_reader::PageCount(path), answers ? 2 * sheets : sheets);

        const Design used
            = design[0] == u"--preset" ? PresetDesign(design[1]) : DesignFromFile(design[1]);
        const auto composed = ComposeWorksheets(used, sheets, 11);
        for (int sheet = 0; sheet < sheets; ++sheet) {
            const QString page = Compact(pdf_reader::PageText(path, sheet + 1));
            QVERIFY2(page.startsWith(QString::fromStdString(used.title)), qPrintable(page));
            const QStringList words = pdf_reader::Words(pdf_reader::PageText(path, sheet + 1));
            const QStringList answerWords = answers
                ? pdf_reader::AnswerWords(pdf_reader::PageText(path, sheets + sheet + 1))
                : QStringList();
            for (const auto& section : composed[static_cast<std::size_t>(sheet)].sections) {
                for (const Problem& problem : section) {
                    const QString text = QString::fromStdString(ProblemText(problem));
                    if (problem.kind != ProblemKind::Vertical)
                        QVERIFY2(page.contains(Compact(text)), qPrintable(text));
                    else
                        for (const auto& operand : problem.operands)
                            QVERIFY(words.contains(QString::fromStdString(operand.text())));
                    if (answers) {
                        const QString answer = QString::fromStdString(AnswerText(problem));
                        QVERIFY2(answerWords.contains(answer), qPrintable(answer));
                    }
                }
            }
        }
        // A remainder's place is printed after "……", never the remainder.
        for (const QString& word : pdf_reader::Words(pdf_reader::PageText(path, 1)))
            QVERIFY2(!word.contains(QStringLiteral("……")) || word == QStringLiteral("……"),
                qPrintable(word));
    }

    // The 卷号 printed small on a sheet and its answer page, given back to --seed or kept in the
    // design file, prints that very sheet again: the way a teacher reprints one sheet of a batch.
    void reprintsASheetFromItsNumber()
    {
        const QString batch = m_folder.filePath(QStringLiteral("batch.pdf"));
        QCOMPARE(RunNumora({ "--worksheet", batch, "--preset", "表内乘法", "--pages", "3", "--seed",
                               "11" })
                     .exitCode,
            0);
        QVERIFY(Compact(pdf_reader::PageText(batch, 3)).contains(QStringLiteral("卷号11-3")));
        QVERIFY(Compact(pdf_reader::PageText(batch, 6)).contains(QStringLiteral("卷号11-3")));

        const QString again = m_folder.filePath(QStringLiteral("again.pdf"));
        QCOMPARE(
            RunNumora({ "--worksheet", again, "--preset", "表内乘法", "--seed", "11-3" }).exitCode,
            0);
        QFile design(m_folder.filePath(QStringLiteral("kept.json")));
        QVERIFY(design.open(QIODevice::WriteOnly));
        design.write(WriteDesign(PresetDesign(QStringLiteral("表内乘法")), PaperNumber { 11, 3 }));
        design.close();
        const QString kept = m_folder.filePath(QStringLiteral("kept.pdf"));
        QCOMPARE(RunNumora({ "--worksheet", kept, "--design", design.fileName() }).exitCode, 0);

        // The sheet's own place in its file is all that differs: 第3张, 第 3 页.
        static const QRegularExpression place(QStringLiteral("第\\d+[张页]"));
        const auto sheet = [](const QString& path, int page) {
            return Compact(pdf_reader::PageText(path, page)).remove(place);
        };
        QCOMPARE(sheet(again, 1), sheet(batch, 3));
        QCOMPARE(sheet(again, 2), sheet(batch, 6));
        QCOMPARE(sheet(kept, 1), sheet(batch, 3));
    }

    // The README shows the mixed design that the sheets above are made from.
    void readmeShowsTheMixedDesign()
    {
        QFile readme(QStringLiteral(NUMORA_README));
        QFile design(QStringLiteral(NUMORA_MIXED_DESIGN));
        QVERIFY(readme.open(QIODevice::ReadOnly) && design.open(QIODevice::ReadOnly));
        QVERIFY(readme.readAll().contains("```json\n" + design.readAll() + "```\n"));
    }

    void listsThePresetsByTerm_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("English") << "C.UTF-8";
        QTest::newRow("Chinese") << "zh_CN.UTF-8";
    }

    // The presets under their terms, in the terms' order, each once: an indented line with its
    // name, then what it practises.
    void listsThePresetsByTerm()
    {
        QFETCH(QString, locale);
        const Run run = RunNumora({ "--list-presets" }, QString(), locale);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.error, QString());
        QString term;
        QStringList terms;
        std::size_t next = 0;
        for (const QString& line : run.out.split(u'\n', Qt::SkipEmptyParts)) {
            if (!line.startsWith(u' ')) {
                term = line;
                terms << term;
                continue;
            }
            QVERIFY2(next < Presets().size(), qPrintable(line));
            const Preset& preset = Presets()[next++];
            QVERIFY2(line.startsWith(QStringLiteral("  ") + preset.name + u' '), qPrintable(line));
            QVERIFY2(line.endsWith(u' ' + preset.description), qPrintable(line));
            QCOMPARE(term, preset.term);
        }
        QCOMPARE(next, Presets().size());
        QVERIFY(terms.size() >= 8);
        for (qsizetype i = 1; i < terms.size(); ++i)
            QVERIFY(SchoolTerms().indexOf(terms[i - 1]) < SchoolTerms().indexOf(terms[i]));
    }

    void showsThePresetItUses_data()
    {
        QTest::addColumn<QString>("preset");
        for (const Preset& preset : Presets())
            QTest::newRow(qPrintable(preset.name)) << preset.name;
    }

    // The design that --show-preset prints, saved and given with --design, makes exactly the
    // sheets that the preset makes.
    void showsThePresetItUses()
    {
        QFETCH(QString, preset);
        const Run shown = RunNumora({ "--show-preset", preset });
        QCOMPARE(shown.exitCode, 0);
        QCOMPARE(shown.outBytes, PresetDesignText(preset));
        QFile saved(m_folder.filePath(QStringLiteral("saved.json")));
        QVERIFY(saved.open(QIODevice::WriteOnly));
        saved.write(shown.outBytes);
        saved.close();

        const QString fromPreset = m_folder.filePath(QStringLiteral("preset.pdf"));
        const QString fromFile = m_folder.filePath(QStringLiteral("file.pdf"));
        QCOMPARE(
            RunNumora({ "--worksheet", fromPreset, "--preset", preset, "--seed", "3" }).exitCode,
            0);
        QCOMPARE(RunNumora({ "--worksheet", fromFile, "--design", saved.fileName(), "--seed", "3" })
                     .exitCode,
            0);
        for (int page = 1; page <= 2; ++page)
            QCOMPARE(pdf_reader::PageText(fromFile, page), pdf_reader::PageText(fromPreset, page));
    }
};

QTEST_GUILESS_MAIN(TestDesignCommand)
#include "tst_design_command.moc"
