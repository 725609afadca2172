// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_font.h"
#include "app/window_placement.h"
#include "core/worksheet_engine.h"
#include "core/worksheet_limits.h"
#include "designer/design_file_dialogs.h"
#include "designer/design_preview.h"
#include "designer/section_editor.h"
#include "designer/worksheet_designer.h"
#include "sheet/tform1.h"
#include "tests/support/carried_fonts.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/scripted_random.h"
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
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <functional>
#include <memory>

namespace {

using numora::worksheet::BracketRule;
using numora::worksheet::ColumnRule;
using numora::worksheet::CompareSides;
using numora::worksheet::Design;
using numora::worksheet::Operation;
using numora::worksheet::ProblemKind;
using numora::worksheet::RemainderRule;
using numora::worksheet::Section;

// Records what would be printed instead of opening the system's dialogs.
struct RecordingPrintDialogs : PrintDialogs
{
    // One entry for each call of print(), each holding that call's pages: a test checks the outer
    // size for how often printing happened and the inner size for how many pages went out.
    std::vector<std::vector<WorksheetPage>> printed;
    QString pdfPath; // what the file dialog answers; empty: cancelled

    // Copies the pages, so the record stays as it was handed over even if the designer composes
    // new sheets afterwards.
    void print(QWidget*, const std::vector<WorksheetPage>& pages) override
    {
        printed.push_back(pages);
    }
    QString choosePdfPath(QWidget*) override { return pdfPath; }
};

// Answers the design file dialogs with a path set by the test, and the question about unsaved
// edits with an answer set by the test, counting the questions.
struct AnsweringFileDialogs : DesignFileDialogs
{
    // Serves opening and saving alike, so a test that saves and then opens without touching it
    // reads back its own file. An empty path stands for a dialog the user cancelled.
    QString path;
    // Cancel by default, the answer that keeps the current design, so a question a test did not
    // expect shows up as a replacement that failed to happen.
    UnsavedAnswer answer = UnsavedAnswer::Cancel;
    // Starts at 0 for each test, because init() makes a new object.
    int questions = 0;

    QString chooseDesignToOpen(QWidget*) override { return path; }
    QString chooseDesignSavePath(QWidget*) override { return path; }
    UnsavedAnswer askToSaveEdits(QWidget*) override
    {
        ++questions;
        return answer;
    }
};

// A design of three sections that sets every field away from its default somewhere.
Design MixedDesign()
{
    // The three sections differ on purpose: two operations with rules on carry and borrow, a
    // division with two ranges, and a chain of three terms with a step. Tests address them by
    // index 0, 1 and 2, and some messages quote their headings, so changing a value here changes
    // what many rows expect.
    Design design;
    design.title = "期末复习";
    design.columns = 3;
    Section mental;
    mental.heading = "一、口算";
    mental.operations = { Operation::Add, Operation::Subtract };
    mental.operands = { { 10, 99 } };
    // This limit cuts into the range above: two numbers of 10 to 99 can add up to 198, and sums
    // over 100 are not wanted.
    mental.result = { 0, 100 };
    mental.carry = ColumnRule::Some;
    mental.borrow = ColumnRule::None;
    mental.avoidTrivial = true;
    mental.count = 12;
    Section blanks;
    blanks.heading = "二、填空";
    blanks.kind = ProblemKind::Blank;
    blanks.operations = { Operation::Divide };
    // Two ranges, one for the dividend and one for the divisor. With quotients of 1 to 9 the upper
    // bounds meet exactly: 89 ÷ 9 is 9 with remainder 8, the largest remainder a divisor of 9
    // allows.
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
    // Operands are multiples of 10, so 100 to 900 leaves 81 values for each of the three terms.
    columns.step = 10;
    columns.count = 3;
    design.sections = { mental, blanks, columns };
    return design;
}

// Six short sections: more than the window shows at once, fewer than a page holds.
Design TallDesign()
{
    Design design = MixedDesign();
    // Drops the column section and keeps the first two. With two more copies of that pair below,
    // the design has 2 + 2 × 2 = 6 sections of 4 problems, 24 in all.
    design.sections.resize(2);
    for (Section& section : design.sections)
        section.count = 4;
    // A copy, because a vector must not be given a range of its own elements to insert: growing it
    // would invalidate the iterators being read.
    const auto two = design.sections;
    for (int i = 0; i < 2; ++i)
        design.sections.insert(design.sections.end(), two.begin(), two.end());
    return design;
}

// Types `text` into `widget` key by key, as a keyboard with an input method would.
void Type(QWidget* widget, const QString& text)
{
    // The text travels in the event while the key is Key_unknown, so Chinese characters, which
    // have no key code, are typed like any others. Characters go in at the cursor: a caller that
    // wants to replace a box's text selects it first.
    for (const QChar character : text)
        QTest::sendKeyEvent(
            QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

// A wheel turn over the middle of `widget`, as the window system delivers it.
void TurnWheel(QWidget* widget, int angle)
{
    // The angle is in eighths of a degree, so 120 is one notch of a common wheel; a negative value
    // turns towards the user, to the next item of a list or further down a page. If the widget
    // ignores the event, Qt offers it to the parent, which is how it can reach the scroll area.
    const QPointF middle(widget->rect().center());
    QWheelEvent wheel(middle, widget->mapToGlobal(middle), QPoint(), QPoint(0, angle), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::sendEvent(widget, &wheel);
}

// What the teacher does to a section, and what it changes in the design.
using SectionAction = std::function<void(SectionEditor*)>;
using DesignChange = std::function<void(Design&)>;

} // namespace

// These let the types be held in a QVariant, which is how the data tables pass their columns to
// the tests. The macro has to stand at global scope, which is why it comes after the anonymous
// namespace that holds the two function types.
Q_DECLARE_METATYPE(numora::worksheet::Design)
Q_DECLARE_METATYPE(SectionAction)
Q_DECLARE_METATYPE(DesignChange)
Q_DECLARE_METATYPE(DesignFileDialogs::UnsavedAnswer)

class TestWorksheetDesigner : public QObject
{
    Q_OBJECT

private:
    // The designer is built on references to the three recorders, so it has to go before them.
    // Declaring it after them gives that order on destruction, and cleanup() gives it between
    // tests, before init() replaces the recorders.
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<RecordingPrintDialogs> m_printDialogs;
    std::unique_ptr<AnsweringFileDialogs> m_fileDialogs;
    std::unique_ptr<WorksheetDesigner> m_designer;
    // Handed out by the lambda given to the designer when no seed is typed. Qt Test runs all
    // functions on one object and init() does not reset this, so the number a test gets depends on
    // those run before it. A test that needs known problems types a seed.
    std::uint64_t m_nextSeed = 1;

    // Finds a control by object name and type. A missing one ends the whole run through qFatal, so
    // callers use the result without a null check, and renaming an object in the window breaks the
    // tests loudly.
    template <typename Control> Control* control(const char* objectName) const
    {
        auto* found = m_designer->findChild<Control*>(QLatin1String(objectName));
        if (!found)
            qFatal("no control %s", objectName);
        return found;
    }

    // Collects the editors afresh on each call, since adding, deleting or moving a section changes
    // them. Do not keep a list across such a change.
    QList<SectionEditor*> sectionEditors() const
    {
        QList<SectionEditor*> editors = m_designer->findChildren<SectionEditor*>();
        // In the order shown, which is the order of their numbers.
        std::ranges::sort(editors, {}, [](const SectionEditor* editor) {
            // Strips everything but the digits from the name and compares as numbers, so 12 comes
            // after 2, which sorting by text would reverse.
            return editor->accessibleName()
                .remove(QRegularExpression(QStringLiteral("\\D")))
                .toInt();
        });
        return editors;
    }

    // Finds a control within one section by the name a screen reader gives it, so the tests also
    // hold those names in place. The type must fit too; asking for QAbstractButton covers both
    // check boxes and push buttons. The first match is returned, and qFatal does not return, so no
    // value is needed at the end.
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
        // The spy is made after the change, which works because the update comes later through the
        // event loop. Call this straight after changing a control: a signal already sent before
        // this line is not seen, and the wait then runs its five seconds and gives false.
        QSignalSpy updated(m_designer.get(), &WorksheetDesigner::previewUpdated);
        return updated.wait(5000);
    }

private slots:
    // Runs before each test function and each data row, so no row sees another's design, recorded
    // pages or count of questions. The designer gets no parent, because the unique_ptr owns it.
    void init()
    {
        m_dialogs = std::make_unique<RecordingDialogs>();
        m_printDialogs = std::make_unique<RecordingPrintDialogs>();
        m_fileDialogs = std::make_unique<AnsweringFileDialogs>();
        m_designer = std::make_unique<WorksheetDesigner>(
            nullptr, *m_dialogs, *m_printDialogs, *m_fileDialogs, [this] { return m_nextSeed++; });
    }

    // Destroys the designer first, so an error reported while it goes is still recorded, then
    // fails the test for any recorded error. A test that provokes one on purpose has to clear the
    // list itself.
    void cleanup()
    {
        m_designer.reset();
        QVERIFY2(m_dialogs->errors.isEmpty(), qPrintable(m_dialogs->errors.join(u'\n')));
    }

    void presetFillsSections_data()
    {
        // Rows come from the presets themselves, so a new preset is tested without a change here
        // and a failure names it. sectionsShowInFull() takes the same rows.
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
        // One page with the problems and one with their answers, as the answers box is ticked from
        // the start.
        QCOMPARE(m_designer->preview().pages().size(), std::size_t(2));
    }

    // The preset list by keyboard: arrows only browse, Enter chooses; leaving the list unchosen
    // shows the design's own entry again. The wheel, with the focus, browses too.
    void presetChosenByKeyboard()
    {
        m_designer->show();
        QVERIFY(QTest::qWaitForWindowActive(m_designer.get()));
        QComboBox* presets = control<QComboBox>("presets");
        presets->setFocus();
        // The sum below counts on the three entries after the starting one being presets: a term
        // line among them would be stepped over and the index would end higher.
        const int before = presets->currentIndex();
        const Design shown = m_designer->design();
        QTest::keyClick(presets, Qt::Key_Down);
        QTest::keyClick(presets, Qt::Key_Down);
        TurnWheel(presets, -120);
        QCOMPARE(presets->currentIndex(), before + 3);
        QCOMPARE(m_designer->design(), shown);
        // Tab takes the focus away without a choice, so the browsed entry is given up. The list
        // needs the focus again before the second half can choose with Enter.
        QTest::keyClick(presets, Qt::Key_Tab);
        QCOMPARE(presets->currentIndex(), before);

        presets->setFocus();
        QTest::keyClick(presets, Qt::Key_Down);
        QTest::keyClick(presets, Qt::Key_Return);
        QCOMPARE(presets->currentIndex(), before + 1);
        QCOMPARE(m_designer->design(), PresetDesign(presets->currentText()));
        // Nothing was edited: nothing was asked.
        QCOMPARE(m_fileDialogs->questions, 0);
        QVERIFY(m_designer->isVisible());
    }

    // The presets stand in their terms' order under a line per term, which the arrow keys pass
    // over and which cannot be chosen.
    void presetsStandUnderTheirTerms()
    {
        QComboBox* presets = control<QComboBox>("presets");
        // A term line is an item without the enabled flag. Qt's combo box skips such items on the
        // arrow keys, so the flag both marks the line and keeps it from being chosen.
        const auto isTermLine = [presets](int index) {
            return !(
                presets->model()->flags(presets->model()->index(index, 0)) & Qt::ItemIsEnabled);
        };
        QString term;
        std::size_t listed = 0;
        int lastOfFirstTerm = 0;
        // Starts at 1, because entry 0 stands for the teacher's own design and belongs to no term.
        for (int i = 1; i < presets->count(); ++i) {
            if (isTermLine(i)) {
                term = presets->itemText(i);
                continue;
            }
            // The counter moves on only for presets, so the list is compared with Presets() in
            // step. One entry too many makes at() throw; one too few is caught by the comparison
            // after the loop.
            const auto& preset = numora::worksheet::Presets().at(listed++);
            QCOMPARE(presets->itemText(i), preset.name);
            QVERIFY2(term.contains(preset.term), qPrintable(term + u' ' + preset.name));
            // Overwritten on each match, so it ends as the index of the first term's last preset,
            // the one with a term line right after it.
            if (preset.term == numora::worksheet::SchoolTerms().front())
                lastOfFirstTerm = i;
        }
        QCOMPARE(listed, numora::worksheet::Presets().size());
        QVERIFY(isTermLine(lastOfFirstTerm + 1));

        m_designer->show();
        QVERIFY(QTest::qWaitForWindowActive(m_designer.get()));
        m_designer->choosePreset(presets->itemText(lastOfFirstTerm));
        presets->setFocus();
        QTest::keyClick(presets, Qt::Key_Down);
        // Two further on, not one: the entry in between is the second term's line. Up from there
        // skips the same line back.
        QCOMPARE(presets->currentIndex(), lastOfFirstTerm + 2);
        QTest::keyClick(presets, Qt::Key_Return);
        QCOMPARE(m_designer->design(), PresetDesign(presets->itemText(lastOfFirstTerm + 2)));
        QTest::keyClick(presets, Qt::Key_Up);
        QCOMPARE(presets->currentIndex(), lastOfFirstTerm);
        // Home goes to the own design at 0; entry 1 is the first term's line, so Down lands on 2.
        QTest::keyClick(presets, Qt::Key_Home);
        QCOMPARE(presets->currentIndex(), 0);
        QTest::keyClick(presets, Qt::Key_Down);
        QCOMPARE(presets->currentIndex(), 2);
    }

    // The header's boxes show the design's fields; ticking and clearing them changes the design,
    // which keeps its own order for the fields it had and adds the others in the boxes' order.
    void headerFieldsFollowTheBoxes()
    {
        using numora::worksheet::HeaderField;
        // The design lists the score before the name, against the order of the boxes, so that a
        // designer which simply rebuilt the list from the boxes would be noticed.
        Design design = MixedDesign();
        design.fields = { HeaderField::Score, HeaderField::Name };
        m_designer->setDesign(design);
        const auto box = [this](int field) {
            return control<QCheckBox>(qPrintable(QStringLiteral("headerField%1").arg(field)));
        };
        // Boxes are found by number: 0 is the name and 4 the score, the two fields the design has;
        // the other five must be clear.
        for (int field = 0; field < 7; ++field)
            QCOMPARE(box(field)->isChecked(), field == 0 || field == 4);
        box(5)->click(); // 学号
        box(0)->click(); // 姓名
        box(1)->click(); // 班级
        // The student number was ticked before the class, yet the class comes first, as box 1
        // stands before box 5. The score keeps the lead it had in the design, and the name is gone
        // because its box was cleared.
        QVERIFY(m_designer->design().fields
            == (std::vector {
                HeaderField::Score, HeaderField::Class, HeaderField::StudentNumber }));
        QVERIFY(m_designer->isWindowModified());
        // With the last three boxes cleared the list must become empty, not fall back to some
        // default.
        box(4)->click();
        box(5)->click();
        box(1)->click();
        QVERIFY(m_designer->design().fields.empty());
    }

    void everyFieldReachesThePreview_data()
    {
        // Each row names a section of MixedDesign by index, does something to its editor, and
        // gives the same change as a plain edit of the design. The test applies both and compares,
        // so the two halves of a row must agree. The changed design must also be printable, so
        // values have to leave enough problems for the section's count.
        QTest::addColumn<int>("section");
        QTest::addColumn<SectionAction>("act");
        QTest::addColumn<DesignChange>("change");
        // Selecting everything first makes the typed text replace the old text instead of joining
        // it.
        const auto text = [](const QString& name, const QString& typed) {
            return SectionAction([name, typed](SectionEditor* editor) {
                QLineEdit* box = field<QLineEdit>(editor, name);
                box->selectAll();
                Type(box, typed);
            });
        };
        // Picks by the entry's text, so a change in the order of a list does not matter here. An
        // entry that is not there gives -1 from findText, which leaves the box with nothing
        // chosen.
        const auto choice = [](const QString& name, const QString& item) {
            return SectionAction([name, item](SectionEditor* editor) {
                QComboBox* box = field<QComboBox>(editor, name);
                box->setCurrentIndex(box->findText(item));
            });
        };
        const auto number = [](const QString& name, int value) {
            return SectionAction([name, value](SectionEditor* editor) {
                field<QSpinBox>(editor, name)->setValue(value);
            });
        };
        // A real mouse click, so a disabled or covered button fails the row. The same helper ticks
        // boxes and presses the buttons that move or delete a section; it does not touch the
        // editor after the click, as the section may be gone.
        const auto click = [](const QString& name) {
            return SectionAction([name](SectionEditor* editor) {
                QAbstractButton* button = field<QAbstractButton>(editor, name);
                // Near the left, where a check box's own box is.
                QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
            });
        };
        // Mostly the second section of MixedDesign: 二、填空, 2-89 ÷ 2-9 with a remainder.
        QTest::newRow("小标题") << 1 << text("小标题", "二、想一想") << DesignChange([](Design& d) {
            d.sections[1].heading = "二、想一想";
        });
        QTest::newRow("题型") << 1 << choice("题型", "竖式") << DesignChange([](Design& d) {
            d.sections[1].kind = ProblemKind::Vertical;
        });
        // Multiplication is added by the click but expected in front: the design lists operations
        // in their fixed order, not in the order they were ticked.
        QTest::newRow("运算：乘") << 1 << click("运算：乘") << DesignChange([](Design& d) {
            d.sections[1].operations = { Operation::Multiply, Operation::Divide };
        });
        // The third section, 三、竖式, has chains of three.
        QTest::newRow("项数") << 2 << choice("项数", "两个数")
                              << DesignChange([](Design& d) { d.sections[2].terms = 2; });
        QTest::newRow("项数：四个数") << 2 << choice("项数", "四个数")
                                      << DesignChange([](Design& d) { d.sections[2].terms = 4; });
        // BracketRule::Some goes with the entry 都带括号, which asks for brackets in each problem, not
        // in a few of them.
        QTest::newRow("括号") << 2 << choice("括号", "都带括号") << DesignChange([](Design& d) {
            d.sections[2].brackets = BracketRule::Some;
        });
        QTest::newRow("题型：脱式计算")
            << 2 << choice("题型", "脱式计算")
            << DesignChange([](Design& d) { d.sections[2].kind = ProblemKind::Stepwise; });
        QTest::newRow("题数") << 1 << number("题数", 8)
                              << DesignChange([](Design& d) { d.sections[1].count = 8; });
        QTest::newRow("运算数的范围")
            << 1 << text("运算数的范围", "20-60, 2-5") << DesignChange([](Design& d) {
                   d.sections[1].operands = { { 20, 60 }, { 2, 5 } };
               });
        QTest::newRow("倍数") << 1 << number("都是几的倍数", 2)
                              << DesignChange([](Design& d) { d.sections[1].step = 2; });
        QTest::newRow("得数") << 1 << text("得数范围", "2-8") << DesignChange([](Design& d) {
            d.sections[1].result = { 2, 8 };
        });
        QTest::newRow("进位") << 1 << choice("进位", "不进位") << DesignChange([](Design& d) {
            d.sections[1].carry = ColumnRule::None;
        });
        QTest::newRow("退位") << 1 << choice("退位", "要退位") << DesignChange([](Design& d) {
            d.sections[1].borrow = ColumnRule::Some;
        });
        // The section starts out asking for a remainder, so this loosens the rule instead of
        // setting it for the first time.
        QTest::newRow("余数") << 1 << choice("余数", "余数不限") << DesignChange([](Design& d) {
            d.sections[1].remainder = RemainderRule::Any;
        });
        QTest::newRow("避开简单题")
            << 1 << click("避开简单题")
            << DesignChange([](Design& d) { d.sections[1].avoidTrivial = true; });
        // 一、口算 has + and -: a weight of 2 for + is a mix, written for both operations.
        QTest::newRow("比例") << 0 << number("比例：加", 2) << DesignChange([](Design& d) {
            d.sections[0].mix = { { Operation::Add, 2 }, { Operation::Subtract, 1 } };
        });
        // This section's default for the two sides stays untouched, so a change of kind alone must
        // not write anything else into the design.
        QTest::newRow("比大小") << 0 << choice("题型", "比大小") << DesignChange([](Design& d) {
            d.sections[0].kind = ProblemKind::Compare;
        });
        // Two steps in this order: the box for the sides is usable once the kind is 比大小. A failing
        // QVERIFY in here leaves just the lambda, but the failure is still recorded for the test.
        QTest::newRow("比大小的两边") << 0 << SectionAction([](SectionEditor* editor) {
            QComboBox* kind = field<QComboBox>(editor, QStringLiteral("题型"));
            kind->setCurrentIndex(kind->findText(QStringLiteral("比大小")));
            QComboBox* sides = field<QComboBox>(editor, QStringLiteral("比大小的两边"));
            QVERIFY(sides->isEnabled());
            sides->setCurrentIndex(sides->findText(QStringLiteral("两边都是算式")));
        }) << DesignChange([](Design& d) {
            d.sections[0].kind = ProblemKind::Compare;
            d.sections[0].sides = CompareSides::ProblemProblem;
        });
        // One box holds the whole list; the comma separates the problems, and each goes into the
        // design as it was typed, without the space after the comma.
        QTest::newRow("列出的题") << 1 << text("列出的题", "7+8=, 10÷13=")
                                  << DesignChange([](Design& d) {
                                         d.sections[1].listed = { "7+8=", "10÷13=" };
                                     });
        // The first section, 一、口算 of 10-99: its range reads as decimals.
        QTest::newRow("小数位数") << 0 << choice("小数位数", "一位小数")
                                  << DesignChange([](Design& d) {
                                         // Ranges are stored as whole numbers of the last decimal
                                         // place. The text 10-99 is not typed again; read with one
                                         // place it means 10.0 to 99.0, which is 100 to 990
                                         // tenths.
                                         d.sections[0].decimals = { 1 };
                                         d.sections[0].operands = { { 100, 990 } };
                                     });
        // The places are chosen before the ranges are typed, since the text is read by them. The
        // first operand has two places, so 0.5-9.99 is stored as 50 to 999 hundredths; the second
        // has one, so 0.2-0.9 is stored as 2 to 9 tenths.
        QTest::newRow("小数的范围") << 0 << SectionAction([](SectionEditor* editor) {
            QComboBox* places = field<QComboBox>(editor, QStringLiteral("小数位数"));
            places->setCurrentIndex(places->findText(QStringLiteral("两位小数和一位小数")));
            QLineEdit* box = field<QLineEdit>(editor, QStringLiteral("运算数的范围"));
            box->selectAll();
            Type(box, QStringLiteral("0.5-9.99, 0.2-0.9"));
        }) << DesignChange([](Design& d) {
            d.sections[0].decimals = { 2, 1 };
            d.sections[0].operands = { { 50, 999 }, { 2, 9 } };
        });
        QTest::newRow("商的小数位数")
            << 0 << number("商的小数位数", 1)
            << DesignChange([](Design& d) { d.sections[0].quotientPlaces = 1; });
        // The middle section is used for both moves, as it has a neighbour on either side.
        QTest::newRow("上移") << 1 << click("上移这一节") << DesignChange([](Design& d) {
            std::swap(d.sections[0], d.sections[1]);
        });
        QTest::newRow("下移") << 1 << click("下移这一节") << DesignChange([](Design& d) {
            std::swap(d.sections[1], d.sections[2]);
        });
        QTest::newRow("删除") << 1 << click("删除这一节") << DesignChange([](Design& d) {
            d.sections.erase(d.sections.begin() + 1);
        });
        // 一、口算 takes answers below 1, as a reduced fraction is.
        QTest::newRow("约分") << 0 << choice("题型", "约分") << DesignChange([](Design& d) {
            d.sections[0].kind = ProblemKind::Reduce;
        });
        QTest::newRow("分数") << 1 << click("分数") << DesignChange([](Design& d) {
            d.sections[1].fractions.enabled = true;
        });
        // Here and in the rows below, fractions themselves stay switched off in the expected
        // design: the detail settings are kept in the design even while they have no use.
        QTest::newRow("分母范围") << 1 << text("分母范围", "3-9") << DesignChange([](Design& d) {
            d.sections[1].fractions.denominators = { 3, 9 };
        });
        QTest::newRow("同分母") << 1 << click("同分母") << DesignChange([](Design& d) {
            d.sections[1].fractions.sameDenominator = true;
        });
        QTest::newRow("假分数") << 1 << click("假分数") << DesignChange([](Design& d) {
            d.sections[1].fractions.improper = true;
        });
        QTest::newRow("整数与分数")
            << 1 << click("整数与分数")
            << DesignChange([](Design& d) { d.sections[1].fractions.wholeOperands = true; });
        QTest::newRow("得数写成") << 1 << choice("得数写成", "假分数得数")
                                  << DesignChange([](Design& d) {
                                         d.sections[1].fractions.answer
                                             = numora::worksheet::FractionAnswer::Improper;
                                     });
    }

    // Each field and button of a section changes the design, and the preview follows: the first
    // sheet as the changed design composes it, section by section.
    void everyFieldReachesThePreview()
    {
        QFETCH(int, section);
        QFETCH(SectionAction, act);
        QFETCH(DesignChange, change);
        m_designer->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_designer.get()));
        m_designer->setDesign(MixedDesign());
        // A typed seed fixes the draw, which is what makes the comparison with ComposeWorksheets()
        // below possible.
        Type(control<QLineEdit>("seed"), QStringLiteral("7"));
        // Lets the update for the seed pass first. Otherwise its signal could be taken for the one
        // that follows the section's change.
        QVERIFY(previewFollows());
        act(sectionEditors()[section]);
        QVERIFY(previewFollows());
        Design expected = MixedDesign();
        change(expected);
        QCOMPARE(m_designer->design(), expected);
        QVERIFY2(m_designer->canPrint(), qPrintable(m_designer->problemText()));
        // Composes independently of the window, from the expected design and the typed seed 7. One
        // sheet is enough, as only the first page is compared.
        const auto composed = numora::worksheet::ComposeWorksheets(expected, 1, 7).front();
        const auto& shown = m_designer->preview().pages().front().sections;
        QCOMPARE(shown.size(), expected.sections.size());
        // Headings are compared with the design and problems with the composed sheet, index by
        // index, so a preview with sections in the wrong order fails even if their contents are
        // right.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            QCOMPARE(shown[i].heading, QString::fromStdString(expected.sections[i].heading));
            QCOMPARE(shown[i].problems, composed.sections[i]);
        }
        QVERIFY(m_designer->isWindowModified());
    }

    void addedSectionReachesThePreview()
    {
        m_designer->setDesign(MixedDesign());
        QTest::mouseClick(control<QPushButton>("addSection"), Qt::LeftButton);
        QVERIFY(previewFollows());
        Design expected = MixedDesign();
        // A new section is one with default values, added at the end. MixedDesign has three, so
        // the preview must show four.
        expected.sections.push_back({});
        QCOMPARE(m_designer->design(), expected);
        QCOMPARE(m_designer->preview().pages().front().sections.size(), std::size_t(4));
    }

    void wheelNeedsTheFocus_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("focused");
        // One list and one number box, each with and without the focus: four rows.
        for (const bool focused : { false, true }) {
            const char* state = focused ? "focused" : "unfocused";
            QTest::addRow("进位, %s", state) << "进位" << focused;
            QTest::addRow("题数, %s", state) << "题数" << focused;
        }
    }

    // A list or number box passed over by the wheel is left as it is and the sections scroll;
    // clicked or tabbed to, it takes the wheel.
    void wheelNeedsTheFocus()
    {
        QFETCH(QString, box);
        QFETCH(bool, focused);
        const Design tall = TallDesign();
        m_designer->setDesign(tall);
        m_designer->show();
        QVERIFY(QTest::qWaitForWindowActive(m_designer.get()));
        QScrollBar* scroll = m_designer->findChild<QScrollArea*>()->verticalScrollBar();
        // Without something to scroll the unfocused rows could not succeed, so this guards the
        // setup: the six sections have to be taller than the area that shows them.
        QVERIFY(scroll->maximum() > 0);
        QWidget* target = nullptr;
        for (auto* control : sectionEditors()[1]->findChildren<QWidget*>()) {
            if (control->accessibleName() == box)
                target = control;
        }
        QVERIFY(target);
        if (focused)
            target->setFocus();
        // The designer scrolls a refused section into view by itself, which would blur the scroll
        // position measured here, so the design has to be a valid one.
        QVERIFY2(m_designer->canPrint(), qPrintable(m_designer->problemText()));
        // Both starting values are read after the focus is set, so that nothing the focus itself
        // causes counts as an effect of the wheel.
        const Design before = m_designer->design();
        const int scrolled = scroll->value();
        TurnWheel(target, -120);
        // The two checks are opposites: one notch either changes the value or moves the sections,
        // never both and never neither.
        QCOMPARE(m_designer->design() != before, focused);
        QCOMPARE(scroll->value() > scrolled, !focused);
    }

    void escapeClosesAnOpenListOnly_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("预设") << "预设";
        QTest::newRow("余数") << "余数";
    }

    // Esc in an open list closes the list; the window, its design and the list's choice stay.
    void escapeClosesAnOpenListOnly()
    {
        QFETCH(QString, list);
        m_designer->setDesign(MixedDesign());
        m_designer->show();
        QVERIFY(QTest::qWaitForWindowActive(m_designer.get()));
        QComboBox* box = nullptr;
        // Searches the whole window, since 预设 lies outside the sections. The loop runs to the end,
        // so for 余数, which each section has, the last one found is used.
        for (auto* candidate : m_designer->findChildren<QComboBox*>()) {
            if (candidate->accessibleName() == list)
                box = candidate;
        }
        QVERIFY(box);
        box->setFocus();
        const int chosen = box->currentIndex();
        box->showPopup();
        // The list opens and closes through the event loop, so both states are waited for instead
        // of read at once.
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        // As the window system delivers it: to the list's window, which has the keyboard.
        QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        QVERIFY(m_designer->isVisible());
        QCOMPARE(box->currentIndex(), chosen);
        QCOMPARE(m_designer->design(), MixedDesign());
        // The next Esc closes the window.
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!m_designer->isVisible());
    }

    void editsAskBeforeTheyAreLost_data()
    {
        QTest::addColumn<QString>("replacedBy");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<DesignFileDialogs::UnsavedAnswer>("answer");
        QTest::addColumn<bool>("savePathChosen");
        QTest::addColumn<bool>("goesOn");
        using Answer = DesignFileDialogs::UnsavedAnswer;
        // Three ways to lose a design times five cases makes fifteen rows. The text is more than a
        // label: the test compares it to pick its branch, and anything but the first two strings
        // takes the 错题重练 branch.
        for (const char* replacedBy : { "closing the main window", "a preset", "错题重练" }) {
            // Answers Cancel although no question is expected. If one were asked, Cancel would
            // stop the replacement, and going on would fail.
            QTest::addRow("%s, unedited", replacedBy)
                << replacedBy << false << Answer::Cancel << true << true;
            QTest::addRow("%s, 保存", replacedBy)
                << replacedBy << true << Answer::Save << true << true;
            // Saving was wanted but no file was chosen, so nothing has been saved and the design
            // has to stay, just as with 取消.
            QTest::addRow("%s, 保存 then the file dialog cancelled", replacedBy)
                << replacedBy << true << Answer::Save << false << false;
            QTest::addRow("%s, 不保存", replacedBy)
                << replacedBy << true << Answer::Discard << true << true;
            QTest::addRow("%s, 取消", replacedBy)
                << replacedBy << true << Answer::Cancel << true << false;
        }
    }

    // An edited design is asked about before anything replaces it or the program ends: 保存
    // saves it and goes on, 不保存 goes on, 取消 keeps everything; an unedited one is not asked.
    void editsAskBeforeTheyAreLost()
    {
        QFETCH(QString, replacedBy);
        QFETCH(bool, edited);
        QFETCH(DesignFileDialogs::UnsavedAnswer, answer);
        QFETCH(bool, savePathChosen);
        QFETCH(bool, goesOn);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("改过的.json"));
        // An empty path plays the cancelled file dialog.
        m_fileDialogs->path = savePathChosen ? path : QString();
        m_fileDialogs->answer = answer;
        ScriptedRandom random;
        TForm1 mainWindow(random, *m_dialogs, ".");
        // As the program wires them.
        mainWindow.setCloseGuard([this] { return m_designer->maybeSave(); });
        mainWindow.show();
        m_designer->setDesign(MixedDesign());
        m_designer->show();
        QVERIFY(!m_designer->isWindowModified());
        // Follows the edits made below, so it is the design that must survive a refusal and the
        // one that must be in the file after 保存.
        Design kept = MixedDesign();
        if (edited) {
            QTest::mouseClick(
                field<QAbstractButton>(sectionEditors()[0], QStringLiteral("删除这一节")),
                Qt::LeftButton);
            kept.sections.erase(kept.sections.begin());
            QVERIFY(m_designer->isWindowModified());
            // Qt shows its sign for unsaved changes where the title has this placeholder; without
            // it the modified state would not be seen in the title.
            QVERIFY(m_designer->windowTitle().contains(QStringLiteral("[*]")));
        }

        Design replacement = kept;
        bool wentOn = false;
        if (replacedBy == QStringLiteral("closing the main window")) {
            // close() gives false when the window refuses. The guard runs maybeSave(), so its
            // answer decides both the result and whether the window is still visible.
            wentOn = mainWindow.close();
            QCOMPARE(mainWindow.isVisible(), !goesOn);
        } else if (replacedBy == QStringLiteral("a preset")) {
            QComboBox* presets = control<QComboBox>("presets");
            // Entry 2 is the first preset: 0 is the own design and 1 a term line.
            const QString name = presets->itemText(2);
            replacement = PresetDesign(name);
            presets->setFocus();
            // Setting the index only browses; the Enter that follows makes the choice and with it
            // the question.
            presets->setCurrentIndex(2);
            QTest::keyClick(presets, Qt::Key_Return);
            // Choosing a preset reports nothing back, so whether it went on is read from the
            // design. After a refusal the list must show the own design again, not the entry that
            // was browsed to.
            wentOn = m_designer->design() == replacement;
            QCOMPARE(presets->currentText(), goesOn ? name : QStringLiteral("（自己的设计）"));
        } else {
            Section listed;
            listed.listed = { "7+8=", "52-17=" };
            replacement = { "错题重练", 0, { listed } };
            // Returns whether the new list replaced the old design. The window is modified either
            // way: a list that came in is unsaved, and a design that was kept still has its edits.
            wentOn = m_designer->openNewDesign(replacement);
            // Made from the pupil's sheet, it is work not saved yet.
            QCOMPARE(m_designer->isWindowModified(), true);
        }
        QCOMPARE(wentOn, goesOn);
        // Exactly one question for an edited design: saving and then replacing must not ask a
        // second time.
        QCOMPARE(m_fileDialogs->questions, edited ? 1 : 0);
        if (replacedBy != QStringLiteral("closing the main window"))
            QCOMPARE(m_designer->design(), goesOn ? replacement : kept);
        else
            QCOMPARE(m_designer->design(), kept);
        // A file is expected in one case: an edited design, 保存 chosen and a path given. Its
        // contents are then the edited design, not the one that replaced it.
        const bool saved
            = edited && answer == DesignFileDialogs::UnsavedAnswer::Save && savePathChosen;
        QCOMPARE(QFile::exists(path), saved);
        if (saved)
            QCOMPARE(DesignFromFile(path), kept);
    }

    // A 错题重练 list not saved is asked about when the program ends.
    void mistakesListAskedAboutAtTheEnd()
    {
        Section listed;
        listed.listed = { "7+8=" };
        // The designer has no edits yet, so this asks nothing, and the single question counted
        // below comes from maybeSave().
        QVERIFY(m_designer->openNewDesign({ "错题重练", 0, { listed } }));
        m_fileDialogs->answer = DesignFileDialogs::UnsavedAnswer::Cancel;
        QVERIFY(!m_designer->maybeSave());
        QCOMPARE(m_fileDialogs->questions, 1);
        QCOMPARE(m_designer->design().sections.front().listed, listed.listed);
    }

    // The refused section is marked and scrolled into view; mended, its mark goes.
    void refusedSectionShown()
    {
        Design design = TallDesign();
        // One more than the 100 problems a sheet may list, put into the sixth section, which lies
        // out of view when the window opens.
        design.sections.back().listed.assign(101, "12+5=");
        m_designer->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_designer.get()));
        m_designer->setDesign(design);
        QVERIFY(!m_designer->canPrint());
        const auto editors = sectionEditors();
        SectionEditor* last = editors.back();
        for (SectionEditor* editor : editors)
            QCOMPARE(editor->isRefused(), editor == last);
        // An editor scrolled out of sight has an empty visible region. The check is repeated for a
        // while, as scrolling may need the event loop.
        QTRY_VERIFY(!last->visibleRegion().isEmpty());

        QLineEdit* listedBox = field<QLineEdit>(last, QStringLiteral("列出的题"));
        listedBox->selectAll();
        Type(listedBox, QStringLiteral("12+5="));
        QVERIFY(previewFollows());
        // A single listed problem is within the limit, so the refusal and the mark must both go
        // with the same update.
        QVERIFY(m_designer->canPrint());
        QVERIFY(!last->isRefused());
    }

    void limitsOfTheDesignFile_data()
    {
        QTest::addColumn<QString>("operands");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        using namespace numora::worksheet::limits;
        // The limits come from the program's constants, while the refusals below spell them out as
        // 9999, 99999999 and 1000. Changing a limit therefore means changing these texts too.
        const QString largestOperand = QString::number(LargestOperand);
        const QString largestResult = QString::number(LargestResult);
        // The largest allowed values themselves must be accepted. Each later row goes one past a
        // single limit and stays within the others, so the refusal can only be about that one.
        QTest::newRow("all at their limits")
            << "1-" + largestOperand << "0-" + largestResult << LargestSheets << QString();
        QTest::newRow("operand past its limit")
            << "1-" + QString::number(LargestOperand + 1) << "0-" + largestResult << 1
            << "运算数：范围“1-10000”太大，最大只能到 9999";
        QTest::newRow("result past its limit")
            << "1-9"
            << "0-" + QString::number(LargestResult + 1) << 1
            << "得数：范围“0-100000000”太大，最大只能到 99999999";
        QTest::newRow("份数 past its limit")
            << "1-9"
            << "0-99" << LargestSheets + 1 << "份数最多 1000 份，1001 份太多了";
    }

    // The window accepts what the design file's reader accepts, and refuses the rest with a word,
    // cutting nothing typed.
    void limitsOfTheDesignFile()
    {
        QFETCH(QString, operands);
        QFETCH(QString, result);
        QFETCH(int, sheets);
        QFETCH(QString, refusal);
        Section section;
        // Multiplication reaches far enough for the largest operands: 9999 × 9999 is 99980001,
        // still under the largest result of 99999999.
        section.operations = { Operation::Multiply };
        m_designer->setDesign({ "乘法", 1, { section } });
        SectionEditor* editor = sectionEditors().front();
        for (const auto& [name, text] :
            { std::pair { "运算数的范围", operands }, { "得数范围", result } }) {
            QLineEdit* box = field<QLineEdit>(editor, QString::fromUtf8(name));
            box->selectAll();
            Type(box, text);
        }
        QSpinBox* sheetsBox = control<QSpinBox>("sheets");
        sheetsBox->selectAll();
        Type(sheetsBox, QString::number(sheets));
        QVERIFY(previewFollows());
        // Holds for 1001 as well: the box has to take a number past the limit and leave the
        // refusal to the message, instead of cutting the digits while they are typed.
        QCOMPARE(sheetsBox->value(), sheets);
        QVERIFY2(
            m_designer->canPrint() == refusal.isEmpty(), qPrintable(m_designer->problemText()));
        QVERIFY2(
            m_designer->problemText().contains(refusal), qPrintable(m_designer->problemText()));
        // An accepted result range must arrive uncut. A refused range marks its section; too many
        // sheets concerns the whole design and leaves the section unmarked.
        if (refusal.isEmpty())
            QCOMPARE(m_designer->design().sections.front().result.max,
                numora::worksheet::limits::LargestResult);
        else
            QCOMPARE(editor->isRefused(), !refusal.startsWith(QStringLiteral("份数")));
    }

    // At the window's size on a small laptop every field of a section shows in full: the list
    // of sections has no horizontal scroll bar, so a wider section would lose its right edge.
    void sectionsShowInFull_data() { presetFillsSections_data(); }

    void sectionsShowInFull()
    {
        QFETCH(QString, preset);
        m_designer->choosePreset(preset);
        m_designer->resize(1280, 680);
        m_designer->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_designer.get()));
        // The width left inside the scroll area, after its frame and vertical bar, is what a
        // section really gets at this window size.
        const int room = m_designer->findChild<QScrollArea*>()->viewport()->width();
        for (SectionEditor* editor : sectionEditors()) {
            QVERIFY2(editor->minimumSizeHint().width() <= room,
                qPrintable(QStringLiteral("%1: %2 > %3")
                               .arg(editor->accessibleName())
                               .arg(editor->minimumSizeHint().width())
                               .arg(room)));
        }
    }

    void opensBesideTheMainWindow_data()
    {
        QTest::addColumn<QRect>("free");
        QTest::addColumn<QRect>("mainWindow");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QPoint>("expected");
        // A 1366x768 screen less a task bar of 40 pixels; the designer's 1280x680 in a frame.
        const QRect laptop(0, 0, 1366, 728);
        const QSize designer(1290, 710);
        // The main window ends at 271 + 834 = 1105, leaving 271 pixels to its left and 261 to its
        // right. Neither holds 1290, so the designer goes flush left. Its top would be 29, but 728
        // - 710 = 18 is the lowest that keeps its bottom on the screen.
        QTest::newRow("no room either side: flush with the side of more room")
            << laptop << QRect(271, 29, 834, 702) << designer << QPoint(0, 18);
        // No room on the left and 532 on the right, still too little, so it goes flush right: 1366
        // - 1290 = 76. It covers part of the main window in this case.
        QTest::newRow("main window at the left edge")
            << laptop << QRect(0, 0, 834, 702) << designer << QPoint(76, 0);
        // Placed at the main window's right edge, 100 + 834 = 934, and level with its top. From
        // there to 2560 are 1626 pixels, enough for 1290.
        QTest::newRow("room to the right")
            << QRect(0, 0, 2560, 1400) << QRect(100, 50, 834, 702) << designer << QPoint(934, 50);
        // Only 126 pixels remain on the right, so it ends where the main window begins: 1600 -
        // 1290 = 310.
        QTest::newRow("room to the left only")
            << QRect(0, 0, 2560, 1400) << QRect(1600, 50, 834, 702) << designer << QPoint(310, 50);
        // The free area starts at 1920, not 0, so a calculation that forgets the screen's own
        // offset fails here. The right place is 2000 + 834 = 2834.
        QTest::newRow("second screen") << QRect(1920, 0, 2560, 1400) << QRect(2000, 50, 834, 702)
                                       << designer << QPoint(2834, 50);
    }

    void opensBesideTheMainWindow()
    {
        QFETCH(QRect, free);
        QFETCH(QRect, mainWindow);
        QFETCH(QSize, outer);
        QFETCH(QPoint, expected);
        const QPoint topLeft = TopLeftBeside(free, mainWindow, outer);
        QCOMPARE(topLeft, expected);
        // Whatever the position, the whole frame has to lie within the free area.
        QVERIFY(free.contains(QRect(topLeft, outer)));
    }

    void changeReachesPreview()
    {
        m_designer->setDesign(MixedDesign());
        m_designer->choosePreset(QStringLiteral("20以内进位加法"));
        SectionEditor* first = sectionEditors().front();
        // One changed number is enough to make the preset the teacher's own design. Problems and
        // answers pages must both follow, with 7 problems each.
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

        // Without answers the second page disappears and the problems page stays.
        control<QCheckBox>("answers")->setChecked(false);
        QVERIFY(previewFollows());
        QCOMPARE(m_designer->preview().pages().size(), std::size_t(1));
    }

    // Rapid changes are composed once they settle, not one by one.
    void rapidChangesComposeOnce()
    {
        // One spy over the whole series, made before the first change, so an update sent in the
        // middle of the loop would be counted too.
        QSignalSpy updated(m_designer.get(), &WorksheetDesigner::previewUpdated);
        QSpinBox* count = field<QSpinBox>(sectionEditors().front(), QStringLiteral("题数"));
        for (int value = 5; value <= 15; ++value)
            count->setValue(value);
        QVERIFY(updated.wait(5000));
        // Eleven values were set and one update came, with the last value, 15, in the preview.
        QCOMPARE(updated.size(), 1);
        QCOMPARE(
            m_designer->preview().pages()[0].sections.front().problems.size(), std::size_t(15));
    }

    void impossibleDesignDisablesPrinting_data()
    {
        QTest::addColumn<QString>("operands");
        QTest::addColumn<int>("carry");
        // The first row's count of 5 can be checked by hand. Its section divides with a remainder
        // and a quotient of 1 to 9, and operands of 1 to 5 allow 3÷2, 4÷3, 5÷2, 5÷3 and 5÷4. The
        // section asks for 6.
        QTest::addColumn<QString>("message");
        // Operands 1 to 5 never carry.
        QTest::newRow("too few problems allowed")
            << "1-5" << int(ColumnRule::Some)
            << "第 2 节（二、填空）只有 5 道不同的题，少于每张要的 6 道。";
        // Only the section's number is checked here, not the wording about the unfinished range.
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
        // A copy, so it can still be compared after the designer has tried to compose the
        // impossible design.
        const auto lastGoodPreview = m_designer->preview().pages();
        SectionEditor* second = sectionEditors()[1];
        // The rule's number is used as the index in the list, so the entries must stand in the
        // order of ColumnRule.
        field<QComboBox>(second, QStringLiteral("进位"))->setCurrentIndex(carry);
        QLineEdit* operandsBox = field<QLineEdit>(second, QStringLiteral("运算数的范围"));
        operandsBox->selectAll();
        Type(operandsBox, operands);
        QVERIFY(previewFollows());

        QVERIFY(!m_designer->canPrint());
        QVERIFY2(
            m_designer->problemText().contains(message), qPrintable(m_designer->problemText()));
        // The window is not shown in this test, so isVisible() would be false in any case.
        // isVisibleTo() asks whether the label would show together with the window.
        QVERIFY(control<QLabel>("problem")->isVisibleTo(m_designer.get()));
        QVERIFY(!control<QPushButton>("print")->isEnabled());
        QVERIFY(!control<QPushButton>("exportPdf")->isEnabled());
        // Called directly, past the disabled button: print() itself has to refuse as well.
        m_designer->print();
        QVERIFY(m_printDialogs->printed.empty());
        // Nothing typed is lost, and the last preview stays.
        QCOMPARE(operandsBox->text(), operands);
        QCOMPARE(field<QComboBox>(second, QStringLiteral("进位"))->currentIndex(), carry);
        QCOMPARE(
            m_designer->preview().pages()[0].sections.size(), lastGoodPreview[0].sections.size());

        // Brings back the ranges of MixedDesign and drops the carry rule, after which printing,
        // the buttons and the hidden message must all recover without the design being loaded
        // again.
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
        // Equal problems in another order count once, so 1 to 3 give 1+1, 1+2, 1+3, 2+2, 2+3 and
        // 3+3. If the first section takes 2 of these six, 4 are left for the 5 wanted here.
        Section& sums = shared.sections[1];
        sums.kind = ProblemKind::Result;
        sums.operations = { Operation::Add };
        sums.operands = { { 1, 3 } };
        sums.result = { 0, 100 };
        sums.count = 5;
        shared.sections[0] = sums;
        // Without a heading the message has to name the section by its number alone. This comes
        // after the copy, so the second section keeps its heading and its count.
        shared.sections[0].heading.clear();
        shared.sections[0].count = 2;
        QTest::newRow("taken by an earlier section")
            << shared
            << "^第 2 节（二、填空）只有 6 道不同的题，每张要 5 道，"
               "而前面的第 1 节还可能先用去其中 2 道。$";
        Design crowded = MixedDesign();
        // The number that would fit is matched as any digits, so the row does not depend on the
        // exact size of the type on the page.
        crowded.sections[0].count = 100;
        QTest::newRow("too many to fit")
            << crowded << "^第 1 节（一、口算）：一页 A4 纸最多放得下 \\d+ 道，这一节要 100 道。$";
        Design wide = MixedDesign();
        wide.columns = 6;
        // The braces copy the section before the vector is replaced, so assigning from its own
        // element is sound here.
        wide.sections = { wide.sections[0] };
        wide.sections[0].terms = 3;
        wide.sections[0].operands = { { 100, 900 } };
        // Three terms of up to 900 add up to 2700; the old limit of 100 would have refused the
        // design for its results before its width mattered.
        wide.sections[0].result = { 0, 3000 };
        QTest::newRow("too wide for its columns")
            << wide << "^第 1 节（一、口算）的题太宽，一页放不下 6 栏，请少分几栏。$";
        // With brackets free to occur or not, half of the 60 problems must do without: 30. Chains
        // a-b-c of 1 to 5 that stay at 0 or above number 1 for a=2, 3 for a=3, 6 for a=4 and 10
        // for a=5, which makes 20. The loosened borrow and trivial rules keep that count whole.
        Design halves = MixedDesign();
        halves.sections[0].terms = 3;
        halves.sections[0].brackets = BracketRule::Any;
        halves.sections[0].operations = { Operation::Subtract };
        halves.sections[0].operands = { { 1, 5 } };
        halves.sections[0].result = { 0, 9 };
        halves.sections[0].borrow = ColumnRule::Any;
        halves.sections[0].avoidTrivial = false;
        halves.sections[0].count = 60;
        QTest::newRow("too few without brackets for their half")
            << halves
            << "^第 1 节（一、口算）的不带括号的“- -”题只有 20 道不同的，少于按比例该出的 30 道。$";
        Design listing = MixedDesign();
        listing.sections[2].listed.assign(101, "12+5=");
        QTest::newRow("lists more than a sheet holds")
            << listing << "^第 3 节（三、竖式）列出了 101 道题，一张最多只放得下 100 道。$";
        // The numbers 1 to 3 give three pairs with the left one smaller, fewer than a third of 12.
        Design comparing = MixedDesign();
        comparing.sections = { comparing.sections[0] };
        comparing.sections[0].kind = ProblemKind::Compare;
        comparing.sections[0].sides = CompareSides::NumberNumber;
        comparing.sections[0].operands = { { 1, 3 } };
        QTest::newRow("too few comparisons of one outcome")
            << comparing
            << "^第 1 节（一、口算）的答案是“<”的比大小题只有 3 道不同的，少于按比例该出的 4 道。$";
        // The third section has three terms, and decimals are allowed with two numbers only. This
        // pattern and the next are tied to the end of the message alone and leave its beginning
        // open.
        Design decimalChain = MixedDesign();
        decimalChain.sections[2].decimals = { 1 };
        QTest::newRow("decimals in a chain") << decimalChain << "小数：小数题只能是“两个数”$";
        Design problemsOfDecimals = comparing;
        problemsOfDecimals.sections[0].sides = CompareSides::ProblemProblem;
        problemsOfDecimals.sections[0].decimals = { 1 };
        QTest::newRow("two problems of decimals compared")
            << problemsOfDecimals
            << "比大小的两边：小数或分数比大小，两边要选“算式和数”或“两个数”$";
    }

    void refusalWordedForTheTeacher()
    {
        QFETCH(Design, design);
        QFETCH(QString, message);
        m_designer->setDesign(design);
        // Read straight after setDesign(), with no wait: a design set as a whole is judged at
        // once, unlike changes made in the controls.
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
        // A mix and a comparison's sides are kept too.
        Section compare;
        compare.kind = ProblemKind::Compare;
        compare.sides = CompareSides::NumberNumber;
        compare.operands = { { 10, 99 } };
        compare.count = 6;
        design.sections.push_back(compare);
        design.sections[0].mix = { { Operation::Add, 3 }, { Operation::Subtract, 1 } };
        m_designer->setDesign(design);
        QVERIFY(m_designer->canPrint());
        m_designer->saveDesignFile();
        QVERIFY(QFile::exists(m_fileDialogs->path));
        // The file is one the command line reads.
        QCOMPARE(DesignFromFile(m_fileDialogs->path), design);

        // Puts another design in the window, so that opening the file has something to replace.
        m_designer->choosePreset(QStringLiteral("表内乘法"));
        m_designer->openDesignFile();
        QCOMPARE(m_designer->design(), design);
        QCOMPARE(sectionEditors().size(), qsizetype(5));
        // Page 1 holds the answers and section 3 is the listed one. The listed quotient comes back
        // from the file with its decimal answer, not as a quotient with remainder.
        const auto& answers = m_designer->preview().pages()[1].sections[3].problems;
        QCOMPARE(AnswerText(answers[1]), std::string("10÷13=0.769230769230769"));
    }

    // A quotient listed from the sheet keeps the answer the sheet grades, decimal comma included.
    void listedQuotientWithTheSheetsSeparator()
    {
        // A designer of its own, since the separator is given when it is built. It uses the
        // recorders of the test and is destroyed at the end of the function, before them.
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
        // A whole quotient has no separator to show. Both problems were listed with a slash and
        // are printed with ÷.
        QCOMPARE(QString::fromStdString(AnswerText(answers[1])), QStringLiteral("12÷4=3"));
    }

    void openingABrokenFileKeepsTheDesign()
    {
        QTemporaryDir folder;
        m_fileDialogs->path = folder.filePath(QStringLiteral("broken.json"));
        QFile file(m_fileDialogs->path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Valid JSON with a word that is no carry rule, so the refusal comes from reading the
        // design and has to name the field.
        file.write(R"({"sections": [{"carry": "sometimes"}]})");
        // Closing writes the buffered text out; the designer would otherwise read an empty file.
        file.close();
        m_designer->setDesign(MixedDesign());
        m_designer->openDesignFile();
        QCOMPARE(m_dialogs->errors.size(), 1);
        QVERIFY2(m_dialogs->errors.front().contains(QStringLiteral("carry")),
            qPrintable(m_dialogs->errors.front()));
        // The error was expected. Left in the list, it would make cleanup() fail the test.
        m_dialogs->errors.clear();
        QCOMPARE(m_designer->design(), MixedDesign());
    }

    void printsEverySheetAsPreviewed_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<int>("pages");
        // Three sheets, each with an answers page, make six pages; without answers, three.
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
        // Called without waiting for the preview, so the number of sheets and the answers box must
        // be taken from the controls as they are now. No seed is typed, and the print still has to
        // use the draw the preview shows.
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
        // Returns a copy of the problems, so what was read earlier can be compared after the
        // preview has changed.
        const auto problems
            = [this] { return m_designer->preview().pages()[0].sections[0].problems; };
        const auto first = problems();
        m_designer->drawAgain();
        QVERIFY(problems() != first);

        QLineEdit* seed = control<QLineEdit>("seed");
        Type(seed, QStringLiteral("42"));
        QVERIFY(previewFollows());
        // With a typed seed another draw would give the same problems, so the button is off.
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
        // A PDF file begins with these five characters; this shows that a document was written,
        // not what it looks like.
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    // Every character the window shows comes from the fonts the program carries.
    void textsDrawnWithCarriedFonts()
    {
        m_designer->setDesign(MixedDesign());
        QString shown;
        // Gathers texts by kind of widget. For line edits the placeholder counts as well, and for
        // lists each entry, not just the current one, as they show once the list opens.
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
        // Guards the check below, which would also succeed if no text had been gathered.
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
        // Enter in a text box must not set off a button of the window, printing above all.
        QTest::keyClick(title, Qt::Key_Return);
        QVERIFY(m_printDialogs->printed.empty());
        // Tab goes through every control in reading order, each with a name a screen reader says.
        QList<QWidget*> reached { title };
        // Tab should come round to the title. The limit of 300 ends the loop if it never does, and
        // the comparison after it then fails.
        for (int presses = 0; presses < 300; ++presses) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (now == title)
                break;
            QVERIFY2(!now->accessibleName().isEmpty(), now->metaObject()->className());
            reached.append(now);
        }
        QCOMPARE(QApplication::focusWidget(), title);
        // Gives -1 for a control Tab did not reach. The comparisons below form one rising chain
        // from the title at 0, so each control in it must have been reached as well as stand in
        // order.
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

// Provides main() with a QApplication and runs the private slots as tests. The .moc include after
// it is needed because a class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestWorksheetDesigner)
#include "tst_worksheet_designer.moc"
