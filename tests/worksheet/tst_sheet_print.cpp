// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/error.h"
#include "sheet/tform1.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/scripted_random.h"
#include "tests/worksheet/pdf_reader.h"
#include "worksheet/print_dialogs.h"
#include "worksheet/printed_sheet.h"
#include "worksheet/system_print_dialogs.h"
#include "worksheet/worksheet_layout.h"
#include "worksheet/worksheet_painter.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using Mark = WorksheetPage::Mark;

// Records what would be printed instead of opening the system's dialogs.
struct RecordingPrintDialogs : PrintDialogs
{
    std::vector<std::vector<WorksheetPage>> printed;
    QString pdfPath; // what the file dialog answers; empty: cancelled
    int fileDialogs = 0;

    void print(QWidget*, const std::vector<WorksheetPage>& pages) override
    {
        printed.push_back(pages);
    }
    QString choosePdfPath(QWidget*) override
    {
        ++fileDialogs;
        return pdfPath;
    }
};

// Whether a part of a mark's place, in the page's own units, holds any ink.
bool HasInk(const QImage& image, const QTransform& design, const QRectF& rect)
{
    const QRect pixels = design.mapRect(rect).toAlignedRect() & image.rect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

// Answers the dialogs of printing as they open, one at a time: in a box it clicks the button
// named `choice`, in a file dialog it chooses `pdfPath`; any other dialog is cancelled.
struct DialogAnswerer : QObject
{
    QString choice;
    QString pdfPath;
    QStringList boxTexts;
    QStringList boxButtons;
    QString proposedFolder;
    int fileDialogs = 0;
    QTimer poll;

    DialogAnswerer()
    {
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, &DialogAnswerer::answer);
        poll.start();
    }

    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxTexts << box->text();
            for (QAbstractButton* button : box->buttons())
                boxButtons << button->text();
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == choice)
                    return button->click();
            }
            box->reject();
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            ++fileDialogs;
            proposedFolder = files->directory().path();
            files->selectFile(pdfPath);
            static_cast<QDialog*>(files)->accept(); // QFileDialog::accept is protected
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        }
    }
};

} // namespace

class TestSheetPrint : public QObject
{
    Q_OBJECT

private:
    ScriptedRandom* m_random = nullptr;
    RecordingDialogs* m_dialogs = nullptr;
    RecordingPrintDialogs* m_printDialogs = nullptr;
    TForm1* m_form = nullptr;

    QLineEdit* box(int row) { return m_form->findChild<QLineEdit*>(QString("Edit%1").arg(row)); }
    QLabel* label(int row) { return m_form->findChild<QLabel*>(QString("Label%1").arg(row)); }
    void click(const char* button) { m_form->findChild<QPushButton*>(button)->click(); }

    // A sheet whose row i holds i+i=, with 2 typed in row 1 (right) and 5 in row 2 (wrong).
    void generateAndAnswer()
    {
        for (int row = 1; row <= 30; ++row)
            m_random->queue({ row - 1, row - 1, 0 });
        click("Button1");
        box(1)->setText("2");
        box(2)->setText("5");
    }

private slots:
    void init()
    {
        m_random = new ScriptedRandom;
        m_dialogs = new RecordingDialogs;
        m_printDialogs = new RecordingPrintDialogs;
        m_form = new TForm1(*m_random, *m_dialogs, ".");
        m_form->setPrintDialogs(m_printDialogs);
    }

    void cleanup()
    {
        delete m_form;
        delete m_printDialogs;
        delete m_dialogs;
        delete m_random;
    }

    // The page holds what the pupil sees: the problems, the answers typed so far, and the marks
    // only while the grading still describes the sheet.
    void pageFollowsTheSheet()
    {
        WorksheetPage page = m_form->sheetAsItStands();
        QCOMPARE(page.problems[0], QString("题目"));
        QCOMPARE(page.marks[0], Mark::None);

        generateAndAnswer();
        page = m_form->sheetAsItStands();
        QCOMPARE(page.title, QString("口算练习"));
        QVERIFY(page.nameLines);
        for (int row = 1; row <= 30; ++row)
            QCOMPARE(page.problems[row - 1], QString("%1+%1=").arg(row));
        QCOMPARE(page.answers[0], QString("2"));
        QCOMPARE(page.answers[1], QString("5"));
        QCOMPARE(page.answers[2], QString());
        QCOMPARE(page.marks[0], Mark::None); // typed, not yet graded

        click("Button2");
        page = m_form->sheetAsItStands();
        QCOMPARE(page.marks[0], Mark::Right);
        QCOMPARE(page.marks[1], Mark::Wrong);
        QCOMPARE(page.marks[29], Mark::Wrong); // empty box

        // An answer typed after the grading makes its marks stale: none are printed.
        box(3)->setText("6");
        QCOMPARE(m_form->sheetAsItStands().marks[0], Mark::None);
        click("Button2");
        QCOMPARE(m_form->sheetAsItStands().marks[2], Mark::Right);
        // So does a new sheet.
        generateAndAnswer();
        QCOMPARE(m_form->sheetAsItStands().marks[0], Mark::None);
    }

    // A sheet printed to be done on paper carries its problems in its code, for grading a photo
    // of it; one printed with answers typed or graded, or before a sheet is composed, does not.
    void unansweredSheetCarriesItsCode()
    {
        QVERIFY(m_form->sheetAsItStands().sheetCode.empty());
        generateAndAnswer();
        QVERIFY(m_form->sheetAsItStands().sheetCode.empty());
        box(1)->clear();
        box(2)->clear();
        const WorksheetPage page = m_form->sheetAsItStands();
        const PrintedSheet sheet = RebuildPrintedSheet(page.sheetCode);
        QCOMPARE(sheet.title, QString("口算练习"));
        QCOMPARE(sheet.places.size(), std::size_t(30));
        QCOMPARE(sheet.places[29].expected, std::string("60"));
        click("Button2");
        QVERIFY(m_form->sheetAsItStands().sheetCode.empty());
    }

    // The exported file carries the problems and the typed answers as text, and printing
    // changes nothing on the sheet.
    void exportWritesTheSheetAsItStands()
    {
        generateAndAnswer();
        click("Button2");
        QTemporaryDir folder;
        m_printDialogs->pdfPath = folder.filePath("sheet.pdf");
        m_form->exportSheetPdf();
        QCOMPARE(m_dialogs->errors, QStringList());
        QCOMPARE(pdf_reader::PageCount(m_printDialogs->pdfPath), 1);
        const QStringList words
            = pdf_reader::Words(pdf_reader::PageText(m_printDialogs->pdfPath, 1));
        QVERIFY(words.contains("1+1="));
        QCOMPARE(words.value(words.indexOf("1+1=") + 1), QString("2"));
        QCOMPARE(words.value(words.indexOf("2+2=") + 1), QString("5"));
        QCOMPARE(words.value(words.indexOf("3+3=") + 1), QString("4+4="));
        QCOMPARE(words.value(words.indexOf("30+30=") + 1), QString("第")); // the page number
        QCOMPARE(label(1)->text(), QString("1+1="));
        QCOMPARE(box(1)->text(), QString("2"));
        QCOMPARE(m_form->sheetAsItStands().marks[0], Mark::Right);
    }

    // Cancelling the file dialog writes nothing; a folder that cannot take the file gets the
    // error report.
    void exportCancelledOrFailing()
    {
        m_form->exportSheetPdf();
        QCOMPARE(m_printDialogs->fileDialogs, 1);
        QCOMPARE(m_dialogs->errors, QStringList());

        QTemporaryDir folder;
        m_printDialogs->pdfPath = folder.filePath("missing/sheet.pdf");
        m_form->exportSheetPdf();
        QCOMPARE(m_dialogs->errors.size(), 1);
        QVERIFY(m_dialogs->errors[0].startsWith("无法写入“"));
    }

    // With no printer installed, printing says so and offers a PDF file instead, in one box; the
    // file dialog opens only once the box is closed, in the user's Documents folder.
    void noPrinterOffersPdf_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("written");
        QTest::newRow("export") << "导出为 PDF…" << true;
        QTest::newRow("cancel") << "取消" << false;
    }

    void noPrinterOffersPdf()
    {
        QFETCH(QString, choice);
        QFETCH(bool, written);
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("this machine has a printer");
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath("Documents"));
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            if (oldConfig.isNull())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", oldConfig);
        });
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
        generateAndAnswer();

        DialogAnswerer answerer;
        answerer.choice = choice;
        answerer.pdfPath = home.filePath("Documents/sheet.pdf");
        SystemPrintDialogs dialogs({ QFileInfo(NUMORA_PRINTING_MODULE_FILE).path() });
        dialogs.print(m_form, { m_form->sheetAsItStands() });

        QCOMPARE(answerer.boxTexts.size(), 1);
        QVERIFY(answerer.boxTexts[0].startsWith("没有安装打印机"));
        QCOMPARE(answerer.boxButtons, QStringList({ "导出为 PDF…", "取消" }));
        QCOMPARE(answerer.fileDialogs, written ? 1 : 0);
        QCOMPARE(QFileInfo::exists(answerer.pdfPath), written);
        if (written) {
            QCOMPARE(answerer.proposedFolder, home.filePath("Documents"));
            QCOMPARE(pdf_reader::PageCount(answerer.pdfPath), 1);
        }
    }

    // A printing module that cannot be loaded is reported in Chinese with the loader's reason,
    // that of the module which is there rather than of one looked for in vain, and tried again at
    // the next print: once it is repaired, printing goes on.
    void brokenModuleIsReportedAndTriedAgain()
    {
        QTemporaryDir missing;
        QTemporaryDir broken;
        const QString module = broken.filePath(QFileInfo(NUMORA_PRINTING_MODULE_FILE).fileName());
        QFile garbage(module);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a library");
        garbage.close();
        SystemPrintDialogs dialogs({ missing.path(), broken.path() });
        try {
            dialogs.print(m_form, { m_form->sheetAsItStands() });
            QFAIL("printing without its module went through");
        } catch (const numora::Error& failure) {
            const QString message = QString::fromUtf8(failure.what());
            QVERIFY2(message.startsWith("无法载入打印模块 numora-printing："), qPrintable(message));
            QVERIFY2(message.contains(module), qPrintable(message));
        }

        QVERIFY(QFile::remove(module));
        QVERIFY(QFile::copy(NUMORA_PRINTING_MODULE_FILE, module));
        DialogAnswerer answerer; // cancels the print dialog, or the box where there is no printer
        dialogs.print(m_form, { m_form->sheetAsItStands() });
        QCOMPARE(answerer.fileDialogs, 0);
    }

    // A tick and a cross have different shapes, so they read apart on a black-and-white print:
    // only the cross reaches into the top-left corner of its place.
    void marksReadInBlackAndWhite()
    {
        generateAndAnswer();
        click("Button2");
        QImage image(930, 1365, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintWorksheetPage(painter, image.rect(), m_form->sheetAsItStands());
        painter.end();
        const QTransform design = worksheet_layout::DesignTransform(image.rect());
        const auto topLeft = [](QRectF mark) { return QRectF(mark.topLeft(), mark.size() * 0.3); };
        const QRectF right = worksheet_layout::MarkRect(1);
        const QRectF wrong = worksheet_layout::MarkRect(2);
        QVERIFY(HasInk(image, design, right));
        QVERIFY(HasInk(image, design, wrong));
        QVERIFY(!HasInk(image, design, topLeft(right)));
        QVERIFY(HasInk(image, design, topLeft(wrong)));
    }

    // Ctrl+P prints from an answer box, whose key filter still keeps the letter out.
    void ctrlPPrintsFromABox()
    {
        generateAndAnswer();
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        box(1)->setFocus();
        QTest::keyClick(box(1), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(m_printDialogs->printed.size(), std::size_t(1));
        QCOMPARE(m_printDialogs->printed[0].size(), std::size_t(1));
        QCOMPARE(m_printDialogs->printed[0][0].answers[0], QString("2"));
        QCOMPARE(box(1)->text(), QString("2"));
        QVERIFY(box(1)->hasFocus());
    }

    // A right click on the window's empty area offers printing and export; the boxes keep their
    // own menu, and nothing is offered while a box is open.
    void rightClickMenuOnTheEmptyArea()
    {
        const QPoint empty(5, 5);
        QVERIFY(m_form->offersPrintMenuAt(empty));
        QVERIFY(!m_form->offersPrintMenuAt(box(1)->geometry().center()));
        m_dialogs->boxOpen = true;
        QVERIFY(!m_form->offersPrintMenuAt(empty));
        m_dialogs->boxOpen = false;

        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        QStringList offered;
        QTimer::singleShot(0, m_form, [&offered] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                offered.append(action->text());
            menu->setActiveAction(menu->actions().value(1));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QContextMenuEvent click(QContextMenuEvent::Mouse, empty, m_form->mapToGlobal(empty));
        QApplication::sendEvent(m_form, &click);
        QCOMPARE(offered, (QStringList { "打印…", "导出为 PDF…" }));
        QCOMPARE(m_printDialogs->fileDialogs, 1);
    }

    // No print dialog opens over a message box.
    void noPrintDialogOverABox()
    {
        m_dialogs->boxOpen = true;
        m_form->printSheet();
        m_form->exportSheetPdf();
        QCOMPARE(m_printDialogs->printed.size(), std::size_t(0));
        QCOMPARE(m_printDialogs->fileDialogs, 0);
    }
};

QTEST_MAIN(TestSheetPrint)
#include "tst_sheet_print.moc"
