// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_font.h"
#include "worksheet/design_layout.h"
#include "worksheet/design_painter.h"
#include "worksheet/worksheet_layout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>

// A section's heading on paper.
class TestHeadingFit : public QObject
{
    Q_OBJECT

private slots:
    void headingFitsItsWidth_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("shrinks");
        QTest::newRow("short") << "一、口算" << false;
        QTest::newRow("long") << QString("一、口算：先算乘除，再算加减，看清符号，算完再检查一遍，"
                                         "不会的题做个记号，最后问老师")
                                     .repeated(2)
                              << true;
    }

    // A heading too long for the page's width is printed whole in smaller type rather than cut
    // at the margin; a short one keeps the usual size.
    void headingFitsItsWidth()
    {
        QFETCH(QString, heading);
        QFETCH(bool, shrinks);
        const qreal width = 1800;
        const QFont font = HeadingFont(heading, width);
        QVERIFY(QFontMetricsF(font).horizontalAdvance(heading) <= width);
        QCOMPARE(font.pixelSize() < design_layout::HeadingFontSize, shrinks);
    }

    void titleStandsClearOfTheSheetNumber_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("sheetNumber");
        QTest::addColumn<bool>("shrinks");
        const QString longTitle
            = QStringLiteral("一年级上册第三单元 20以内进位加法 口算和填空综合练习（第二课时）");
        QTest::newRow("short, sheet 1") << "10以内加减" << 1 << false;
        QTest::newRow("long, sheet 1") << longTitle << 1 << true;
        QTest::newRow("long, sheet 1000") << longTitle << 1000 << true;
        QTest::newRow("long, unnumbered") << longTitle.repeated(2) << 0 << true;
    }

    // A title centred on the page ends before 第N张 begins at the right, however long it is; a
    // short one keeps the usual size.
    void titleStandsClearOfTheSheetNumber()
    {
        QFETCH(QString, title);
        QFETCH(int, sheetNumber);
        QFETCH(bool, shrinks);
        const QFont font = TitleFont(title, sheetNumber);
        const qreal page = worksheet_layout::TitleRect().width();
        const qreal number = sheetNumber > 0
            ? QFontMetricsF(WindowFont(worksheet_layout::NameLineFontSize))
                  .horizontalAdvance(QStringLiteral("第%1张").arg(sheetNumber))
            : 0;
        const qreal titleRight = (page + QFontMetricsF(font).horizontalAdvance(title)) / 2;
        QVERIFY2(titleRight < page - number, qPrintable(QString::number(titleRight)));
        QCOMPARE(font.pixelSize() < worksheet_layout::TitleFontSize, shrinks);
    }
};

QTEST_MAIN(TestHeadingFit)
#include "tst_heading_fit.moc"
