// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worksheet_engine.h"
#include "worksheet/design_file.h"
#include "worksheet/design_pages.h"
#include "worksheet/paper_number.h"
#include "worksheet/printed_sheet.h"
#include "worksheet/qr_symbol.h"
#include "worksheet/sheet_code.h"
#include "worksheet/sheet_marks.h"
#include "worksheet/worksheet_file.h"
#include "worksheet/worksheet_pages.h"
#include "worksheet/worksheet_painter.h"
#include "worksheet/worksheet_presets.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace numora::worksheet;

// Prints worksheets to an image or a PDF file, rebuilds each sheet from nothing but its code
// string, and checks that the two agree. A design goes through PrintedPage, which composes and
// numbers the page. The page's code goes to RebuildPrintedSheet, and the page itself goes to
// Paper, so the places worked out from the code are laid over an independent painting. The tests
// share helpers but no state, and each builds its own designs and pages. Codes that must be
// refused and designs too large for a code are covered too, and a final round reads the code back
// with outside tools.
Q_DECLARE_METATYPE(numora::worksheet::Design)

namespace {

// Places are given in millimetres and ink in pixels. At 8 pixels to the millimetre, the 12 mm
// margin ends at pixel 96.
constexpr qreal PixelsPerMillimetre = 8;

// An unknown name ends the whole test program at qFatal, so callers get a design of a listed
// preset or nothing at all.
Design PresetByFile(const char* file)
{
    for (const Preset& preset : Presets())
        if (preset.file == QLatin1String(file))
            return ReadDesign(PresetDesignText(preset.name));
    qFatal("no preset %s", file);
}

// A 错题重练 sheet: 30 listed problems of every operation.
Design ListedDesign()
{
    Section listed;
    listed.kind = ProblemKind::Result;
    for (int i = 0; i < 30; ++i) {
        // The remainder is taken of i * 5, so b runs from 3 to 19 and is never 0 as a divisor.
        const int b = 3 + i * 5 % 17;
        // The signs are strings, not single chars, because × and ÷ take more than one byte in
        // UTF-8.
        const char* sign = i % 4 == 0 ? "+" : i % 4 == 1 ? "-" : i % 4 == 2 ? "×" : "÷";
        // Divisions come out even because a is a multiple of b: i = 3 gives 90÷18=. The other
        // operations take a from 12 to 99, and a difference may fall below zero: i = 13 gives
        // 15-17=.
        const int a = i % 4 == 3 ? b * (2 + i % 7) : 12 + i * 7 % 88;
        listed.listed.push_back(std::to_string(a) + sign + std::to_string(b) + "=");
    }
    listed.count = 30;
    return Design { "错题重练", 0, { listed } };
}

// The sheet's page of problems as it is printed from its 卷号.
WorksheetPage PrintedPage(const Design& design, std::uint64_t seed, int sheet)
{
    const PaperNumber number { seed, sheet };
    auto pages = DesignWorksheetPages(design, ComposeFromPaperNumber(design, 1, number));
    NumberPapers(pages, 1, number);
    // The answer page follows the problems in the same list, so only the front page is the one to
    // be rebuilt.
    return pages.front();
}

QImage Paper(const WorksheetPage& page)
{
    QImage image(qRound(sheet_marks::PaperWidth * PixelsPerMillimetre),
        qRound(sheet_marks::PaperHeight * PixelsPerMillimetre), QImage::Format_Grayscale8);
    // A new QImage holds undefined pixels; without the fill, stray values would count as ink.
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintWorksheetPaper(painter, QRectF(QPointF(0, 0), QSizeF(image.size())), page);
    painter.end();
    return image;
}

QRect Pixels(const QRectF& millimetres, qreal perMillimetre = PixelsPerMillimetre)
{
    // toAlignedRect rounds outwards, so the pixel rectangle covers the whole place: an edge at
    // 12.3 mm is 98.4 pixels, which starts at 98 on the left and ends past it on the right.
    return QRectF(millimetres.topLeft() * perMillimetre, millimetres.size() * perMillimetre)
        .toAlignedRect();
}

bool Ink(const QImage& image, int x, int y)
{
    // Anything darker than 200 of 255 counts, so the grey edge pixels of smoothed strokes are ink
    // too, while faint ones are taken for paper.
    return qGray(image.pixel(x, y)) < 200;
}

int InkInRow(const QImage& image, const QRect& rect, int y)
{
    int ink = 0;
    // QRect::right() is the last column inside the rectangle, so the loop includes it and a fully
    // inked row counts exactly the rectangle's width.
    for (int x = rect.left(); x <= rect.right(); ++x)
        ink += Ink(image, x, y);
    return ink;
}

// Draws every answer place on the page, for a person to look at: set NUMORA_ANSWER_PLACES to a
// folder.
void SavePlaces(const QImage& page, const PrintedSheet& sheet, const QString& name)
{
    const QString folder = qEnvironmentVariable("NUMORA_ANSWER_PLACES");
    if (folder.isEmpty())
        return;
    // The painted page is greyscale and could not show the red and blue frames.
    QImage image = page.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    for (const AnswerPlace& place : sheet.places) {
        painter.setPen(QPen(place.part == 0 ? Qt::red : Qt::blue, 2));
        painter.drawRect(Pixels(place.millimetres));
        painter.drawText(Pixels(place.millimetres).bottomLeft() + QPoint(2, 12),
            QString::fromStdString(place.expected));
    }
    painter.end();
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Every place lies on the paper inside its margins, apart from every other; on the painted page
// it holds its line, rule or brackets and none of the problem's text.
void VerifyPlacesHoldTheirLines(const QImage& image, const PrintedSheet& sheet)
{
    // The rectangle reaches from 12 to 198 mm across and from 12 to 285 mm down. A failed check
    // here returns from this function only, so a caller with more to do must ask whether the test
    // has failed.
    const QRectF inside(12, 12, 186, 273);
    for (std::size_t i = 0; i < sheet.places.size(); ++i) {
        const AnswerPlace& place = sheet.places[i];
        QVERIFY(inside.contains(place.millimetres));
        QVERIFY(place.millimetres.width() > 3 && place.millimetres.height() > 3);
        // Starting at i + 1 compares each pair once and no place with itself. Places that merely
        // share an edge do not count as overlapping.
        for (std::size_t j = i + 1; j < sheet.places.size(); ++j)
            QVERIFY2(!place.millimetres.intersects(sheet.places[j].millimetres),
                qPrintable(QStringLiteral("places %1 and %2 overlap").arg(i).arg(j)));
        // Part 1 is the place of a remainder: for 17÷5 it must expect "2".
        if (place.part == 1)
            QCOMPARE(place.expected, std::to_string(place.problem.remainder));
        // A place without an expected answer has passed the checks of position and size above;
        // only its ink is not examined.
        if (place.expected.empty())
            continue;
        const QRect pixels = Pixels(place.millimetres);
        const QString where = QStringLiteral("section %1, problem %2, part %3")
                                  .arg(place.section + 1)
                                  .arg(place.index + 1)
                                  .arg(place.part);
        if (place.problem.kind == ProblemKind::Blank) {
            // The brackets at either end, nothing between them.
            const QRect middle = pixels.adjusted(
                pixels.width() / 4, pixels.height() / 8, -pixels.width() / 4, -pixels.height() / 8);
            for (int y = middle.top(); y <= middle.bottom(); ++y)
                QVERIFY2(InkInRow(image, middle, y) == 0, qPrintable(where));
            int ink = 0;
            for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                ink += InkInRow(image, pixels, y);
            QVERIFY2(ink > 0, qPrintable(where));
            // Brackets ink only a few pixels of a row and would fail the test for a line below.
            continue;
        }
        // Ink only in rows it crosses, a line's; a line at all, but in a division's working.
        int lines = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            const int ink = InkInRow(image, pixels, y);
            // A line has to cross more than six tenths of the place: at 100 pixels wide, a row
            // with 61 inked pixels passes and one with 60 is taken for text. Multiplying before
            // dividing keeps the integer arithmetic from giving 0.
            QVERIFY2(ink == 0 || ink > pixels.width() * 6 / 10,
                qPrintable(where + QStringLiteral(": text in row %1").arg(y - pixels.top())));
            // This counts inked rows, so one line three pixels thick adds three; only whether the
            // sum is above zero matters.
            lines += ink > 0;
        }
        QVERIFY2(lines > 0 || place.part == 1, qPrintable(where + QStringLiteral(": no line")));
    }
}

QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // The wait is at most 60 seconds. A program that cannot be started gives an empty string,
    // which the callers notice by the missing image or the differing code.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// These are the 45 characters of a QR code's alphanumeric mode. Lower case is not among them, so a
// code has to be written in capitals.
const char* AlphanumericMode = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

} // namespace

// A printed sheet rebuilt from the code it carries alone: its problems and where each answer is
// written.
class TestPrintedSheet : public QObject
{
    Q_OBJECT

private slots:
    void rebuildsTheSheetFromItsCode_data()
    {
        QTest::addColumn<Design>("design");
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<int>("sheet");
        quint64 seed = 1;
        for (const Preset& preset : Presets()) {
            // Seed and sheet differ from row to row: the first preset gets seed 7919 and sheet 2,
            // the fifth seed 39595 and sheet 1.
            QTest::newRow(qPrintable(preset.file))
                << ReadDesign(PresetDesignText(preset.name)) << seed * 7919 << int(seed % 5 + 1);
            ++seed;
        }
        Design retitled = PresetByFile("times-table");
        retitled.title = "三班乘法练习";
        retitled.columns = 3;
        // This is the largest seed of 32 bits; one more is refused in the test of bad codes.
        QTest::newRow("a preset changed") << retitled << quint64(4294967295u) << 1000;
        QTest::newRow("30 listed problems") << ListedDesign() << quint64(0) << 1;
        Design mixed = PresetByFile("table-division");
        mixed.sections.push_back(PresetByFile("blank-within-10").sections.front());
        mixed.sections.back().count = 8;
        QTest::newRow("sections of several presets") << mixed << quint64(2024) << 3;
    }
    void rebuildsTheSheetFromItsCode()
    {
        QFETCH(Design, design);
        QFETCH(quint64, seed);
        QFETCH(int, sheet);
        const WorksheetPage page = PrintedPage(design, seed, sheet);
        const std::string code = page.sheetCode;
        QVERIFY2(!code.empty(), "the sheet carries no code");
        // The code on the page must depend on design, seed and sheet number alone, so building it
        // directly gives the same string.
        QCOMPARE(code, DesignedSheetCode(design, seed, sheet));
        QVERIFY(std::ranges::all_of(code, [](char c) {
            return std::string_view(AlphanumericMode).find(c) != std::string_view::npos;
        }));

        const PrintedSheet printed = RebuildPrintedSheet(code);
        QVERIFY(printed.design == design);
        QCOMPARE(printed.seed, seed);
        QCOMPARE(printed.sheetNumber, sheet);
        QCOMPARE(printed.paperNumber, page.paperNumber);
        // Composing as many sheets as the sheet's number and taking the last gives that sheet: for
        // sheet 3, the third of three. It also checks that a sheet composed alone equals the one
        // from a whole batch.
        const ComposedSheet expected = ComposeWorksheets(design, sheet, seed).back();
        std::vector<std::vector<Problem>> rebuilt(design.sections.size());
        for (const AnswerPlace& place : printed.places)
            if (place.part == 0)
                rebuilt[place.section].push_back(place.problem);
        QVERIFY(rebuilt == expected.sections);
    }

    void refusesCodesOfNoSheet_data()
    {
        QTest::addColumn<QString>("code");
        const QString custom = QString::fromStdString(DesignedSheetCode(ListedDesign(), 5, 2));
        QString damaged = custom;
        // The twentieth character from the end is replaced by a different one in every case, and
        // by one the alphabet allows, so the code keeps its length and form and only its content
        // is wrong.
        damaged[damaged.size() - 20] = damaged[damaged.size() - 20] == u'A' ? u'B' : u'A';
        QTest::newRow("empty") << QString();
        QTest::newRow("another program's") << QStringLiteral("https://example.org/");
        QTest::newRow("cut short") << custom.left(custom.size() * 2 / 3);
        QTest::newRow("a mark misread") << damaged;
        // The fields after the name and version are the seed, the sheet number, a letter for the
        // kind of content, and the content, which is empty here.
        QTest::newRow("no design") << QStringLiteral("NUMORA1:5:2:D:");
        QTest::newRow("a later version") << QStringLiteral("NUMORA2:5:2:Q:ABC");
        QTest::newRow("a later preset") << QStringLiteral("NUMORA1:5:2:P:CUBE-ROOTS");
        QTest::newRow("a later kind of design") << QStringLiteral("NUMORA1:5:2:X:ABC");
        QTest::newRow("seed too large") << QStringLiteral("NUMORA1:4294967296:1:P:TIMES-TABLE");
        QTest::newRow("sheet 0") << QStringLiteral("NUMORA1:5:0:P:TIMES-TABLE");
        QTest::newRow("not base45") << QStringLiteral("NUMORA1:5:1:D:abc");
        QTest::newRow("rows cut short") << QStringLiteral("NUMORA1:0:1:W:1+1 2+2 3+3");
        // Twenty-nine times "12 " and a last "12" make 30 rows, so the number of rows is right and
        // only their content can be refused.
        QTest::newRow("rows of no problem")
            << QStringLiteral("NUMORA1:0:1:W:") + QString("12 ").repeated(29) + "12";
    }
    void refusesCodesOfNoSheet()
    {
        QFETCH(QString, code);
        // Only SheetCodeError is caught; an exception of another type leaves the function and
        // fails the test as well.
        try {
            RebuildPrintedSheet(code.toStdString());
            QFAIL("the code was taken");
        } catch (const SheetCodeError& error) {
            const QString message = QString::fromUtf8(error.what());
            // The CJK ideographs start at U+4E00, so a message without a Chinese character fails.
            QVERIFY(std::ranges::any_of(message, [](QChar c) { return c.unicode() >= 0x4E00; }));
        }
    }

    // The largest designs the code is made for fit a QR code of modules a 150 dpi scan reads.
    void largeDesignsFitTheCode()
    {
        for (const Design& design : { PresetByFile("add-sub-within-20"), ListedDesign() }) {
            const auto symbol
                = EncodeQrSymbol(sheet_code::LongestCode(sheet_code::DesignPart(design)));
            QVERIFY(symbol);
            const QRectF square = SheetCodeSquare(symbol->size);
            QVERIFY(square.width() <= 220);
            // With both limits a symbol can have at most 55 modules a side, since 220 / 4 = 55.
            QVERIFY(square.width() / symbol->size >= 4);
        }
        // A teacher's design of three kinds with headings of their own, as the README shows one.
        QFile example(QStringLiteral(NUMORA_MIXED_DESIGN));
        QVERIFY(example.open(QIODevice::ReadOnly));
        QVERIFY(!PrintedPage(ReadDesign(example.readAll()), 1, 1).sheetCode.empty());
        // A review whose sections all have long headings of their own is too large: printed
        // without a code.
        Design review = PresetByFile("review-grade-6-second");
        const std::string words
            = "加减乘除口算填空竖式脱式分数小数比较大小复习练习单元测验期中期末";
        // Each of these characters takes three bytes in UTF-8, so i * 3 cuts between characters
        // and turns the phrase by i of them: the second heading starts at 减 and ends its first
        // round with 加.
        for (std::size_t i = 0; i < review.sections.size(); ++i)
            review.sections[i].heading = std::to_string(i + 1) + "、" + words.substr(i * 3)
                + words.substr(0, i * 3) + words + words;
        const WorksheetPage page = PrintedPage(review, 1, 1);
        QVERIFY(page.sheetCode.empty());
        // Leaving the code out must not take the paper number with it.
        QVERIFY(!page.paperNumber.isEmpty());
    }

    void placesHoldTheirLines_data()
    {
        QTest::addColumn<Design>("design");
        for (const char* file : { "add-sub-within-20", "vertical-three-digit", "division-remainder",
                 "blank-within-10", "stepwise-mixed-operations", "vertical-two-digit-divisor",
                 "vertical-two-digit-times-two", "decimal-add-sub", "compare-within-20",
                 "fraction-same-denominator", "review-grade-2-second" })
            QTest::newRow(file) << PresetByFile(file);
        QTest::newRow("30 listed problems") << ListedDesign();
    }
    // One place for each problem and one more for a remainder, each holding its line.
    void placesHoldTheirLines()
    {
        QFETCH(Design, design);
        const WorksheetPage page = PrintedPage(design, 77, 2);
        const PrintedSheet sheet = RebuildPrintedSheet(page.sheetCode);
        const QImage image = Paper(page);
        SavePlaces(image, sheet, QString::fromUtf8(QTest::currentDataTag()));

        std::size_t problems = 0;
        for (const PageSection& section : page.sections)
            problems += section.problems.size();
        VerifyPlacesHoldTheirLines(image, sheet);
        // A QVERIFY that fails in the helper returns only from there, so without this check the
        // counts below would run on after a failure.
        if (QTest::currentTestFailed())
            return;
        const auto firsts = std::ranges::count_if(
            sheet.places, [](const AnswerPlace& place) { return place.part == 0; });
        QCOMPARE(std::size_t(firsts), problems);
        const auto remainders = std::ranges::count_if(
            sheet.places, [](const AnswerPlace& place) { return place.part == 1; });
        // Only this preset is held to a remainder for every problem; the other rows of the table
        // are not checked for their number of remainders.
        if (QByteArray(QTest::currentDataTag()) == "division-remainder")
            QCOMPARE(std::size_t(remainders), problems);
    }

    // A sheet of 30 problems as the practice window composes them carries the problems
    // themselves: every row's answer on its line, as the answer page has it, but a division by 0,
    // which has none. A sheet with answers written in, or rows that are no problems, has no code.
    void rowsSheetCarriesItsProblems()
    {
        numora::SheetProblems rows;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            // Here a runs from 10 to 99 and the second number from 1 to 13, so row 3 is 31/4= and
            // no division by 0 arises except the one set below.
            const int a = int(row) * 37 % 90 + 10;
            const char* signs[] = { "+", "-", "*", "/" };
            rows[row]
                = std::to_string(a) + signs[row % 4] + std::to_string(int(row) % 13 + 1) + "=";
        }
        rows[5] = "-3--5=";
        rows[7] = "10/0=";
        rows[11] = "10/13=";
        // Two sheets are made so that the second one has to carry number 2; the problem pages come
        // first and the answer pages after them.
        std::vector<WorksheetPage> pages = WorksheetPages({ rows, rows }, ".");
        const WorksheetPage& page = pages[1];
        const PrintedSheet sheet = RebuildPrintedSheet(page.sheetCode);
        QCOMPARE(sheet.title, QString("口算练习"));
        QCOMPARE(sheet.sheetNumber, 2);
        QVERIFY(sheet.paperNumber.isEmpty());
        QCOMPARE(sheet.places.size(), std::size_t(29));
        const auto key = AnswerKey(rows, ".");
        // An index is the row on the sheet, not the position in the list, so it still finds the
        // right answer after the row without a place.
        for (const AnswerPlace& place : sheet.places)
            QCOMPARE(QString::fromStdString(place.expected), key[place.index]);
        // Row 7 has no place, so row 11 moves up to position 10: 10/13 to fifteen decimals.
        QCOMPARE(sheet.places[10].expected, std::string("0.769230769230769"));
        const QImage image = Paper(page);
        SavePlaces(image, sheet, QStringLiteral("rows"));
        VerifyPlacesHoldTheirLines(image, sheet);
        QVERIFY(pages[2].sheetCode.empty()); // the answer page

        WorksheetPage answered = page;
        answered.answers[3] = QStringLiteral("7");
        QVERIFY(RowsSheetCode(answered, 1).empty());
        WorksheetPage unset = page;
        unset.problems.fill(QStringLiteral("题目"));
        QVERIFY(RowsSheetCode(unset, 1).empty());
    }

    // The squares stand where sheet_marks.h puts them, solid, with white paper around; the answer
    // page carries none, and the QR code reads back as the sheet's code.
    void printsItsMarks()
    {
        const Design design = PresetByFile("division-remainder");
        const QImage image = Paper(PrintedPage(design, 2024, 3));
        const auto markAt = [](const QImage& paper, int corner, qreal perMillimetre) {
            const QPointF centre(
                sheet_marks::MarkCentreX(corner), sheet_marks::MarkCentreY(corner));
            // The samples lie half a millimetre within the square's edge and 0.7 mm beyond it, so
            // smoothing or rounding at the edge itself does not decide the result.
            const qreal inside = sheet_marks::MarkSize / 2 - 0.5;
            const qreal outside = sheet_marks::MarkSize / 2 + 0.7;
            for (const QPointF& d :
                { QPointF(-1, -1), QPointF(1, -1), QPointF(1, 1), QPointF(-1, 1), QPointF(0, 0) }) {
                const QPoint in = ((centre + d * inside) * perMillimetre).toPoint();
                if (qGray(paper.pixel(in)) > 80)
                    return false;
                const QPoint out = ((centre + d * outside) * perMillimetre).toPoint();
                // For the centre, the inner and outer samples are the same point, which must be
                // dark, so the test for white paper leaves it out.
                if (d != QPointF(0, 0) && qGray(paper.pixel(out)) < 200)
                    return false;
            }
            return true;
        };
        for (int corner = 0; corner < 4; ++corner)
            QVERIFY2(
                markAt(image, corner, PixelsPerMillimetre), qPrintable(QString::number(corner)));

        // In the PDF file too, outside the printed page's margins, where a 150 dpi scan of it
        // reads the QR code: a preset's, and a large one of 0.4 mm modules.
        constexpr qreal Dpi = 150;
        for (const Design& printed : { design, ListedDesign() }) {
            QTemporaryDir folder;
            const QString pdf = folder.filePath(QStringLiteral("sheet.pdf"));
            const PaperNumber number { 2024, 3 };
            // The steps of PrintedPage are repeated because the PDF file needs all the pages, the
            // answer page included.
            auto pages = DesignWorksheetPages(printed, ComposeFromPaperNumber(printed, 1, number));
            NumberPapers(pages, 1, number);
            WriteWorksheetPdf(pdf, pages);
            // pdftoppm adds the page number to the given name, which makes page-1.png and
            // page-2.png; from ten pages on it would pad the numbers with zeros.
            Run(QStringLiteral("pdftoppm"),
                { QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-gray"),
                    QStringLiteral("-png"), pdf, folder.filePath(QStringLiteral("page")) });
            const QString sheetFile = folder.filePath(QStringLiteral("page-1.png"));
            const QImage sheetPage(sheetFile);
            const QImage answerPage(folder.filePath(QStringLiteral("page-2.png")));
            QVERIFY(!sheetPage.isNull() && !answerPage.isNull());
            for (int corner = 0; corner < 4; ++corner) {
                QVERIFY2(
                    markAt(sheetPage, corner, Dpi / 25.4), qPrintable(QString::number(corner)));
                QVERIFY(!markAt(answerPage, corner, Dpi / 25.4));
            }
            QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty(),
                "zbarimg is missing: scripts/install-deps installs zbar-tools");
            // With --raw the text comes without the symbol type before it, and trimming removes
            // the line end, so the rest can be compared with the code directly.
            const QString read = Run(QStringLiteral("zbarimg"),
                { QStringLiteral("--raw"), QStringLiteral("-q"), sheetFile });
            QCOMPARE(read.trimmed().toStdString(), DesignedSheetCode(printed, 2024, 3));
        }
    }
};

// Painting text needs the application object this macro creates. The moc file is included below
// because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestPrintedSheet)
#include "tst_printed_sheet.moc"
