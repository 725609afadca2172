// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/error.h"
#include "core/worksheet_engine.h"
#include "tests/worksheet/pdf_reader.h"
#include "worksheet/design_command.h"
#include "worksheet/design_pages.h"
#include "worksheet/design_painter.h"
#include "worksheet/worksheet_file.h"
#include "worksheet/worksheet_presets.h"

#include <QTemporaryDir>
#include <QTest>

#include <set>

namespace {

using namespace numora::worksheet;

constexpr Operation Add = Operation::Add;
constexpr Operation Subtract = Operation::Subtract;
constexpr Operation Multiply = Operation::Multiply;
constexpr Operation Divide = Operation::Divide;

Problem Made(ProblemKind kind, std::vector<std::int64_t> operands,
    std::vector<Operation> operations, std::int64_t answer, std::int64_t remainder = 0,
    int blank = -1)
{
    return { kind, { operands.begin(), operands.end() }, std::move(operations), answer, remainder,
        blank };
}

Section Heading(ProblemKind kind, int count, const char* heading)
{
    Section section;
    section.kind = kind;
    section.count = count;
    section.heading = heading;
    return section;
}

// A mixed sheet: 口算 with all four signs, blanks on either side, and 竖式 of each form.
struct MixedSheet
{
    Design design;
    ComposedSheet sheet;

    MixedSheet()
    {
        // Digits among Latin words once took the font's local forms, which a PDF's text lost.
        design.title = "三年级口算 Unit 2";
        const auto result = ProblemKind::Result;
        const auto blank = ProblemKind::Blank;
        const auto vertical = ProblemKind::Vertical;
        sheet.sections = {
            { Made(result, { 12, 5 }, { Add }, 17), Made(result, { 15, 7 }, { Subtract }, 8),
                Made(result, { 6, 7 }, { Multiply }, 42), Made(result, { 29, 4 }, { Divide }, 7, 1),
                Made(result, { 35, 27, 18 }, { Add, Subtract }, 44) },
            { Made(blank, { 3, 4 }, { Add }, 7, 0, 1),
                Made(blank, { 9, 4 }, { Subtract }, 5, 0, 0) },
            { Made(vertical, { 305, 78 }, { Add }, 383),
                Made(vertical, { 12, 34 }, { Multiply }, 408),
                Made(vertical, { 96, 7 }, { Divide }, 13, 5),
                Made(vertical, { 120, 45, 9 }, { Subtract, Add }, 84) },
        };
        design.sections = { Heading(result, 5, "一、口算"), Heading(blank, 2, "二、填空"),
            Heading(vertical, 4, "三、竖式") };
    }
};

} // namespace

Q_DECLARE_METATYPE(Design)

class TestDesignPrint : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder { QDir::tempPath() + QStringLiteral("/design-print-XXXXXX") };

    QString write(const Design& design, const std::vector<ComposedSheet>& sheets)
    {
        const QString path = m_folder.filePath(QStringLiteral("design.pdf"));
        WriteWorksheetPdf(path, DesignWorksheetPages(design, sheets));
        return path;
    }

private slots:
    // The sheet reads as set: title, headings in order, the signs as taught, blanks to fill;
    // the answer page writes every problem across with its answer, remainders included.
    void printsTheSheetAndItsAnswers()
    {
        const MixedSheet mixed;
        const QString path = write(mixed.design, { mixed.sheet });
        QCOMPARE(pdf_reader::PageCount(path), 2);

        const QString page = pdf_reader::PageText(path, 1);
        const QStringList expected { "三年级口算 Unit 2", "第1张", "姓名", "一、口算",
            "12+5=", "15-7=", "6×7=", "29÷4=", "35+27-18=", "二、填空", "3+（", "）=7", "（",
            "）-4=5", "三、竖式" };
        qsizetype at = 0;
        for (const QString& text : expected) {
            const qsizetype found = page.indexOf(text, at);
            QVERIFY2(found >= 0, qPrintable(text + " in\n" + page));
            at = found + text.size();
        }
        QVERIFY2(!page.contains(QStringLiteral("=17")), "no answer on the pupil's page");
        QVERIFY(!page.contains(QStringLiteral("……")));

        const QStringList answers = pdf_reader::AnswerWords(pdf_reader::PageText(path, 2));
        for (const char* text :
            { "答案（第1张）", "12+5=17", "15-7=8", "6×7=42", "29÷4=7……1", "35+27-18=44",
                "3+（4）=7", "（9）-4=5", "305+78=383", "12×34=408", "13……5", "120-45+9=84" })
            QVERIFY2(answers.contains(QString::fromUtf8(text)), text);
        QVERIFY(!answers.contains(QStringLiteral("姓名")));
    }

    // A 竖式 stacks its operands right-aligned, so that units stand under units, with its sign
    // at the left of the last operand; every problem of the page is at one type size.
    void verticalProblemsStackByPlace()
    {
        const MixedSheet mixed;
        const QString path = write(mixed.design, { mixed.sheet });
        const QList<pdf_reader::Word> words = pdf_reader::WordBoxes(path, 1);
        const auto box = [&](const QString& text) {
            for (const pdf_reader::Word& word : words) {
                if (word.text == text)
                    return word.box;
            }
            return QRectF();
        };
        const QRectF top = box("305");
        const QRectF bottom = box("78");
        const QRectF sign = box("+");
        QVERIFY(!top.isNull() && !bottom.isNull() && !sign.isNull());
        QVERIFY(bottom.top() > top.center().y());
        QVERIFY(qAbs(top.right() - bottom.right()) < 0.5);
        QVERIFY(qAbs(sign.top() - bottom.top()) < 0.5);
        QVERIFY(sign.right() < bottom.left());
        QVERIFY(sign.left() <= top.left() + 0.5);

        const qreal height = box("12+5=").height();
        for (const char* text : { "6×7=", "29÷4=", "305", "78", "120", "45", "9" })
            QVERIFY2(qAbs(box(QString::fromUtf8(text)).height() - height) < 0.01, text);
    }

    // A 竖式 division is set in the 厂 form: the divisor left of the dividend on its line, the
    // quotient's place above left free and room for the working below; the answer page writes
    // the quotient over the dividend's last digits with the remainder beside it.
    void divisionInTheBracketForm()
    {
        const MixedSheet mixed;
        const QString path = write(mixed.design, { mixed.sheet });
        const auto boxes = [&](int page) {
            QMap<QString, QRectF> found;
            for (const pdf_reader::Word& word : pdf_reader::WordBoxes(path, page))
                found.insert(word.text, word.box);
            return found;
        };
        const auto sheet = boxes(1);
        QVERIFY(sheet.contains("96") && sheet.contains("7"));
        QVERIFY(!sheet.contains("96÷7=") && !sheet.contains("13"));
        QVERIFY(qAbs(sheet["96"].center().y() - sheet["7"].center().y()) < 1);
        QVERIFY(sheet["7"].right() < sheet["96"].left());
        // The product of 12×34 has its partial products' lines and second rule, not its answer.
        QVERIFY(!sheet.contains("408"));
        // Under 96 there is room for two lines, product and difference, per digit of 13.
        QVERIFY(sheet.contains("120"));
        QVERIFY(sheet["120"].top() - sheet["96"].bottom() >= 4 * sheet["96"].height());
        const auto answers = boxes(2);
        QVERIFY(answers.contains("13……5") && answers.contains("96"));
        QVERIFY(answers["13……5"].bottom() <= answers["96"].top() + 1);
        QVERIFY(answers["13……5"].left() >= answers["96"].left() - 1);
    }

    // A comparison is printed with its ○ between the two sides, and answered with the sign the
    // two values give.
    void comparisonsFilledWithTheirSigns()
    {
        Design design;
        design.sections = { Heading(ProblemKind::Compare, 3, "四、比大小") };
        design.sections[0].operands = { { 0, 50 } };
        design.sections[0].result = { 0, 100 };
        const auto compared = [](std::vector<std::int64_t> left, std::vector<Operation> signs,
                                  std::int64_t value, std::int64_t right) {
            Problem problem = Made(ProblemKind::Compare, std::move(left), std::move(signs), value);
            problem.rightOperands = { right };
            problem.rightAnswer = right;
            return problem;
        };
        ComposedSheet sheet { { { compared({ 35, 8 }, { Add }, 43, 42),
            compared({ 50, 7 }, { Subtract }, 43, 43),
            compared({ 6, 7 }, { Multiply }, 42, 48) } } };
        const QString path = write(design, { sheet });
        const QString page = pdf_reader::PageText(path, 1).simplified();
        for (const char* text : { "35+8 ○ 42", "50-7 ○ 43", "6×7 ○ 48" })
            QVERIFY2(page.contains(QString::fromUtf8(text)), qPrintable(page));
        const QString answers = pdf_reader::PageText(path, 2).simplified();
        for (const char* text : { "35+8 > 42", "50-7 = 43", "6×7 < 48" })
            QVERIFY2(answers.contains(QString::fromUtf8(text)), qPrintable(answers));
    }

    // 脱式计算: eight problems of four numbers fit one page in two columns, each with an "=" line
    // for every step and no answer; the answer page writes every step, one a line.
    void stepwiseGivesEveryStepALine()
    {
        Design design;
        Section section = Heading(ProblemKind::Stepwise, 8, "三、脱式计算");
        section.terms = 4;
        section.brackets = BracketRule::Any;
        section.operations = { Add, Subtract, Multiply, Divide };
        section.operands = { { 1, 100 } };
        section.result = { 0, 1000 };
        design.sections = { section };
        const auto sheets = numora::worksheet::ComposeWorksheets(design, 1, 5);
        const QString path = write(design, sheets);
        QCOMPARE(pdf_reader::PageCount(path), 2);

        const QStringList sheet = pdf_reader::Words(pdf_reader::PageText(path, 1));
        QCOMPARE(sheet.count(QStringLiteral("=")), 8 * 3);
        const QStringList answers = pdf_reader::Words(pdf_reader::PageText(path, 2));
        for (const Problem& problem : sheets.front().sections.front()) {
            const std::vector<std::string> lines = numora::worksheet::StepwiseLines(problem);
            QVERIFY(sheet.contains(QString::fromStdString(lines.front())));
            for (const std::string& line : lines)
                QVERIFY2(answers.contains(QString::fromStdString(line)), line.c_str());
            QVERIFY(!sheet.contains(QString::fromStdString(lines.back())));
        }
    }

    void sectionsKeepTheirColumns_data()
    {
        QTest::addColumn<int>("columns"); // the design's; 0 leaves them to the layout
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("printed"); // problems side by side
        QTest::newRow("one column") << 1 << int(ProblemKind::Result) << 1;
        QTest::newRow("five columns") << 5 << int(ProblemKind::Result) << 5;
        QTest::newRow("口算 by default") << 0 << int(ProblemKind::Result) << 4;
        QTest::newRow("填空 by default") << 0 << int(ProblemKind::Blank) << 3;
        QTest::newRow("竖式 by default") << 0 << int(ProblemKind::Vertical) << 3;
        QTest::newRow("脱式计算 by default") << 0 << int(ProblemKind::Stepwise) << 2;
    }

    // A section's problems run left to right across its columns, then on the next row.
    void sectionsKeepTheirColumns()
    {
        QFETCH(int, columns);
        QFETCH(int, kind);
        QFETCH(int, printed);
        Design design;
        design.columns = columns;
        design.sections = { Heading(ProblemKind(kind), 12, "") };
        // The rules of the problems below: a layout makes room for the largest they allow.
        design.sections[0].operands = { { 1, 40 } };
        design.sections[0].result = { 0, 99 };
        ComposedSheet sheet { { {} } };
        for (int i = 0; i < 12; ++i) // 21+1, 22+2, ...: every first number tells its problem
            sheet.sections[0].push_back(Made(ProblemKind(kind), { 21 + i, 1 + i }, { Add },
                22 + 2 * i, 0, kind == int(ProblemKind::Blank) ? 1 : -1));
        const QString path = write(design, { sheet });
        const QList<pdf_reader::Word> words = pdf_reader::WordBoxes(path, 1);
        QList<QRectF> boxes;
        for (int i = 0; i < 12; ++i) {
            const QString first = QString::number(21 + i);
            for (const pdf_reader::Word& word : words) {
                if (word.text == first || word.text.startsWith(first + u'+'))
                    boxes.append(word.box);
            }
        }
        QCOMPARE(boxes.size(), 12);
        for (int i = 1; i < 12; ++i) {
            const QString where = QStringLiteral("problem %1").arg(i + 1);
            if (i % printed == 0) { // a new row, under the row before
                QVERIFY2(boxes[i].top() > boxes[i - 1].bottom(), qPrintable(where));
                QVERIFY2(boxes[i].left() < boxes[i - 1].right(), qPrintable(where));
            } else { // beside the problem before
                QVERIFY2(qAbs(boxes[i].top() - boxes[i - 1].top()) < 0.5, qPrintable(where));
                QVERIFY2(boxes[i].left() > boxes[i - 1].right(), qPrintable(where));
            }
        }
    }

    void everyPresetPrints_data()
    {
        QTest::addColumn<QString>("preset");
        for (const Preset& preset : Presets())
            QTest::newRow(qPrintable(preset.name)) << preset.name;
    }

    // Each built-in preset fits its page at a readable size, and its answer page holds every
    // problem with its answer, as the engine writes it.
    void everyPresetPrints()
    {
        QFETCH(QString, preset);
        const Design design = PresetDesign(preset);
        const auto sheets = ComposeWorksheets(design, 2, 20);
        const QString path = write(design, sheets);
        QCOMPARE(pdf_reader::PageCount(path), 4);
        for (int sheet = 0; sheet < 2; ++sheet) {
            const QString page = pdf_reader::PageText(path, sheet + 1);
            QVERIFY2(page.startsWith(QString::fromStdString(design.title)), qPrintable(page));
            const QStringList answers
                = pdf_reader::AnswerWords(pdf_reader::PageText(path, 3 + sheet));
            for (const auto& section : sheets[static_cast<std::size_t>(sheet)].sections) {
                for (const Problem& problem : section) {
                    // Comparisons, 脱式 and fractions are written otherwise than in one word;
                    // their own tests read them.
                    if (problem.kind == ProblemKind::Compare
                        || problem.kind == ProblemKind::Stepwise || problem.fractions)
                        continue;
                    // A division 竖式 is answered over its dividend: the quotient, "……" and
                    // the remainder.
                    const bool longDivision = problem.kind == ProblemKind::Vertical
                        && problem.operations == std::vector { Operation::Divide };
                    const QString answer
                        = QString::fromStdString(longDivision ? problem.answer.text()
                                    + (problem.remainder ? "……" + std::to_string(problem.remainder)
                                                         : std::string())
                                                              : AnswerText(problem));
                    QVERIFY2(answers.contains(answer), qPrintable(answer));
                    if (problem.kind == ProblemKind::Result)
                        QVERIFY(page.contains(QString::fromStdString(ProblemText(problem))));
                }
            }
        }
    }

    void hundredProblemsFitAtSchoolSize_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("heading");
        QTest::newRow("4 columns") << 4 << "";
        QTest::newRow("4 columns under a heading") << 4 << "一、口算";
        QTest::newRow("5 columns under a heading") << 5 << "一、口算";
    }

    // A school's 口算 sheet holds 100 problems of two-digit numbers on one A4 page in 12 pt type;
    // so does a designed one, with its heading, in 4 or 5 columns.
    void hundredProblemsFitAtSchoolSize()
    {
        QFETCH(int, columns);
        QFETCH(QString, heading);
        Section section = Heading(ProblemKind::Result, limits::LargestCount, "");
        section.heading = heading.toStdString();
        section.operations = { Add, Subtract };
        section.operands = { { 10, 99 } };
        section.result = { 0, 99 };
        Design design;
        design.columns = columns;
        design.sections = { section };
        const auto pages = DesignWorksheetPages(design, ComposeWorksheets(design, 1, 5));
        const auto fit = FitPageSections(pages.front().sections);
        QVERIFY(std::holds_alternative<design_layout::SectionsFit>(fit));
        const int size = std::get<design_layout::SectionsFit>(fit).fontSize;
        QVERIFY2(size >= design_layout::SchoolSheetFontSize, qPrintable(QString::number(size)));
    }

    void printsOrRefusesAlikeForEverySeed_data()
    {
        QTest::addColumn<Design>("design");
        QTest::addColumn<QString>("refusal"); // empty: every sheet prints
        Section times;
        times.kind = ProblemKind::Vertical;
        times.operations = { Multiply };
        times.operands = { { 10, 99 }, { 2, 10 } }; // a multiplier of 10 takes a row more
        times.result = { 0, 120 };
        times.count = 21;
        QTest::newRow("竖式 × up to 10, 21 of them") << Design { "t", 0,
            { times } } << "Section 1: 21 problems do not fit on an A4 page; at most 18 fit.";
        times.count = 18;
        QTest::newRow("竖式 × up to 10, 18 of them") << Design { "t", 0, { times } } << "";
        Section remainders = Heading(ProblemKind::Result, 40, "一、口算");
        remainders.operations = { Divide, Add };
        remainders.operands = { { 0, 999 }, { 2, 99 } };
        remainders.result = { 0, 999 };
        remainders.remainder = RemainderRule::Any;
        Section chains = Heading(ProblemKind::Blank, 30, "二、填空");
        chains.operations = { Add, Subtract, Multiply };
        chains.terms = 3;
        chains.operands = { { 0, 99 }, { 0, 9 }, { 0, 9 } };
        chains.result = { 0, 99 };
        QTest::newRow("remainders and blank chains")
            << Design { "t", 0, { remainders, chains } } << "";
    }

    // Whether a design prints, and at which type size, follows from its rules alone: every
    // seed gives the same outcome, one sheet or three, and every sheet of a job has one type.
    void printsOrRefusesAlikeForEverySeed()
    {
        QFETCH(Design, design);
        QFETCH(QString, refusal);
        std::set<int> problemSizes;
        std::set<int> answerSizes;
        for (const int sheets : { 1, 3 }) {
            for (std::uint64_t seed = 1; seed <= 10; ++seed) {
                const QString job = QStringLiteral("seed %1, %2 sheets").arg(seed).arg(sheets);
                try {
                    const auto pages
                        = DesignWorksheetPages(design, ComposeWorksheets(design, sheets, seed));
                    QVERIFY2(refusal.isEmpty(), qPrintable(job + " printed"));
                    for (std::size_t page = 0; page < pages.size(); ++page) {
                        const auto fit = FitPageSections(pages[page].sections);
                        QVERIFY(std::holds_alternative<design_layout::SectionsFit>(fit));
                        const int size = std::get<design_layout::SectionsFit>(fit).fontSize;
                        (page < std::size_t(sheets) ? problemSizes : answerSizes).insert(size);
                    }
                } catch (const numora::Error& refused) {
                    QCOMPARE(QString::fromUtf8(refused.what()), refusal);
                }
            }
        }
        if (refusal.isEmpty()) {
            QCOMPARE(problemSizes.size(), std::size_t(1));
            QCOMPARE(answerSizes.size(), std::size_t(1));
        }
    }

    void refusesWhatDoesNotFit_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("fitting"); // a count that the message says fits; 0 for none
        QTest::newRow("too many rows")
            << 0 << 100
            << "Section 3 (三、竖式): 100 problems do not fit on an A4 page below the sections "
               "before it; at most 12 fit."
            << 12;
        QTest::newRow("too many columns")
            << 6 << 4
            << "Section 1 (一、口算): its problems are too wide for 6 columns on an A4 page; "
               "choose fewer columns."
            << 0;
    }

    // A sheet that would need type too small to read is refused, naming the section, before
    // anything is written.
    void refusesWhatDoesNotFit()
    {
        QFETCH(int, columns);
        QFETCH(int, count);
        QFETCH(QString, message);
        QFETCH(int, fitting);
        const auto withVertical = [columns](int count) {
            MixedSheet mixed;
            mixed.design.columns = columns;
            mixed.design.sections[2].count = count;
            auto& vertical = mixed.sheet.sections[2];
            while (static_cast<int>(vertical.size()) < count)
                vertical.push_back(vertical[vertical.size() % 4]);
            vertical.resize(static_cast<std::size_t>(count));
            return mixed;
        };
        const MixedSheet tooMany = withVertical(count);
        try {
            DesignWorksheetPages(tooMany.design, { tooMany.sheet });
            QFAIL("not refused");
        } catch (const numora::Error& refusal) {
            QCOMPARE(QString::fromUtf8(refusal.what()), message);
        }
        if (fitting > 0) {
            const MixedSheet fits = withVertical(fitting);
            QCOMPARE(DesignWorksheetPages(fits.design, { fits.sheet }).size(), std::size_t(2));
        }
    }
};

QTEST_MAIN(TestDesignPrint)
#include "tst_design_print.moc"
