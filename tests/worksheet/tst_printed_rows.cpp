// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/worksheet/pdf_reader.h"
#include "worksheet/worksheet_layout.h"
#include "worksheet/worksheet_painter.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Mark = WorksheetPage::Mark;

constexpr qreal PointsPerMillimetre = 72 / 25.4;

// The text of a row: the row's pattern (taken in turn from `patterns`) with %1 as its number,
// which keeps every row's text apart from the others; an empty pattern leaves the row empty.
QString RowText(const QStringList& patterns, int row)
{
    const QString pattern = patterns.value(row % std::max<qsizetype>(1, patterns.size()));
    return pattern.isEmpty() ? pattern : pattern.arg(row);
}

// Where the mark's place of a row begins on the printed page, in points.
qreal MarkLeftInPoints(int row)
{
    using namespace worksheet_layout;
    const QSizeF area = DesignSize / 10; // the page less its margins, in millimetres
    const QTransform design = DesignTransform(QRectF(QPointF(0, 0), area));
    return (PageMarginMillimetres + design.map(MarkRect(row).topLeft()).x()) * PointsPerMillimetre;
}

} // namespace

class TestPrintedRows : public QObject
{
    Q_OBJECT

private slots:
    void rowsOnPaper_data()
    {
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("marked");
        QTest::newRow("short sums, blank lines")
            << QStringList { "%1+%1=" } << QStringList {} << false;
        QTest::newRow("all four signs")
            << QStringList { "%1+3=", "%1-3=", "%1*3=", "%1/3=" } << QStringList {} << false;
        // Ten-digit operands beside one-digit ones used to print each at its own size.
        QTest::newRow("ten-digit operands among short ones")
            << QStringList { "%1+1=", "21474836%1*1999999999=", "7/%1=" } << QStringList { "%1" }
            << false;
        // An eight-digit answer used to run past its line into the next column.
        QTest::newRow("eight-digit answers")
            << QStringList { "%1*99999999=", "%1+2=" } << QStringList { "123456%1", "%1" } << false;
        QTest::newRow("quotients") << QStringList { "%1/13=", "2147483647/7%1=" }
                                   << QStringList { "0.%1923076923076923", "1.%1" } << false;
        QTest::newRow("typed answers, graded")
            << QStringList { "%1-1=", "%1*12345=" } << QStringList { "9876543%1", "" } << true;
    }

    // A page prints every row in its place: rows 1 to 10 down the first column, 11 to 20 the
    // second, 21 to 30 the third; all at one type size; × and ÷ for * and /; every answer inside
    // its own column, on its line, clear of the mark's place.
    void rowsOnPaper()
    {
        QFETCH(QStringList, problems);
        QFETCH(QStringList, answers);
        QFETCH(bool, marked);
        WorksheetPage page;
        page.title = QStringLiteral("口算练习");
        for (int row = 1; row <= numora::SheetProblemCount; ++row) {
            const auto index = static_cast<std::size_t>(row - 1);
            page.problems[index] = RowText(problems, row);
            page.answers[index] = RowText(answers, row);
            if (marked)
                page.marks[index] = row % 3 ? Mark::Right : Mark::Wrong;
        }
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("rows.pdf"));
        {
            QPdfWriter writer(path);
            SetUpWorksheetDevice(writer);
            QVERIFY(PaintWorksheet(writer, { page }));
        }

        const QList<pdf_reader::Word> words = pdf_reader::WordBoxes(path, 1);
        const auto find = [&](const QString& text) -> QRectF {
            for (const pdf_reader::Word& word : words) {
                if (word.text == text)
                    return word.box;
            }
            return {};
        };
        for (const pdf_reader::Word& word : words) {
            QVERIFY2(!word.text.contains(u'*'), qPrintable(word.text));
            QVERIFY2(!word.text.contains(u'/'), qPrintable(word.text));
        }
        QList<QRectF> boxes; // row 1 first
        for (int row = 1; row <= numora::SheetProblemCount; ++row) {
            QString printed = page.problems[static_cast<std::size_t>(row - 1)];
            printed.replace(u'*', u'×').replace(u'/', u'÷');
            const QRectF box = find(printed);
            QVERIFY2(!box.isNull(), qPrintable(printed));
            boxes.append(box);
        }
        const qreal height = boxes[0].height();
        for (int row = 1; row <= numora::SheetProblemCount; ++row) {
            const QRectF box = boxes[row - 1];
            const QString where = QStringLiteral("row %1").arg(row);
            QVERIFY2(qAbs(box.height() - height) < 0.01, qPrintable(where));
            if ((row - 1) % 10 > 0) { // below the row before, right-aligned with it
                QVERIFY2(box.top() > boxes[row - 2].bottom(), qPrintable(where));
                QVERIFY2(qAbs(box.right() - boxes[row - 2].right()) < 0.5, qPrintable(where));
            }
            if (row > 10) { // beside the row ten before, in the next column
                QVERIFY2(qAbs(box.top() - boxes[row - 11].top()) < 0.5, qPrintable(where));
                QVERIFY2(box.left() > boxes[row - 11].right(), qPrintable(where));
            }
            const QString answer = page.answers[static_cast<std::size_t>(row - 1)];
            if (answer.isEmpty())
                continue;
            const QRectF answerBox = find(answer);
            QVERIFY2(!answerBox.isNull(), qPrintable(answer));
            QVERIFY2(qAbs(answerBox.height() - height) < 0.01, qPrintable(answer));
            QVERIFY2(qAbs(answerBox.top() - box.top()) < 0.5, qPrintable(answer));
            QVERIFY2(answerBox.left() > box.right(), qPrintable(answer));
            QVERIFY2(answerBox.right() < MarkLeftInPoints(row), qPrintable(answer));
        }
    }
};

QTEST_MAIN(TestPrintedRows)
#include "tst_printed_rows.moc"
