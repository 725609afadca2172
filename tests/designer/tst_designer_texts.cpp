// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worksheet_problem.h"
#include "designer/design_file_dialogs.h"
#include "designer/design_preview.h"
#include "designer/section_editor.h"
#include "designer/worksheet_designer.h"
#include "tests/support/recording_dialogs.h"
#include "worksheet/print_dialogs.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using numora::worksheet::Design;
using numora::worksheet::Operation;
using numora::worksheet::Range;
using numora::worksheet::Section;

struct RecordingPrintDialogs : PrintDialogs
{
    std::vector<std::vector<WorksheetPage>> printed;
    QString pdfPath;

    void print(QWidget*, const std::vector<WorksheetPage>& pages) override
    {
        printed.push_back(pages);
    }
    QString choosePdfPath(QWidget*) override { return pdfPath; }
};

struct AnsweringFileDialogs : DesignFileDialogs
{
    QString path;

    QString chooseDesignToOpen(QWidget*) override { return path; }
    QString chooseDesignSavePath(QWidget*) override { return path; }
    UnsavedAnswer askToSaveEdits(QWidget*) override { return UnsavedAnswer::Discard; }
};

// One section of additions within 20, ten to a sheet: many different sheets.
Design SmallDesign()
{
    Section section;
    section.operations = { Operation::Add, Operation::Subtract };
    section.operands = { { 1, 20 } };
    section.result = { 0, 20 };
    section.count = 10;
    return { "口算", 0, { section } };
}

// A sheet's problems as printed, section by section.
QStringList Problems(const WorksheetPage& page)
{
    QStringList problems;
    for (const PageSection& section : page.sections) {
        for (const auto& problem : section.problems)
            problems << QString::fromStdString(numora::worksheet::ProblemText(problem));
    }
    return problems;
}

} // namespace

// The designer's texts: its refusals in Chinese, naming the box as the window labels it; input
// typed with a Chinese input method; the 卷号 that reprints a sheet.
class TestDesignerTexts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<RecordingPrintDialogs> m_printDialogs;
    std::unique_ptr<AnsweringFileDialogs> m_fileDialogs;
    std::unique_ptr<WorksheetDesigner> m_designer;
    // Past the largest seed, as a clock's nanoseconds are.
    std::uint64_t m_nextSeed = (std::uint64_t(1) << 40) + 5;
    QTemporaryDir m_folder;

    QLineEdit* seedBox() const { return m_designer->findChild<QLineEdit*>(QStringLiteral("seed")); }

    template <typename Control> Control* field(const QString& name) const
    {
        for (auto* control : m_designer->findChild<SectionEditor*>()->findChildren<Control*>()) {
            if (control->accessibleName() == name)
                return control;
        }
        qFatal("no field %s", qPrintable(name));
    }

    // Types into a box as the teacher does, replacing what it held.
    static void retype(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        // Key by key, as a keyboard with an input method types, full-width forms included.
        for (const QChar character : text)
            QTest::sendKeyEvent(
                QTest::Click, box, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }

    std::vector<WorksheetPage> printed(int sheets)
    {
        m_designer->findChild<QSpinBox*>(QStringLiteral("sheets"))->setValue(sheets);
        m_printDialogs->printed.clear();
        m_designer->print();
        return m_printDialogs->printed.empty() ? std::vector<WorksheetPage> {}
                                               : m_printDialogs->printed.front();
    }

private slots:
    void init()
    {
        m_dialogs = std::make_unique<RecordingDialogs>();
        m_printDialogs = std::make_unique<RecordingPrintDialogs>();
        m_fileDialogs = std::make_unique<AnsweringFileDialogs>();
        m_designer = std::make_unique<WorksheetDesigner>(
            nullptr, *m_dialogs, *m_printDialogs, *m_fileDialogs, [this] { return m_nextSeed++; });
        m_designer->setDesign(SmallDesign());
    }

    void cleanup() { m_designer.reset(); }

    void refusesInChinese_data()
    {
        QTest::addColumn<QString>("box"); // a section's box by its name, or the 卷号 box
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");
        QTest::newRow("operand past 9999") << "运算数的范围"
                                           << "1-10000"
                                           << "第 1 节：运算数：范围“1-10000”太大，最大只能到 9999";
        QTest::newRow("three ranges for two numbers")
            << "运算数的范围"
            << "1-9, 1-9, 1-9"
            << "第 1 节：运算数：写了 3 个范围，“两个数”只能写一个，或每个数一个（2 个）";
        QTest::newRow("result past the largest")
            << "得数范围"
            << "0-100000000"
            << "第 1 节：得数：范围“0-100000000”太大，最大只能到 99999999";
        QTest::newRow("listed problem unreadable")
            << "列出的题"
            << "12+5=, abc"
            << "第 1 节：列出的题：看不懂“abc”，要写成 12+5= 这样两个整数的题";
        QTest::newRow("listed problem without answer")
            << "列出的题"
            << "5÷0="
            << "第 1 节：列出的题：“5÷0=”没有答案（除数不能是 0）";
        QTest::newRow("卷号 past the largest seed")
            << "卷号"
            << "4294967296"
            << "卷号“4294967296”不对：要写成 2024 或 2024-3 这样";
        QTest::newRow("卷号 of a sheet past the last") << "卷号"
                                                       << "7-1001"
                                                       << "卷号“7-1001”不对";
    }

    // What the engine would refuse in English is refused first in Chinese, naming the section as
    // the window numbers it and the box as it is labelled; printing waits, nothing typed is lost.
    void refusesInChinese()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        QLineEdit* edit = box == u"卷号" ? seedBox() : field<QLineEdit>(box);
        retype(edit, typed);
        m_designer->updatePreview();
        QVERIFY2(
            m_designer->problemText().startsWith(problem), qPrintable(m_designer->problemText()));
        static const QRegularExpression english(QStringLiteral("[A-Za-z]{3,}"));
        // What the teacher typed is quoted as typed; every other word is Chinese.
        static const QRegularExpression quoted(QStringLiteral("“[^”]*”"));
        QVERIFY(!QString(m_designer->problemText()).remove(quoted).contains(english));
        QVERIFY(!m_designer->canPrint());
        QCOMPARE(edit->text(), typed);
    }

    // More sheets than a print job holds are refused in words, not cut to the largest.
    void refusesTooManySheets()
    {
        QSpinBox* sheets = m_designer->findChild<QSpinBox*>(QStringLiteral("sheets"));
        sheets->selectAll();
        QTest::keyClicks(sheets, QStringLiteral("1500"));
        m_designer->updatePreview();
        QCOMPARE(sheets->value(), 1500);
        QCOMPARE(m_designer->problemText(), QStringLiteral("份数最多 1000 份，1500 份太多了"));
        QVERIFY(!m_designer->canPrint());
        m_designer->print();
        QVERIFY(m_printDialogs->printed.empty());

        sheets->selectAll();
        QTest::keyClicks(sheets, QStringLiteral("1000"));
        m_designer->updatePreview();
        QVERIFY(m_designer->canPrint());
    }

    // Full-width digits and signs, as a Chinese input method types them, read as the keyboard's.
    void readsFullWidthInput()
    {
        retype(field<QLineEdit>(QStringLiteral("运算数的范围")), QStringLiteral("１－９，２～５"));
        retype(field<QLineEdit>(QStringLiteral("得数范围")), QStringLiteral("０－２０"));
        m_designer->updatePreview();
        QVERIFY2(m_designer->canPrint(), qPrintable(m_designer->problemText()));
        QCOMPARE(
            m_designer->design().sections[0].operands, (std::vector<Range> { { 1, 9 }, { 2, 5 } }));
        QCOMPARE(m_designer->design().sections[0].result, (Range { 0, 20 }));

        // The number boxes too, the 份数 and a section's 题数.
        for (QSpinBox* box : { m_designer->findChild<QSpinBox*>(QStringLiteral("sheets")),
                 field<QSpinBox>(QStringLiteral("题数")) }) {
            box->selectAll();
            for (const QChar character : QStringLiteral("１２"))
                QTest::sendKeyEvent(
                    QTest::Click, box, Qt::Key_unknown, QString(character), Qt::NoModifier);
            QCOMPARE(box->value(), 12);
        }

        retype(
            field<QLineEdit>(QStringLiteral("列出的题")), QStringLiteral("１２＋５＝，　３×４＝"));
        retype(seedBox(), QStringLiteral("１１－３"));
        m_designer->updatePreview();
        QVERIFY2(m_designer->canPrint(), qPrintable(m_designer->problemText()));
        QCOMPARE(m_designer->design().sections[0].listed,
            (std::vector<std::string> { "12+5=", "3×4=" }));
        QCOMPARE(m_designer->preview().pages().front().paperNumber, QStringLiteral("11-3"));
    }

    // Each printed sheet carries its 卷号; typed back, the number gives that very sheet again,
    // for a batch drawn by "换一批" as for a 卷号 typed in.
    void reprintsASheetFromItsNumber()
    {
        const std::vector<WorksheetPage> batch = printed(3);
        QCOMPARE(batch.size(), std::size_t(6));
        const QString third = batch[2].paperNumber;
        QVERIFY2(third.endsWith(QStringLiteral("-3")), qPrintable(third));
        QCOMPARE(batch[5].paperNumber, third); // its answer page
        QVERIFY(third.section(u'-', 0, 0).toULongLong() <= 4294967295u);

        retype(seedBox(), third);
        const std::vector<WorksheetPage> again = printed(1);
        QCOMPARE(again.size(), std::size_t(2));
        QCOMPARE(again[0].paperNumber, third);
        QCOMPARE(Problems(again[0]), Problems(batch[2]));
        QCOMPARE(Problems(again[1]), Problems(batch[5]));
    }

    // A 卷号 that is set is saved with the design and comes back with it; none is saved when the
    // box is empty, and opening such a design empties the box.
    void keepsThePaperNumberWithTheDesign()
    {
        m_fileDialogs->path = m_folder.filePath(QStringLiteral("卷.json"));
        retype(seedBox(), QStringLiteral("2024-3"));
        m_designer->saveDesignFile();
        QFile saved(m_fileDialogs->path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("\"seed\": \"2024-3\""));
        // Windows replaces no file that is open.
        saved.close();

        retype(seedBox(), QString());
        m_designer->openDesignFile();
        QCOMPARE(seedBox()->text(), QStringLiteral("2024-3"));
        QCOMPARE(m_designer->design(), SmallDesign());

        retype(seedBox(), QString());
        m_designer->saveDesignFile();
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(!saved.readAll().contains("\"seed\""));
        QVERIFY(m_dialogs->errors.isEmpty());
    }

    void fileErrorsInChinese_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no such file
        QTest::addColumn<QString>("error"); // %1 stands for the file's path
        QTest::newRow("field out of range")
            << QByteArray("{\"sections\": [\n  {\"count\": 500}]}")
            << "设计文件“%1”有误：第 2 行，第 1 节的“题数”（count）：要填 1 到 100 的整数";
        QTest::newRow("misspelt field")
            << QByteArray(R"({"sections": [{"opertions": ["+"]}]})")
            << "设计文件“%1”有误：第 1 行，第 1 节的“opertions”：设计文件没有这个字段";
        QTest::newRow("not JSON") << QByteArray("{\"title\": \n")
                                  << "设计文件“%1”有误：不是 JSON 格式：第 2 行第 1 列：";
        QTest::newRow("no such file") << QByteArray() << "无法读取设计文件“%1”：";
    }

    // A design file's mistake is told in Chinese (the file, the line, the field, what is
    // allowed), and the design in the window stays as it was.
    void fileErrorsInChinese()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        m_fileDialogs->path = m_folder.filePath(QStringLiteral("错.json"));
        QFile::remove(m_fileDialogs->path);
        if (!content.isEmpty()) {
            QFile file(m_fileDialogs->path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        m_designer->openDesignFile();
        QCOMPARE(m_dialogs->errors.size(), qsizetype(1));
        // The window names the file as the system writes paths (with backslashes on Windows).
        const QString expected = error.arg(QDir::toNativeSeparators(m_fileDialogs->path));
        QVERIFY2(m_dialogs->errors[0].startsWith(expected), qPrintable(m_dialogs->errors[0]));
        QCOMPARE(m_designer->design(), SmallDesign());
    }

    // Exporting to a folder that cannot be written says so in Chinese.
    void exportFailureInChinese()
    {
        m_printDialogs->pdfPath = m_folder.filePath(QStringLiteral("没有/卷.pdf"));
        m_designer->exportPdf();
        QCOMPARE(m_dialogs->errors.size(), qsizetype(1));
        QVERIFY2(m_dialogs->errors[0].startsWith(
                     QStringLiteral("无法写入“%1”：")
                         .arg(QDir::toNativeSeparators(m_printDialogs->pdfPath))),
            qPrintable(m_dialogs->errors[0]));
    }
};

QTEST_MAIN(TestDesignerTexts)
#include "tst_designer_texts.moc"
