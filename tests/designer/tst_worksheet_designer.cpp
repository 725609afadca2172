// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_font.h"
#include "core/worksheet_engine.h"
#include "designer/design_file_dialogs.h"
#include "designer/design_preview.h"
#include "designer/section_editor.h"
#include "designer/worksheet_designer.h"
#include "tests/support/carried_fonts.h"
#include "tests/support/recording_dialogs.h"
#include "worksheet/design_command.h"
#include "worksheet/print_dialogs.h"
#include "worksheet/worksheet_presets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using numora::worksheet::ColumnRule;
using numora::worksheet::Design;
using numora::worksheet::Operation;
using numora::worksheet::ProblemKind;
using numora::worksheet::RemainderRule;
using numora::worksheet::Section;

// Records what would be printed instead of opening the system's dialogs.
struct RecordingPrintDialogs : PrintDialogs
{
    std::vector<std::vector<WorksheetPage>> printed;
    QString pdfPath; // what the file dialog answers; empty: cancelled

    void print(QWidget*, const std::vector<WorksheetPage>& pages) override
    {
        printed.push_back(pages);
    }
    QString choosePdfPath(QWidget*) override { return pdfPath; }
};

// Answers the design file dialogs with a path set by the test.
struct AnsweringFileDialogs : DesignFileDialogs
{
    QString path;

    QString chooseDesignToOpen(QWidget*) override { return path; }
    QString chooseDesignSavePath(QWidget*) override { return path; }
};

// A design of three sections that sets every field away from its default somewhere.
Design MixedDesign()
{
    Design design;
    design.title = "期末复习";
    design.columns = 3;
    Section mental;
    mental.heading = "一、口算";
    mental.operations = { Operation::Add, Operation::Subtract };
    mental.operands = { { 10, 99 } };
    mental.result = { 0, 100 };
    mental.carry = ColumnRule::Some;
    mental.borrow = ColumnRule::None;
    mental.avoidTrivial = true;
    mental.count = 12;
    Section blanks;
    blanks.heading = "二、填空";
    blanks.kind = ProblemKind::Blank;
    blanks.operations = { Operation::Divide };
    blanks.operands = { { 2, 89 }, { 2, 9 } };
    blanks.result = { 1, 9 };
    blanks.remainder = RemainderRule::Some;
    blanks.count = 6;
    Section columns;
    columns.heading = "三、竖式";
    columns.kind = ProblemKind::Vertical;
    columns.operations = { Operation::Add };
    columns.terms = 3;
    columns.operands = { { 100, 900 } };
    columns.step = 10;
    columns.count = 3;
    design.sections = { mental, blanks, columns };
    return design;
}

// Types `text` into `widget` key by key, as a keyboard with an input method would.
void Type(QWidget* widget, const QString& text)
{
    for (const QChar character : text)
        QTest::sendKeyEvent(
            QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

} // namespace

Q_DECLARE_METATYPE(numora::worksheet::Design)

class TestWorksheetDesigner : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<RecordingPrintDialogs> m_printDialogs;
    std::unique_ptr<AnsweringFileDialogs> m_fileDialogs;
    std::unique_ptr<WorksheetDesigner> m_designer;
    std::uint64_t m_nextSeed = 1;

    template <typename Control> Control* control(const char* objectName) const
    {
        auto* found = m_designer->findChild<Control*>(QLatin1String(objectName));
        if (!found)
            qFatal("no control %s", objectName);
        return found;
    }

    QList<SectionEditor*> sectionEditors() const
    {
        QList<SectionEditor*> editors = m_designer->findChildren<SectionEditor*>();
        // In the order shown, which is the order of their numbers.
        std::ranges::sort(
            editors, {}, [](const SectionEditor* editor) { return editor->accessibleName(); });
        return editors;
    }

    template <typename Control> static Control* field(SectionEditor* editor, const QString& name)
    {
        for (auto* control : editor->findChildren<Control*>()) {
            if (control->accessibleName() == name)
                return control;
        }
        qFatal("no field %s", qPrintable(name));
    }

    // Waits for the preview that follows the changes made so far.
    bool previewFollows()
    {
        QSignalSpy updated(m_designer.get(), &WorksheetDesigner::previewUpdated);
        return updated.wait(5000);
    }

private slots:
    void init()
    {
        m_dialogs = std::make_unique<RecordingDialogs>();
        m_printDialogs = std::make_unique<RecordingPrintDialogs>();
        m_fileDialogs = std::make_unique<AnsweringFileDialogs>();
        m_designer = std::make_unique<WorksheetDesigner>(
            nullptr, *m_dialogs, *m_printDialogs, *m_fileDialogs, [this] { return m_nextSeed++; });
    }

    void cleanup()
    {
        m_designer.reset();
        QVERIFY2(m_dialogs->errors.isEmpty(), qPrintable(m_dialogs->errors.join(u'\n')));
    }

    void presetFillsSections_data()
    {
        QTest::addColumn<QString>("preset");
        for (const auto& preset : numora::worksheet::Presets())
            QTest::newRow(preset.name.toUtf8()) << preset.name;
    }

    // Every field of every section reaches its control and reads back unchanged.
    void presetFillsSections()
    {
        QFETCH(QString, preset);
        m_designer->choosePreset(preset);
        const Design expected = PresetDesign(preset);
        QCOMPARE(sectionEditors().size(), qsizetype(expected.sections.size()));
        QCOMPARE(m_designer->design(), expected);
        QCOMPARE(control<QComboBox>("presets")->currentText(), preset);
        QVERIFY(m_designer->canPrint());
        QCOMPARE(m_designer->preview().pages().size(), std::size_t(2));
    }

    // The preset list by keyboard: the next preset fills the window.
    void presetChosenByKeyboard()
    {
        QComboBox* presets = control<QComboBox>("presets");
        const int before = presets->currentIndex();
        QTest::keyClick(presets, Qt::Key_Down);
        QCOMPARE(presets->currentIndex(), before + 1);
        QCOMPARE(m_designer->design(), PresetDesign(presets->currentText()));
    }

    void changeReachesPreview()
    {
        m_designer->setDesign(MixedDesign());
        m_designer->choosePreset(QStringLiteral("20以内进位加法"));
        SectionEditor* first = sectionEditors().front();
        field<QSpinBox>(first, QStringLiteral("题数"))->setValue(7);
        QVERIFY(previewFollows());
        const auto& pages = m_designer->preview().pages();
        QCOMPARE(pages.size(), std::size_t(2));
        QCOMPARE(pages[0].sections.front().problems.size(), std::size_t(7));
        QCOMPARE(pages[1].sections.front().problems.size(), std::size_t(7));
        // The design is now the teacher's own, not the preset's.
        QCOMPARE(control<QComboBox>("presets")->currentIndex(), 0);

        QLineEdit* title = control<QLineEdit>("title");
        title->clear();
        Type(title, QStringLiteral("第三单元"));
        QVERIFY(previewFollows());
        QCOMPARE(m_designer->preview().pages()[0].title, QStringLiteral("第三单元"));

        control<QCheckBox>("answers")->setChecked(false);
        QVERIFY(previewFollows());
        QCOMPARE(m_designer->preview().pages().size(), std::size_t(1));
    }

    // Rapid changes are composed once they settle, not one by one.
    void rapidChangesComposeOnce()
    {
        QSignalSpy updated(m_designer.get(), &WorksheetDesigner::previewUpdated);
        QSpinBox* count = field<QSpinBox>(sectionEditors().front(), QStringLiteral("题数"));
        for (int value = 5; value <= 15; ++value)
            count->setValue(value);
        QVERIFY(updated.wait(5000));
        QCOMPARE(updated.size(), 1);
        QCOMPARE(
            m_designer->preview().pages()[0].sections.front().problems.size(), std::size_t(15));
    }

    void impossibleDesignDisablesPrinting_data()
    {
        QTest::addColumn<QString>("operands");
        QTest::addColumn<int>("carry");
        QTest::addColumn<QString>("message");
        // Operands 1 to 5 never carry.
        QTest::newRow("too few problems allowed")
            << "1-5" << int(ColumnRule::Some)
            << "第 2 节（二、填空）只有 5 道不同的题，少于每张要的 6 道。";
        QTest::newRow("range unreadable") << "1-" << int(ColumnRule::Any) << "第 2 节";
        QTest::newRow("range upside down")
            << "9-1" << int(ColumnRule::Any) << "第 2 节：运算数：范围“9-1”要把小的数写在前面";
    }

    void impossibleDesignDisablesPrinting()
    {
        QFETCH(QString, operands);
        QFETCH(int, carry);
        QFETCH(QString, message);
        m_designer->setDesign(MixedDesign());
        const auto lastGoodPreview = m_designer->preview().pages();
        SectionEditor* second = sectionEditors()[1];
        field<QComboBox>(second, QStringLiteral("进位"))->setCurrentIndex(carry);
        QLineEdit* operandsBox = field<QLineEdit>(second, QStringLiteral("运算数的范围"));
        operandsBox->selectAll();
        Type(operandsBox, operands);
        QVERIFY(previewFollows());

        QVERIFY(!m_designer->canPrint());
        QVERIFY2(
            m_designer->problemText().contains(message), qPrintable(m_designer->problemText()));
        QVERIFY(control<QLabel>("problem")->isVisibleTo(m_designer.get()));
        QVERIFY(!control<QPushButton>("print")->isEnabled());
        QVERIFY(!control<QPushButton>("exportPdf")->isEnabled());
        m_designer->print();
        QVERIFY(m_printDialogs->printed.empty());
        // Nothing typed is lost, and the last preview stays.
        QCOMPARE(operandsBox->text(), operands);
        QCOMPARE(field<QComboBox>(second, QStringLiteral("进位"))->currentIndex(), carry);
        QCOMPARE(
            m_designer->preview().pages()[0].sections.size(), lastGoodPreview[0].sections.size());

        operandsBox->selectAll();
        Type(operandsBox, QStringLiteral("2-89, 2-9"));
        field<QComboBox>(second, QStringLiteral("进位"))->setCurrentIndex(int(ColumnRule::Any));
        QVERIFY(previewFollows());
        QVERIFY(m_designer->canPrint());
        QVERIFY(control<QPushButton>("print")->isEnabled());
        QVERIFY(control<QLabel>("problem")->isHidden());
    }

    // A design the sheets cannot hold is explained in the window's language, naming the section
    // as the window numbers it and the counts that keep it off the sheet.
    void refusalWordedForTheTeacher_data()
    {
        QTest::addColumn<Design>("design");
        QTest::addColumn<QString>("message");
        // Sections 1 and 2 both draw from the six sums of 1 to 3.
        Design shared = MixedDesign();
        Section& sums = shared.sections[1];
        sums.kind = ProblemKind::Result;
        sums.operations = { Operation::Add };
        sums.operands = { { 1, 3 } };
        sums.result = { 0, 100 };
        sums.count = 5;
        shared.sections[0] = sums;
        shared.sections[0].heading.clear();
        shared.sections[0].count = 2;
        QTest::newRow("taken by an earlier section")
            << shared
            << "^第 2 节（二、填空）只有 6 道不同的题，每张要 5 道，"
               "而前面的第 1 节还可能先用去其中 2 道。$";
        Design crowded = MixedDesign();
        crowded.sections[0].count = 100;
        QTest::newRow("too many to fit")
            << crowded << "^第 1 节（一、口算）：一页 A4 纸最多放得下 \\d+ 道，这一节要 100 道。$";
        Design wide = MixedDesign();
        wide.columns = 6;
        wide.sections = { wide.sections[0] };
        wide.sections[0].terms = 3;
        wide.sections[0].operands = { { 100, 900 } };
        wide.sections[0].result = { 0, 3000 };
        QTest::newRow("too wide for its columns")
            << wide << "^第 1 节（一、口算）的题太宽，一页放不下 6 栏，请少分几栏。$";
        Design listing = MixedDesign();
        listing.sections[2].listed.assign(101, "12+5=");
        QTest::newRow("lists more than a sheet holds")
            << listing << "^第 3 节（三、竖式）列出了 101 道题，一张最多只放得下 100 道。$";
    }

    void refusalWordedForTheTeacher()
    {
        QFETCH(Design, design);
        QFETCH(QString, message);
        m_designer->setDesign(design);
        QVERIFY(!m_designer->canPrint());
        QVERIFY2(QRegularExpression(message).match(m_designer->problemText()).hasMatch(),
            qPrintable(m_designer->problemText()));
    }

    void saveThenOpenGivesSameDesign()
    {
        QTemporaryDir folder;
        m_fileDialogs->path = folder.filePath(QStringLiteral("复习.json"));
        Design design = MixedDesign();
        Section listed;
        listed.heading = "四、错题";
        listed.listed = { "7+8=", "10÷13=" };
        design.sections.push_back(listed);
        m_designer->setDesign(design);
        QVERIFY(m_designer->canPrint());
        m_designer->saveDesignFile();
        QVERIFY(QFile::exists(m_fileDialogs->path));
        // The file is one the command line reads.
        QCOMPARE(DesignFromFile(m_fileDialogs->path), design);

        m_designer->choosePreset(QStringLiteral("表内乘法"));
        m_designer->openDesignFile();
        QCOMPARE(m_designer->design(), design);
        QCOMPARE(sectionEditors().size(), qsizetype(4));
        const auto& answers = m_designer->preview().pages()[1].sections[3].problems;
        QCOMPARE(AnswerText(answers[1]), std::string("10÷13=0.769230769230769"));
    }

    // A quotient listed from the sheet keeps the answer the sheet grades, decimal comma included.
    void listedQuotientWithTheSheetsSeparator()
    {
        WorksheetDesigner designer(
            nullptr, *m_dialogs, *m_printDialogs, *m_fileDialogs, [] { return std::uint64_t(1); },
            ",");
        Section listed;
        listed.listed = { "10/13=", "12/4=" };
        designer.setDesign({ "错题重练", 2, { listed } });
        QVERIFY2(designer.canPrint(), qPrintable(designer.problemText()));
        const auto& answers = designer.preview().pages().at(1).sections.at(0).problems;
        QCOMPARE(QString::fromStdString(AnswerText(answers[0])),
            QStringLiteral("10÷13=0,769230769230769"));
        QCOMPARE(QString::fromStdString(AnswerText(answers[1])), QStringLiteral("12÷4=3"));
    }

    void openingABrokenFileKeepsTheDesign()
    {
        QTemporaryDir folder;
        m_fileDialogs->path = folder.filePath(QStringLiteral("broken.json"));
        QFile file(m_fileDialogs->path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"sections": [{"carry": "sometimes"}]})");
        file.close();
        m_designer->setDesign(MixedDesign());
        m_designer->openDesignFile();
        QCOMPARE(m_dialogs->errors.size(), 1);
        QVERIFY2(m_dialogs->errors.front().contains(QStringLiteral("carry")),
            qPrintable(m_dialogs->errors.front()));
        m_dialogs->errors.clear();
        QCOMPARE(m_designer->design(), MixedDesign());
    }

    void printsEverySheetAsPreviewed_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<int>("pages");
        QTest::newRow("with answers") << true << 6;
        QTest::newRow("without answers") << false << 3;
    }

    void printsEverySheetAsPreviewed()
    {
        QFETCH(bool, answers);
        QFETCH(int, pages);
        m_designer->setDesign(MixedDesign());
        control<QSpinBox>("sheets")->setValue(3);
        control<QCheckBox>("answers")->setChecked(answers);
        m_designer->print();
        QCOMPARE(m_printDialogs->printed.size(), std::size_t(1));
        const auto& printed = m_printDialogs->printed.front();
        QCOMPARE(printed.size(), std::size_t(pages));
        // The preview shows the first sheet of what prints.
        QCOMPARE(
            printed[0].sections[0].problems, m_designer->preview().pages()[0].sections[0].problems);
    }

    void seedGivesTheSameSheetsAndDrawAgainNewOnes()
    {
        const auto problems
            = [this] { return m_designer->preview().pages()[0].sections[0].problems; };
        const auto first = problems();
        m_designer->drawAgain();
        QVERIFY(problems() != first);

        QLineEdit* seed = control<QLineEdit>("seed");
        Type(seed, QStringLiteral("42"));
        QVERIFY(previewFollows());
        QVERIFY(!control<QPushButton>("drawAgain")->isEnabled());
        const auto seeded = problems();
        const auto composed = numora::worksheet::ComposeWorksheets(m_designer->design(), 1, 42);
        QCOMPARE(seeded, composed[0].sections[0]);
    }

    void exportWritesThePdf()
    {
        QTemporaryDir folder;
        m_printDialogs->pdfPath = folder.filePath(QStringLiteral("sheet.pdf"));
        m_designer->exportPdf();
        QFile pdf(m_printDialogs->pdfPath);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    // Every character the window shows comes from the fonts the program carries.
    void textsDrawnWithCarriedFonts()
    {
        m_designer->setDesign(MixedDesign());
        QString shown;
        for (const QWidget* widget : m_designer->findChildren<QWidget*>()) {
            if (const auto* label = qobject_cast<const QLabel*>(widget))
                shown += label->text();
            else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                shown += button->text();
            else if (const auto* box = qobject_cast<const QLineEdit*>(widget))
                shown += box->placeholderText() + box->text();
            else if (const auto* choices = qobject_cast<const QComboBox*>(widget)) {
                for (int i = 0; i < choices->count(); ++i)
                    shown += choices->itemText(i);
            }
        }
        QString chinese;
        for (const QChar character : shown) {
            // Latin signs such as × and “ may come from the platform's font, which has them.
            if (character.unicode() >= 0x2E80 && !chinese.contains(character))
                chinese += character;
        }
        QVERIFY(chinese.size() > 50);
        const QString outside = GlyphsOutsideCarriedFonts(chinese, m_designer->font());
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    void keyboard()
    {
        m_designer->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_designer.get()));
        QLineEdit* title = control<QLineEdit>("title");
        title->setFocus();
        QTest::keyClick(title, Qt::Key_Return);
        QVERIFY(m_printDialogs->printed.empty());
        // Tab goes through every control in reading order, each with a name a screen reader says.
        QList<QWidget*> reached { title };
        for (int presses = 0; presses < 300; ++presses) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (now == title)
                break;
            QVERIFY2(!now->accessibleName().isEmpty(), now->metaObject()->className());
            reached.append(now);
        }
        QCOMPARE(QApplication::focusWidget(), title);
        const auto place = [&reached](QWidget* widget) { return reached.indexOf(widget); };
        QWidget* firstHeading
            = field<QLineEdit>(sectionEditors().front(), QStringLiteral("小标题"));
        QWidget* lastRule
            = field<QPushButton>(sectionEditors().back(), QStringLiteral("删除这一节"));
        QVERIFY(place(control<QSpinBox>("sheets")) > place(title));
        QVERIFY(place(firstHeading) > place(control<QSpinBox>("sheets")));
        QVERIFY(place(lastRule) > place(firstHeading));
        QVERIFY(place(control<QPushButton>("addSection")) > place(lastRule));
        QVERIFY(place(control<QPushButton>("exportPdf")) > place(control<QPushButton>("print")));
        QVERIFY(place(control<QPushButton>("print")) > place(control<QPushButton>("addSection")));

        QTest::keyClick(title, Qt::Key_Escape);
        QVERIFY(!m_designer->isVisible());
    }
};

QTEST_MAIN(TestWorksheetDesigner)
#include "tst_worksheet_designer.moc"
