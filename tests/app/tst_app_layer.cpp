// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application_title.h"
#include "app/decimal_separator.h"
#include "app/handler_guard.h"
#include "app/message_box_dialogs.h"
#include "app/plain_buttons_style.h"
#include "app/qt_translations.h"
#include "app/window_font.h"
#include "app/window_icon.h"
#include "app/window_placement.h"
#include "core/core.h"
#include "tests/support/recording_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRawFont>
#include <QStyleFactory>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

class TestAppLayer : public QObject
{
    Q_OBJECT

private slots:
    // As the program runs: Qt's own texts in Chinese.
    void initTestCase()
    {
        QVERIFY(InstallQtTranslations());
        // The program's style, as the program runs with it.
        QApplication::setStyle(new PlainButtonsStyle);
    }

    void applicationTitle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain program") << "/usr/bin/numora"
                                       << "Numora";
        QTest::newRow("upper case with extension") << "C:\\Tools\\ABC.EXE"
                                                   << "Abc";
        QTest::newRow("everything from the first full stop") << "/opt/my.app.bin"
                                                             << "My";
        QTest::newRow("mixed case") << "nUMORA.exe"
                                    << "Numora";
    }

    void applicationTitle()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitle(path), title);
    }

    void errorReportText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter gets a full stop") << "Division by zero"
                                                 << "Division by zero.";
        QTest::newRow("quote gets none") << "'x'"
                                         << "'x'";
        QTest::newRow("full stop gets none") << "Done."
                                             << "Done.";
        QTest::newRow("digit gets one") << "'1' is 2"
                                        << "'1' is 2.";
        QTest::newRow("Chinese character gets one") << "错误"
                                                    << "错误.";
        QTest::newRow("empty stays empty") << ""
                                           << "";
    }

    // A full stop is added when the last character's code lies above that of the full stop.
    void errorReportText()
    {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QCOMPARE(ErrorReportText(message), text);
    }

    void centring_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("even") << QSize(1024, 768) << QSize(830, 700) << QPoint(97, 34);
        QTest::newRow("odd width drops the half pixel")
            << QSize(1024, 768) << QSize(831, 700) << QPoint(96, 34);
        QTest::newRow("window wider than screen")
            << QSize(800, 600) << QSize(831, 700) << QPoint(-15, -50);
    }

    // Centring uses the outer size and truncates each halving toward zero.
    void centring()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, outer);
        QFETCH(QPoint, topLeft);
        QCOMPARE(CentredTopLeft(screen, outer), topLeft);
    }

    void decimalSeparator()
    {
        QCOMPARE(DecimalSeparator(QLocale::c()), std::string("."));
        QCOMPARE(DecimalSeparator(QLocale(QLocale::German)), std::string(","));
    }

    // A failing handler stops where it failed and its message is reported once.
    void guardStopsHandlerAndReports()
    {
        RecordingDialogs dialogs;
        bool after = false;
        RunGuarded(dialogs, [&] {
            numora::StrToInt("30.");
            after = true;
        });
        QVERIFY(!after);
        QCOMPARE(dialogs.errors, QStringList { "'30.' is not a valid integer value" });
    }

    // While one report is open, further failures open no second box; a plain message waits
    // until the open box is closed. The box opens only once the caller has returned to the
    // event loop, and counts as open from the request on.
    void reportsNeverStack()
    {
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowActive(&owner));
        MessageBoxDialogs dialogs("Numora");
        QStringList seen;
        int boxesAtOnce = 0;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QList<QMessageBox*> boxes;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
                    boxes.append(box);
            }
            boxesAtOnce = std::max(boxesAtOnce, int(boxes.size()));
            if (boxes.isEmpty())
                return;
            if (seen.size() == 0) {
                dialogs.showError("second failure");
                dialogs.showMessage("答对问题5");
            }
            seen << boxes.front()->windowTitle() + "|" + boxes.front()->text();
            boxes.front()->button(QMessageBox::Ok)->click();
        });
        poll.start();
        dialogs.showError("Division by zero");
        QVERIFY(dialogs.isBoxOpen());
        QVERIFY(seen.isEmpty());
        QTRY_VERIFY(!dialogs.isBoxOpen());
        poll.stop();
        QCOMPARE(boxesAtOnce, 1);
        QCOMPARE(seen, (QStringList { "Numora|Division by zero.", "Numora|答对问题5" }));
        QVERIFY(!dialogs.isBoxOpen());
    }

    void boxesShowTextAsItStands_data()
    {
        QTest::addColumn<bool>("report");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("bold setting") << true << "'<b>5</b>' is not a valid integer value"
                                      << "'<b>5</b>' is not a valid integer value.";
        QTest::newRow("entity") << true << "'&amp;'"
                                << "'&amp;'";
        QTest::newRow("lone tag") << true << "<i>"
                                  << "<i>.";
        QTest::newRow("line break tag") << false << "1<br>2"
                                        << "1<br>2";
        QTest::newRow("whole document") << false << "<html><body>答对问题5</body></html>"
                                        << "<html><body>答对问题5</body></html>";
    }

    // A text that looks like markup or an entity is shown character for character, in the
    // windows' font. The button reads "OK" although Qt's own texts, its buttons' among them, are
    // in Chinese.
    void boxesShowTextAsItStands()
    {
        QFETCH(bool, report);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        MessageBoxDialogs dialogs("Numora");
        QString label;
        QString buttonText;
        Qt::TextFormat format = Qt::AutoText;
        QStringList families;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(window);
                if (!box || !box->isVisible())
                    continue;
                auto* boxLabel = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                label = boxLabel->text();
                format = boxLabel->textFormat();
                families = boxLabel->font().families();
                buttonText = box->button(QMessageBox::Ok)->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        poll.start();
        if (report)
            dialogs.showError(text);
        else
            dialogs.showMessage(text);
        QTRY_VERIFY(!dialogs.isBoxOpen());
        QCOMPARE(label, shown);
        QCOMPARE(format, Qt::PlainText);
        // In the windows' font, as set, not in the one the style gives Qt's own dialogs.
        QCOMPARE(families, WindowFont(12).families());
        QCOMPARE(buttonText, QString("OK"));
        QCOMPARE(QDialogButtonBox(QDialogButtonBox::Ok).buttons().front()->text(), QString("确定"));
    }

    // Dialog buttons carry no icons even where the platform's style would give them some.
    void dialogButtonsCarryNoIcons()
    {
        class IconButtonsStyle : public QProxyStyle
        {
        public:
            IconButtonsStyle()
                : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
            { }
            int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override
            {
                return hint == SH_DialogButtonBox_ButtonsHaveIcons
                    ? 1
                    : QProxyStyle::styleHint(hint, option, widget, returnData);
            }
        };
        IconButtonsStyle iconButtons;
        QDialogButtonBox withIcons;
        withIcons.setStyle(&iconButtons);
        withIcons.setStandardButtons(QDialogButtonBox::Ok);
        QVERIFY(!withIcons.button(QDialogButtonBox::Ok)->icon().isNull());

        PlainButtonsStyle plain(new IconButtonsStyle);
        QDialogButtonBox buttons;
        buttons.setStyle(&plain);
        buttons.setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QVERIFY(buttons.button(QDialogButtonBox::Ok)->icon().isNull());
        QVERIFY(buttons.button(QDialogButtonBox::Cancel)->icon().isNull());
        QCOMPARE(plain.styleHint(QStyle::SH_DialogButtonLayout),
            iconButtons.styleHint(QStyle::SH_DialogButtonLayout, nullptr, nullptr, nullptr));
    }

    // The windows take their Chinese characters, and where Tahoma is missing all of them, from
    // the carried font. Its character map holds the program's characters and none that merely
    // share their glyphs in Noto (一 and the radical ⼀), so copied text reads as written.
    void carriedFontDrawsTheTexts()
    {
        QVERIFY(LoadCarriedFont());
        QVERIFY(LoadCarriedFont());
        QVERIFY(QFontDatabase::families().contains(CarriedFontFamily()));
        const QFont boxFont = WithCarriedFont(QApplication::font());
        QCOMPARE(boxFont.families().size(), 2);
        QCOMPARE(boxFont.families().front(), QFontInfo(QApplication::font()).family());
        QCOMPARE(boxFont.families().back(), CarriedFontFamily());

        QTextLayout layout(
            QStringLiteral("轻松一课 题目数量（<10）: 0123456789+-*/=."), WindowFont(13));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QCOMPARE(runs.size(), 1);
        const QRawFont font = runs.front().rawFont();
        QCOMPARE(font.familyName(), CarriedFontFamily());
        QVERIFY(font.supportsCharacter(QChar(0x4E00)));
        QVERIFY(!font.supportsCharacter(QChar(0x2F00)));
        // Counted as a Latin font, so that digits and Chinese at one size share one font engine.
        QVERIFY(QFontDatabase::writingSystems(CarriedFontFamily()).contains(QFontDatabase::Latin));

#ifndef Q_OS_WIN
        // A character the carried font lacks, as in pasted text, still comes from the system's
        // fonts, although the window font names no family after the carried one. (Qt for Windows
        // falls back through a list of Windows fonts, which Wine, where its tests run, lacks.)
        QTextLayout pasted(QStringLiteral("一Ω"), WindowFont(13));
        pasted.beginLayout();
        pasted.createLine();
        pasted.endLayout();
        const QList<QGlyphRun> pastedRuns = pasted.glyphRuns();
        QCOMPARE(pastedRuns.size(), 2);
        for (const QGlyphRun& run : pastedRuns) {
            QVERIFY(!run.glyphIndexes().contains(0));
            const bool carried = run.rawFont().familyName() == CarriedFontFamily();
            QCOMPARE(run.rawFont().supportsCharacter(QChar(0x03A9)), !carried);
        }
#endif
        // Only installed families are asked for, none of them after the carried font, and Tahoma
        // first where the system has it.
        const QStringList families = WindowFont(13).families();
        const QStringList installed = QFontDatabase::families();
        for (const QString& family : families)
            QVERIFY2(installed.contains(family, Qt::CaseInsensitive), qPrintable(family));
        QCOMPARE(families.back(), CarriedFontFamily());
        if (installed.contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive))
            QCOMPARE(families.front(), QStringLiteral("Tahoma"));
    }

    // The window icon comes from raw pixels: they must be the pictures the PNGs show, every size.
    void programIconIsThePictures()
    {
        const QIcon icon = ProgramIcon();
        QCOMPARE(icon.availableSizes(),
            (QList<QSize> { QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48) }));
        for (int size : { 16, 24, 32, 48 }) {
            const QImage picture(QStringLiteral(":/pictures/icon-%1.png").arg(size));
            QVERIFY(!picture.isNull());
            QCOMPARE(
                icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }
};

QTEST_MAIN(TestAppLayer)
#include "tst_app_layer.moc"
