// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/core.h"
#include "tests/worksheet/pdf_reader.h"
#include "tests/worksheet/run_numora.h"
#include "worksheet/fixed_settings.h"
#include "worksheet/worksheet_pages.h"
#include "worksheet/worksheet_presets.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the numora program as a child process and checks its exit code, its standard output and
// error, and what it leaves in a temporary folder. The tests are driven by tables: a slot ending
// in _data fills the rows, and Qt Test then calls the slot of the same name once per row. Before
// the first test, initTestCase writes flawed design files into a shared folder, which rows name
// through the placeholder %2. For sheets that succeed, the expected problems and answers are
// computed in this process with the numora library and compared with text read back from the PDF.
const QString Usage = QStringLiteral(
    "Usage: numora --worksheet FILE.pdf [--pages N] [--min A] [--max B] [--all-operations] "
    "[--seed S]\n"
    "       numora --worksheet FILE.pdf --preset NAME [--pages N] [--seed S] [--no-answers]\n"
    "       numora --worksheet FILE.pdf --design DESIGN.json [--pages N] [--seed S] "
    "[--no-answers]\n"
    "       numora --list-presets\n"
    "       numora --show-preset NAME\n"
    "       numora --grade PHOTO... [--marked OUT.pdf]\n");

// The Chinese counterpart of Usage, compared character by character with the start of what the
// program prints. A new option therefore has to be added here and in Usage together with the
// program's own text.
const QString ChineseUsage = QStringLiteral(
    "用法：numora --worksheet 文件.pdf [--pages N] [--min A] [--max B] [--all-operations] "
    "[--seed 卷号]\n"
    "      numora --worksheet 文件.pdf --preset 名称 [--pages N] [--seed 卷号] [--no-answers]\n"
    "      numora --worksheet 文件.pdf --design 设计.json [--pages N] [--seed 卷号] "
    "[--no-answers]\n"
    "      numora --list-presets\n"
    "      numora --show-preset 名称\n"
    "      numora --grade 照片… [--marked 批改.pdf]\n");

using run_numora::Run;
using run_numora::RunNumora;

// A composed problem as paper writes it: × and ÷ for the keyboard's * and /.
QString Printed(const std::string& problem)
{
    // Turns "12*3=" into "12×3=" and "8/2=" into "8÷2=". The answer check in
    // writesSheetsThenTheirAnswers does the reverse before it evaluates a printed problem.
    return QString::fromStdString(problem).replace(u'*', u'×').replace(u'/', u'÷');
}

// Joins the names in the order Presets() gives them, so the message expected for an unknown preset
// follows the preset table without a list kept by hand.
QString PresetNames()
{
    QStringList names;
    for (const numora::worksheet::Preset& preset : numora::worksheet::Presets())
        names.append(preset.name);
    return names.join(QStringLiteral(", "));
}

// Keeps the order and any repeats, so comparing the result with the composed list also checks how
// many problems a page has and their reading order.
QStringList Problems(const QStringList& words)
{
    QStringList problems;
    for (const QString& word : words) {
        if (pdf_reader::IsProblem(word))
            problems.append(word);
    }
    return problems;
}

} // namespace

// Qt Test runs the private slots as tests, so a new test must be declared under that heading, and
// its table must carry the test's name followed by _data. The design folder is a member because it
// has to outlast the single tests that use it.
class TestWorksheetCommand : public QObject
{
    Q_OBJECT

private:
    // Design files that the command lines below name as %2/NAME.
    QTemporaryDir m_designs;

private slots:
    // Qt Test calls this once before the other slots, and a failure here keeps the tests from
    // running.
    void initTestCase()
    {
        const std::pair<const char*, const char*> files[] = {
            { "unknown.json", R"({"sections": [{"colour": "red"}]})" },
            { "broken.json", "{\"title\": \n" },
            { "too-few.json", R"({"sections": [{"operands": [1, 5], "carry": "some"}]})" },
            { "too-full.json", R"({"sections": [{"kind": "vertical", "count": 40}]})" },
            // ÷ has 10 exact problems of 1 to 5, short of its half of 24.
            { "short-share.json",
                R"({"sections": [{"operations": ["+", "÷"], "operands": [1, 5], "count": 24}]})" },
            { "unreadable.json", R"({"sections": [{"problems": ["12+5=", "abc"]}]})" },
        };
        for (const auto& [name, text] : files) {
            QFile file(m_designs.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Writes up to the terminating zero. The file closes when it goes out of scope at the
            // end of each pass, so its content is on disk before the program is started.
            file.write(text);
        }
    }

    // The settings go to the program, while the minimum, maximum and allOperations columns
    // describe the same choice to the library that computes the expected problems. The two must
    // agree in each row.
    void writesSheetsThenTheirAnswers_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<bool>("allOperations");
        QTest::addColumn<int>("seed");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("decimalSeparator");
        // Passes no settings, so this row pins the program's defaults: numbers from 1 to 30,
        // addition and subtraction, "1", "30" and false in the columns.
        QTest::newRow("defaults, three sheets") << QStringList {} << 3 << "1"
                                                << "30" << false << 7 << "C.UTF-8"
                                                << ".";
        QTest::newRow("four operations with quotients")
            << QStringList { "--min", "1", "--max", "100", "--all-operations" } << 2 << "1"
            << "100" << true << 99 << "C.UTF-8"
            << ".";
        // Grading expects the decimal separator of the user's regional settings: so does the key.
        QTest::newRow("quotients in a comma locale")
            << QStringList { "--min", "1", "--max", "100", "--all-operations" } << 1 << "1"
            << "100" << true << 99 << "de_DE.UTF-8"
            << ",";
        // With both bounds 0, a division can only be 0÷0, which has no answer. The row also covers
        // the --min=0 spelling and a negative seed: -5 becomes 4294967296 - 5 = 4294967291 when
        // the test casts it to 32 unsigned bits.
        QTest::newRow("zero divisors")
            << QStringList { "--min=0", "--max=0", "--all-operations" } << 1 << "0"
            << "0" << true << -5 << "C.UTF-8"
            << ".";
    }

    // Each sheet holds exactly the problems that composing with the same seed and settings
    // gives, in reading order, and its answer page the answers that grading expects.
    void writesSheetsThenTheirAnswers()
    {
        QFETCH(QStringList, settings);
        QFETCH(int, sheets);
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        QFETCH(bool, allOperations);
        QFETCH(int, seed);
        QFETCH(QString, locale);
        QFETCH(QString, decimalSeparator);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("sheets.pdf"));

        // Both the sheet count and the seed are given in each row, since the expected problems can
        // be recomputed only from a known seed.
        const Run run = RunNumora(QStringList { "--worksheet", path, "--pages",
                                      QString::number(sheets), "--seed", QString::number(seed) }
                + settings,
            QString(), locale);
        QCOMPARE(run.error, QString());
        QCOMPARE(run.out, QString());
        QCOMPARE(run.exitCode, 0);
        // The sheets come first and their answer pages after them, so three sheets make six pages.
        QCOMPARE(pdf_reader::PageCount(path), 2 * sheets);

        // Repeats the composition in this process with the row's bounds, mode and seed. The
        // program has to build its settings and random source in the same way, or the problems on
        // paper differ from these.
        const FixedSettings fixed(minimum.toStdString(), maximum.toStdString(),
            allOperations ? numora::Mode::FourOperations : numora::Mode::AddSubtract);
        numora::ClockSeededRandom random(numora::CountingClock(static_cast<std::uint32_t>(seed)));
        const auto expected = ComposeSheets(fixed, random, sheets);
        int fractions = 0;
        for (int sheet = 1; sheet <= sheets; ++sheet) {
            const QString page = pdf_reader::PageText(path, sheet);
            QStringList problems;
            for (const std::string& problem : expected[static_cast<std::size_t>(sheet - 1)])
                problems.append(Printed(problem));
            // Compares whole lists, so a missing, extra or moved problem fails as well as a wrong
            // one.
            QCOMPARE(Problems(pdf_reader::Words(page)), problems);
            // These are the blanks for name, date, time taken and score. The caption is passed as
            // the failure message so that the log tells which one is absent.
            for (const char* caption : { "姓名", "日期", "用时", "得分" })
                QVERIFY2(page.contains(QString::fromUtf8(caption)), caption);
            QVERIFY(page.contains(QStringLiteral("第 %1 页").arg(sheet)));

            // The answer page: every problem again, its answer beside it.
            const int answerPage = sheets + sheet;
            // Answer pages follow in the order of the sheets: with three sheets, the answers of
            // sheet 2 are on page 3 + 2 = 5. The page number printed there counts on through the
            // file, while the heading names the sheet.
            const QString answers = pdf_reader::PageText(path, answerPage);
            QVERIFY(answers.contains(QStringLiteral("答案（第%1张）").arg(sheet)));
            QVERIFY(answers.contains(QStringLiteral("第 %1 页").arg(answerPage)));
            // The blank for the name belongs to the sheet, so finding it here would mean that a
            // problem page stands where the answers should be.
            QVERIFY(!answers.contains(QStringLiteral("姓名")));
            const QStringList words = pdf_reader::Words(answers);
            QCOMPARE(Problems(words), problems);
            // An answer is expected as the word right after its problem. Stopping one short of the
            // end keeps words[i + 1] inside the list.
            for (qsizetype i = 0; i + 1 < words.size(); ++i) {
                if (!pdf_reader::IsProblem(words[i]))
                    continue;
                std::string answer = "—"; // a divisor of 0: no answer to write
                try {
                    QString problem = words[i];
                    // Undoes Printed, because the evaluator is given the keyboard's signs: "8÷2="
                    // goes in as "8/2=". When evaluation throws, as for a division by 0, the dash
                    // set above is what the page must show.
                    problem.replace(u'×', u'*').replace(u'÷', u'/');
                    numora::EvaluateProblem(
                        problem.toStdString(), answer, decimalSeparator.toStdString());
                } catch (const numora::Error&) { }
                QCOMPARE(words[i + 1], QString::fromStdString(answer));
                // Counts answers written with the row's separator, such as "2,5" in the comma
                // locale, for the check after the loop.
                if (words[i + 1].contains(decimalSeparator))
                    ++fractions;
            }
        }
        // The rows with quotients hold some that are not whole, so the separator is seen.
        if (allOperations && maximum != "0")
            QVERIFY(fractions > 0);
    }

    // The title is real text, which a reader can select and search.
    void titleIsRealText()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("title.pdf"));
        QCOMPARE(RunNumora({ "--worksheet", path }).exitCode, 0);
        const QString text = pdf_reader::PageText(path, 1);
        // Text drawn as outlines or as a picture would not come back from the reader, so finding
        // the title at the very start of the page shows that it is stored as characters.
        QVERIFY2(text.startsWith(QStringLiteral("口算练习")), qPrintable(text));
    }

    // Every font is embedded, so the file prints the same where no Chinese font is installed.
    void embedsEveryFont()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("fonts.pdf"));
        // With all four operations, × and ÷ can appear on the page beside the digits and the
        // Chinese captions, so their glyphs come under the check too.
        QCOMPARE(RunNumora({ "--worksheet", path, "--all-operations" }).exitCode, 0);
        const QList<QStringList> fonts = pdf_reader::Fonts(path);
        // The loop below would pass without checking anything if the list were empty.
        QVERIFY(!fonts.isEmpty());
        for (const QStringList& font : fonts) {
            // Column 3 tells whether the font is embedded. QStringList::value gives an empty
            // string for a column that is not there, so a short row fails the comparison instead
            // of reading out of range.
            QCOMPARE(font.value(3), QStringLiteral("yes"));
            QCOMPARE(font.value(5), QStringLiteral("yes")); // the text maps back to characters
        }
    }

    // Exit code 2 marks a command line or design file that cannot be accepted as given. Exit code
    // 1 marks a failure with the work itself: bounds that do not convert, problems that cannot be
    // composed or a file that cannot be written. The usage text follows where the form of the
    // command is wrong, not where a single value or a file is bad.
    void refusesBadCommandLines_data()
    {
        QTest::addColumn<QStringList>("arguments"); // %1 stands for the file's path
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("exitCode");
        // The + binds tighter than <<, so the sentence and the usage text form one cell of the
        // row.
        QTest::newRow("unknown option") << QStringList { "--worksheet", "%1", "--colour" }
                                        << "Unknown option 'colour'.\n" + Usage << 2;
        QTest::newRow("missing value") << QStringList { "--worksheet", "%1", "--pages" }
                                       << "Missing value after '--pages'.\n" + Usage << 2;
        QTest::newRow("flag with a value")
            << QStringList { "--worksheet", "%1", "--all-operations=yes" }
            << "Unexpected value after '--all-operations'.\n" + Usage << 2;
        // Taken for the file's name, the option would write a file named after it.
        QTest::newRow("option as the file")
            << QStringList { "--worksheet", "--all-operations" }
            << "Missing value after '--worksheet': '--all-operations' looks like an option.\n"
                + Usage
            << 2;
        QTest::newRow("option as the number of pages")
            << QStringList { "--worksheet", "%1", "--pages", "--seed", "3" }
            << "Missing value after '--pages': '--seed' looks like an option.\n" + Usage << 2;
        QTest::newRow("file without its option")
            << QStringList { "sheets.pdf" } << "Unexpected argument 'sheets.pdf'.\n" + Usage << 2;
        QTest::newRow("argument after the options")
            << QStringList { "--worksheet", "%1", "--pages", "2", "3" }
            << "Unexpected argument '3'.\n" + Usage << 2;
        QTest::newRow("marked without grading")
            << QStringList { "--marked", "%1" } << "Use --marked with --grade.\n" + Usage << 2;
        QTest::newRow("no file") << QStringList { "--pages", "2" }
                                 << "No file given: use --worksheet FILE.pdf.\n" + Usage << 2;
        // 0 and 1001 stand just outside the accepted range of 1 to 1000, and acceptsCommandLines
        // covers 1000 itself.
        QTest::newRow("no pages") << QStringList { "--worksheet", "%1", "--pages", "0" }
                                  << "The number of pages must be from 1 to 1000, not '0'.\n"
                                  << 2;
        QTest::newRow("too many pages")
            << QStringList { "--worksheet", "%1", "--pages", "1001" }
            << "The number of pages must be from 1 to 1000, not '1001'.\n"
            << 2;
        // A negative number after an option is taken as its value and then fails the range, unlike
        // "--seed" after --pages above, which is reported as an option.
        QTest::newRow("pages negative") << QStringList { "--worksheet", "%1", "--pages", "-1" }
                                        << "The number of pages must be from 1 to 1000, not '-1'.\n"
                                        << 2;
        QTest::newRow("pages not a number")
            << QStringList { "--worksheet", "%1", "--pages", "two" }
            << "The number of pages must be from 1 to 1000, not 'two'.\n"
            << 2;
        QTest::newRow("seed not a number") << QStringList { "--worksheet", "%1", "--seed", "1.5" }
                                           << "The seed must be a whole number from 0 to "
                                              "4294967295, or the number printed on a sheet such "
                                              "as 2024-3 (its sheet from 1 to 1000), not '1.5'.\n"
                                           << 2;
        // One below -2147483648, the lowest signed 32-bit number. Negative seeds as such are
        // accepted, as the row with seed -5 shows.
        QTest::newRow("negative seed past 32 bits")
            << QStringList { "--worksheet", "%1", "--seed", "-2147483649" }
            << "The seed must be a whole number from 0 to 4294967295, or the number printed on a "
               "sheet such as 2024-3 (its sheet from 1 to 1000), not '-2147483649'.\n"
            << 2;
        // 4294967296 is 2 to the power of 32, one more than 32 unsigned bits can hold.
        QTest::newRow("seed past the largest")
            << QStringList { "--worksheet", "%1", "--seed", "4294967296" }
            << "The seed must be a whole number from 0 to 4294967295, or the number printed on a "
               "sheet such as 2024-3 (its sheet from 1 to 1000), not '4294967296'.\n"
            << 2;
        // The settings fail as "出题" fails with them in the window, with the same message.
        QTest::newRow("minimum not an integer")
            << QStringList { "--worksheet", "%1", "--min", "abc" }
            << "'abc' is not a valid integer value.\n"
            << 1;
        QTest::newRow("maximum with a full stop")
            << QStringList { "--worksheet", "%1", "--max", "30." }
            << "'30.' is not a valid integer value.\n"
            << 1;
        // The minimum is empty and so bad as well, yet the message has to name the maximum.
        // Reporting the minimum first would fail this row.
        QTest::newRow("both bad: the maximum is named")
            << QStringList { "--worksheet", "%1", "--min", "", "--max", "99999999999" }
            << "'99999999999' is not a valid integer value.\n"
            << 1;
        // The maximum stays at its default of 30, so the range holds 30 - 31 + 1 = 0 numbers,
        // which is reported as a division by zero.
        QTest::newRow("minimum one above maximum") << QStringList { "--worksheet", "%1", "--min",
            "31" } << "Division by zero.\n" << 1;
        // A design is read whole before anything is composed or written.
        QTest::newRow("design with an unknown field")
            << QStringList { "--worksheet", "%1", "--design", "%2/unknown.json" }
            << "%2/unknown.json: line 1: section 1, colour: is not a field of the design format\n"
            << 2;
        // A listed problem that cannot be set is the file's mistake, found when it is read.
        QTest::newRow("design listing a problem it cannot read")
            << QStringList { "--worksheet", "%1", "--design", "%2/unreadable.json" }
            << "%2/unreadable.json: line 1: section 1, problems: 'abc' is not a problem of two "
               "whole numbers such as 12+5=\n"
            << 2;
        // The place named is the end of the text, just after the line break in broken.json, where
        // the object is still open.
        QTest::newRow("design not JSON")
            << QStringList { "--worksheet", "%1", "--design", "%2/broken.json" }
            << "%2/broken.json: not JSON: line 2, column 1: unterminated object\n"
            << 2;
        QTest::newRow("design file missing")
            << QStringList { "--worksheet", "%1", "--design", "%2/missing.json" }
            << "Cannot read '%2/missing.json': No such file or directory\n"
            << 2;
        // The list comes from PresetNames, so adding a preset leaves this row correct.
        QTest::newRow("no such preset")
            << QStringList { "--worksheet", "%1", "--preset", "三年级" }
            << "No preset is called 三年级; the presets are: " + PresetNames() + "\n"
            << 2;
        // The design named here is itself faulty, but the expected message is about the two
        // options. The conflict must therefore be reported before any fault in the file.
        QTest::newRow("preset and design") << QStringList { "--worksheet", "%1", "--preset",
            "表内乘法", "--design", "%2/unknown.json" }
                                           << "Give --preset or --design, not both.\n" + Usage << 2;
        QTest::newRow("window's settings with a preset")
            << QStringList { "--worksheet", "%1", "--preset", "表内乘法", "--all-operations" }
            << "--all-operations sets the sheets of 30 problems: a preset or a design sets its "
               "own problems.\n"
                + Usage
            << 2;
        // Of the sums of two numbers from 1 to 5, only 5+5 reaches 10 and carries, hence the one
        // different problem.
        QTest::newRow("design allowing too few problems")
            << QStringList { "--worksheet", "%1", "--design", "%2/too-few.json" }
            << "Section 1 allows 1 different problem, fewer than the 20 each sheet needs.\n"
            << 1;
        // The count in the file is 40, and the message gives the 30 that fit.
        QTest::newRow("design too full for a page")
            << QStringList { "--worksheet", "%1", "--design", "%2/too-full.json" }
            << "Section 1: 40 problems do not fit on an A4 page; at most 30 fit.\n"
            << 1;
        // Two operations share 24 problems, 12 each. Exact divisions within 1 to 5 number 5 by 1,
        // 2 by 2 and one each by 3, 4 and 5, which makes 10.
        QTest::newRow("operation short of its share")
            << QStringList { "--worksheet", "%1", "--design", "%2/short-share.json" }
            << "Section 1 allows 10 different problems with ÷, fewer than its share of 12 of the "
               "24 each sheet needs.\n"
            << 1;
        // %1 is the path of sheets.pdf, not of its folder, so in the first run the missing part
        // begins at sheets.pdf itself. In the second run sheets.pdf exists as a plain file and the
        // system's reason can differ, which is why that run compares the exit code and not the
        // message.
        QTest::newRow("folder that does not exist")
            << QStringList { "--worksheet", "%1/missing/sheets.pdf" }
            << "Cannot write '%1/missing/sheets.pdf': No such file or directory.\n"
            << 1;
    }

    // A bad command line or design says what is wrong on standard error, writes no file (run
    // from the file's folder, not even one named after an argument) and leaves a file that was
    // there before as it was.
    void refusesBadCommandLines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QFETCH(int, exitCode);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("sheets.pdf"));
        // QFETCH made local copies, so filling in the paths does not change the table. The paths
        // are known only now, since each row gets a new folder.
        for (QString& argument : arguments)
            argument.replace(QStringLiteral("%1"), path)
                .replace(QStringLiteral("%2"), m_designs.path());
        message.replace(QStringLiteral("%1"), path).replace(QStringLiteral("%2"), m_designs.path());

        // The second argument is the folder the program runs in, so a relative name taken from the
        // command line by mistake would show up in the listing below.
        Run run = RunNumora(arguments, folder.path());
        QCOMPARE(run.error, message);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(
            QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

        // The second half repeats the same command with a file already at the target, to see that
        // a refusal does not empty or replace it.
        QFile before(path);
        QVERIFY(before.open(QIODevice::WriteOnly));
        before.write("the sheets of last week");
        // Closing puts the bytes on disk before the program runs, and lets the same object be
        // reopened for reading afterwards.
        before.close();
        run = RunNumora(arguments, folder.path());
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList { "sheets.pdf" });
        QVERIFY(before.open(QIODevice::ReadOnly));
        QCOMPARE(before.readAll(), QByteArray("the sheets of last week"));
    }

    // A target that is a folder cannot be replaced: the folder and its content stay.
    void refusesAFolderAsTarget()
    {
        QTemporaryDir folder;
        const Run run = RunNumora({ "--worksheet", folder.path() });
        QCOMPARE(run.exitCode, 1);
        // Only the start is compared, as the rest of the message gives the reason.
        QVERIFY2(run.error.startsWith(QStringLiteral("Cannot write '%1'").arg(folder.path())),
            qPrintable(run.error));
        QVERIFY(QFileInfo(folder.path()).isDir());
        QCOMPARE(
            QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // A write that fails part way, as on a full disk, leaves the file that was there before as
    // it was and no other file, and says so. The size limit makes the system refuse the rest of
    // the file (its signal ignored, as a full disk sends none).
    void failedWriteKeepsTheOldFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("sheets.pdf"));
        // 24 bytes repeated 100 times make 2400, well under the 8 KiB limit, so the old content
        // differs clearly from a cut-off new file.
        const QByteArray old = QByteArray("the sheets of last week\n").repeated(100);
        QFile before(path);
        QVERIFY(before.open(QIODevice::WriteOnly));
        before.write(old);
        before.close();

        // ulimit -f counts blocks of 512 bytes, so 16 of them are 8192 bytes. An ignored signal
        // stays ignored across exec, so the write returns an error instead of killing the program.
        // The last "sh" fills $0, and the program with its arguments becomes "$@". The test needs
        // a sheet file larger than the limit, or nothing would fail.
        const QStringList limitedTo8KiB { "sh", "-c", "trap '' XFSZ; ulimit -f 16; exec \"$@\"",
            "sh" };
        const Run run = RunNumora({ "--worksheet", path }, folder.path(), "C.UTF-8", limitedTo8KiB);
        QVERIFY2(run.error.startsWith(QStringLiteral("Cannot write '%1': ").arg(path)),
            qPrintable(run.error));
        QCOMPARE(run.exitCode, 1);
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), old);
        QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList { "sheets.pdf" });
    }

    // The rows mirror cases of refusesBadCommandLines with the same exit codes, so the language
    // changes the wording and not the outcome. Some messages stop at a colon, leaving out the
    // parser's or the system's own words, or the list of presets.
    void speaksChineseUnderAChineseLocale_data()
    {
        QTest::addColumn<QStringList>("arguments"); // %1 stands for the file's path
        QTest::addColumn<QString>("message"); // how standard error starts
        QTest::addColumn<int>("exitCode");
        QTest::newRow("unknown option") << QStringList { "--worksheet", "%1", "--colour" }
                                        << "没有“colour”这个选项。\n" + ChineseUsage << 2;
        QTest::newRow("missing value") << QStringList { "--worksheet", "%1", "--pages" }
                                       << "“--pages”后面少了值。\n" + ChineseUsage << 2;
        QTest::newRow("option as the file")
            << QStringList { "--worksheet", "--all-operations" }
            << "“--worksheet”后面少了值：“--all-operations”是一个选项。\n" + ChineseUsage << 2;
        QTest::newRow("argument after the options") << QStringList { "--worksheet", "%1", "3" }
                                                    << "多了一个参数“3”。\n" + ChineseUsage << 2;
        QTest::newRow("marked without grading")
            << QStringList { "--marked", "%1" } << "--marked 要和 --grade 一起用。\n" + ChineseUsage
            << 2;
        QTest::newRow("no file") << QStringList { "--pages", "2" }
                                 << "没有给文件：请用 --worksheet 文件.pdf。\n" + ChineseUsage << 2;
        QTest::newRow("too many pages") << QStringList { "--worksheet", "%1", "--pages", "1001" }
                                        << "张数要在 1 到 1000 之间，“1001”不行。\n"
                                        << 2;
        QTest::newRow("seed not a number")
            << QStringList { "--worksheet", "%1", "--seed", "1.5" }
            << "卷号“1.5”不对：要写成 2024 或 2024-3 这样，前一个数从 0 到 4294967295，后一个数"
               "（第几张）从 1 到 1000\n"
            << 2;
        QTest::newRow("minimum not an integer") << QStringList { "--worksheet", "%1", "--min",
            "abc" } << "“abc”不是整数。\n" << 1;
        // The Chinese message explains the cause, a smallest operand above the largest, and keeps
        // the division by zero in brackets.
        QTest::newRow("minimum one above maximum")
            << QStringList { "--worksheet", "%1", "--min", "31" }
            << "出不了题：最小的运算数比最大的还大（除以零）。\n"
            << 1;
        QTest::newRow("design with an unknown field")
            << QStringList { "--worksheet", "%1", "--design", "%2/unknown.json" }
            << "设计文件“%2/unknown.json”有误：第 1 行，第 1 节的“colour”：设计文件没有这个字段"
            << 2;
        QTest::newRow("design not JSON")
            << QStringList { "--worksheet", "%1", "--design", "%2/broken.json" }
            << "设计文件“%2/broken.json”有误：不是 JSON 格式：第 2 行第 1 列：" << 2;
        QTest::newRow("design listing a problem it cannot read")
            << QStringList { "--worksheet", "%1", "--design", "%2/unreadable.json" }
            << "设计文件“%2/unreadable.json”有误：第 1 行，第 1 节的“列出的题”（problems）：看不懂"
               "“abc”，要写成 12+5= 这样两个整数的题\n"
            << 2;
        QTest::newRow("design file missing")
            << QStringList { "--worksheet", "%1", "--design", "%2/missing.json" }
            << "无法读取设计文件“%2/missing.json”：" << 2;
        QTest::newRow("no such preset") << QStringList { "--worksheet", "%1", "--preset", "三年级" }
                                        << "没有叫“三年级”的预设，预设有：" << 2;
        QTest::newRow("preset and design")
            << QStringList { "--worksheet", "%1", "--preset", "表内乘法", "--design",
                   "%2/unknown.json" }
            << "--preset 和 --design 只能给一个。\n" + ChineseUsage << 2;
        QTest::newRow("design allowing too few problems")
            << QStringList { "--worksheet", "%1", "--design", "%2/too-few.json" }
            << "第 1 节只有 1 道不同的题，少于每张要的 20 道。\n"
            << 1;
        QTest::newRow("design too full for a page")
            << QStringList { "--worksheet", "%1", "--design", "%2/too-full.json" }
            << "第 1 节：一页 A4 纸最多放得下 30 道，这一节要 40 道。\n"
            << 1;
        QTest::newRow("operation short of its share")
            << QStringList { "--worksheet", "%1", "--design", "%2/short-share.json" }
            << "第 1 节的“÷”题只有 10 道不同的，少于按比例该出的 12 道。\n"
            << 1;
        QTest::newRow("folder that does not exist")
            << QStringList { "--worksheet", "%1/missing/sheets.pdf" }
            << "无法写入“%1/missing/sheets.pdf”：" << 1;
    }

    // Under a Chinese locale every message is in Chinese, and, as under any other, a mistake
    // writes no file.
    void speaksChineseUnderAChineseLocale()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QFETCH(int, exitCode);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("sheets.pdf"));
        for (QString& argument : arguments)
            argument.replace(QStringLiteral("%1"), path)
                .replace(QStringLiteral("%2"), m_designs.path());
        message.replace(QStringLiteral("%1"), path).replace(QStringLiteral("%2"), m_designs.path());

        const Run run = RunNumora(arguments, folder.path(), QStringLiteral("zh_CN.UTF-8"));
        // A prefix is enough because of the rows that stop early. The whole error text is printed
        // on failure.
        QVERIFY2(run.error.startsWith(message), qPrintable(run.error));
        QCOMPARE(run.out, QString());
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(
            QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    void choosesTheLanguageFromTheLocale_data()
    {
        QTest::addColumn<QStringList>("environment"); // for env(1): -u NAME, or NAME=value
        QTest::addColumn<QString>("start");
        // Clears the three variables that could choose a language, so the machine's own settings
        // do not leak in. It has to come first in each row, because env reads its -u options
        // before the NAME=value words.
        const QStringList none { "-u", "LC_ALL", "-u", "LC_MESSAGES", "-u", "LANG" };
        QTest::newRow("LANG Chinese")
            << none + QStringList { "LANG=zh_CN.UTF-8" } << ChineseUsage + "\n不带选项时";
        // LC_MESSAGES has to win over LANG, which asks for English here.
        QTest::newRow("LC_MESSAGES Chinese")
            << none + QStringList { "LANG=C", "LC_MESSAGES=zh_CN.UTF-8" } << ChineseUsage;
        // LC_ALL has to win over LANG, so the help is English in spite of the Chinese LANG.
        QTest::newRow("LC_ALL over LANG")
            << none + QStringList { "LANG=zh_CN.UTF-8", "LC_ALL=C" } << Usage;
        QTest::newRow("Taiwan's Chinese")
            << none + QStringList { "LANG=zh_TW.UTF-8" } << ChineseUsage;
        QTest::newRow("no locale") << none << Usage + "\nWithout options";
        QTest::newRow("German") << none + QStringList { "LANG=de_DE.UTF-8" } << Usage;
    }

    // The help follows the locale's language: Chinese for any zh_*, English otherwise.
    void choosesTheLanguageFromTheLocale()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, start);
        // The locale argument stays empty because env sets the variables itself. The command
        // becomes, for example, env -u LC_ALL -u LC_MESSAGES -u LANG LANG=zh_CN.UTF-8 followed by
        // the program and --help.
        const Run run
            = RunNumora({ "--help" }, QString(), QString(), QStringList { "env" } + environment);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith(start), qPrintable(run.out));
    }

    // The pages column counts sheets and answer pages together: 1000 sheets give 2000 pages, and
    // the default of one sheet gives 2.
    void acceptsCommandLines_data()
    {
        QTest::addColumn<QStringList>("arguments"); // run in an empty folder
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("pages");
        QTest::newRow("most sheets") << QStringList { "--worksheet", "sheets.pdf", "--pages",
            "1000" } << "sheets.pdf" << 2000;
        // Qt takes its own options wherever they stand; the command still needs no display.
        QTest::newRow("Qt's options") << QStringList { "-platform", "xcb", "--worksheet",
            "sheets.pdf", "-reverse", "--style=fusion", "--qwindowgeometry", "100x100" }
                                      << "sheets.pdf" << 2;
        // After = a leading dash is part of the name. Given as a separate word, a value that looks
        // like an option is refused, as refusesBadCommandLines checks.
        QTest::newRow("file named like an option, after =")
            << QStringList { "--worksheet=-sheets.pdf" } << "-sheets.pdf" << 2;
    }

    void acceptsCommandLines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(int, pages);
        QTemporaryDir folder;
        const Run run = RunNumora(arguments, folder.path());
        QCOMPARE(run.error, QString());
        QCOMPARE(run.exitCode, 0);
        // Comparing the whole listing shows that the file has the right name and that none of the
        // other arguments became a file.
        QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList { file });
        QCOMPARE(pdf_reader::PageCount(folder.filePath(file)), pages);
    }

    // The README shows the help exactly as the program prints it.
    void readmeShowsTheHelp()
    {
        QFile readme(QStringLiteral(NUMORA_README));
        // Text mode turns Windows line ends into \n, so the search and the comparison work on
        // either kind of checkout.
        QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(readme.readAll());
        const QString fence = QStringLiteral("```\n");
        // Looking for the fence together with the usage text picks the help's block among any
        // other code blocks in the README.
        const qsizetype start = text.indexOf(fence + Usage);
        QVERIFY2(start >= 0, "no block in the README starts with the usage line");
        // The search starts behind the opening fence, which it would otherwise find again.
        const qsizetype end = text.indexOf(fence, start + fence.size());
        QVERIFY(end > start);
        const Run run = RunNumora({ "--help" });
        QCOMPARE(run.exitCode, 0);
        // Takes what lies between the fences: with the opening fence at 100, its 4 characters and
        // the closing one at 900, that is 796 characters from 104. The match is exact, so a change
        // to the help must be copied into the README.
        QCOMPARE(run.out, text.mid(start + fence.size(), end - start - fence.size()));
    }

    void helpAndVersion_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("start");
        QTest::newRow("help") << "--help" << Usage + "\nWithout options, numora opens";
        QTest::newRow("short help") << "-h" << Usage;
        // NUMORA_VERSION must be a string literal, as the compiler joins it with the texts on both
        // sides.
        QTest::newRow("version") << "--version"
                                 << "Numora " NUMORA_VERSION "\n";
    }

    void helpAndVersion()
    {
        QFETCH(QString, option);
        QFETCH(QString, start);
        const Run run = RunNumora({ option });
        QCOMPARE(run.exitCode, 0);
        // Help and version were asked for, so they go to standard output and leave standard error
        // empty, unlike the usage text after a mistake.
        QCOMPARE(run.error, QString());
        QVERIFY2(run.out.startsWith(start), qPrintable(run.out));
    }
};

// This main creates a QCoreApplication, so the test itself needs no display. The .moc file has to
// be included below because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(TestWorksheetCommand)
#include "tst_worksheet_command.moc"
