// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/print_job.h"

#include <QApplication>
#include <QDialog>
#include <QLibrary>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The module the program loads at its first print: it sets the printer up, shows the print dialog,
// and paints only once the dialog is accepted, telling a cancelled dialog and a failed printer
// apart.
class TestPrintingModule : public QObject
{
    Q_OBJECT

private slots:
    void printsThroughTheDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("printerWorks");
        QTest::addColumn<PrintOutcome>("outcome");
        QTest::newRow("cancelled") << false << true << PrintOutcome::Cancelled;
        QTest::newRow("printed") << true << true << PrintOutcome::Printed;
        QTest::newRow("printer fails") << true << false << PrintOutcome::Failed;
    }

    void printsThroughTheDialog()
    {
        QFETCH(bool, accept);
        QFETCH(bool, printerWorks);
        QFETCH(PrintOutcome, outcome);
        QLibrary module(QStringLiteral(NUMORA_PRINTING_MODULE_FILE));
        QVERIFY2(module.load(), qPrintable(module.errorString()));
        const auto printJob
            = reinterpret_cast<PrintJobFunction>(module.resolve(PrintJobFunctionName));
        QVERIFY(printJob);

        // The dialog is answered as soon as it is open.
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, this, [accept] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                accept ? dialog->accept() : dialog->reject();
        });
        answer.start();

        const QTemporaryDir folder;
        QString documentName;
        int paints = 0;
        const PrintJob job { QStringLiteral("Numora"),
            [&](QPagedPaintDevice& device) {
                // No printer here: the pages go to a PDF file.
                static_cast<QPrinter&>(device).setOutputFileName(folder.filePath("sheet.pdf"));
            },
            [&](QPagedPaintDevice& device) {
                documentName = static_cast<QPrinter&>(device).docName();
                ++paints;
                return printerWorks;
            } };
        QCOMPARE(printJob(nullptr, job), outcome);
        QCOMPARE(paints, accept ? 1 : 0);
        if (accept)
            QCOMPARE(documentName, "Numora");
    }
};

QTEST_MAIN(TestPrintingModule)
#include "tst_printing_module.moc"
