// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/message_box_dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The boxes of the windows that speak only Chinese (the designer).
class TestChineseBoxes : public QObject
{
    Q_OBJECT

private slots:
    void buttonReadsQueDing_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("bare") << "练习卷至少要有一节"
                              << "练习卷至少要有一节。";
        QTest::newRow("own full stop") << "没有“x”这个选项。"
                                       << "没有“x”这个选项。";
        QTest::newRow("system's reason") << "无法写入“/x.pdf”：Permission denied"
                                         << "无法写入“/x.pdf”：Permission denied。";
    }

    // Their button reads 确定 where the main window's reads OK, and a report ends in 。; a box of
    // either kind keeps the other from opening over it.
    void buttonReadsQueDing()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        MessageBoxDialogs dialogs("Numora");
        QStringList labels;
        QStringList buttons;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(window);
                if (!box || !box->isVisible())
                    continue;
                labels << box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
                buttons << box->button(QMessageBox::Ok)->text();
                // While it is open, a report through the other kind is dropped.
                dialogs.showError(QStringLiteral("second"));
                box->button(QMessageBox::Ok)->click();
            }
        });
        poll.start();
        dialogs.inChinese().showError(message);
        QVERIFY(dialogs.isBoxOpen());
        QTRY_VERIFY(!dialogs.inChinese().isBoxOpen());
        QCOMPARE(labels, QStringList { shown });
        QCOMPARE(buttons, QStringList { QStringLiteral("确定") });

        dialogs.showError(QStringLiteral("Division by zero"));
        QTRY_VERIFY(!dialogs.isBoxOpen());
        QCOMPARE(labels.last(), QStringLiteral("Division by zero."));
        QCOMPARE(buttons.last(), QStringLiteral("OK"));
    }
};

QTEST_MAIN(TestChineseBoxes)
#include "tst_chinese_boxes.moc"
