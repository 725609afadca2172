// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/design_layout.h"
#include "worksheet/design_painter.h"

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
};

QTEST_MAIN(TestHeadingFit)
#include "tst_heading_fit.moc"
