// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/plain_buttons_style.h"
#include "app/qt_translations.h"
#include "app/window_font.h"
#include "core/core.h"
#include "sheet/indicator_panel.h"
#include "sheet/tform1.h"
#include "tests/support/carried_fonts.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/scripted_random.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

const QColor Lime(0, 255, 0);
const QColor Red(255, 0, 0);

// Draws that give row i the problem i+i= : two operand draws of i - 1 (minimum 1, maximum 30)
// and a sign draw of 0 ("+") per row.
std::deque<std::int32_t> DoublingDraws()
{
    std::deque<std::int32_t> draws;
    for (int row = 1; row <= 30; ++row)
        draws.insert(draws.end(), { row - 1, row - 1, 0 });
    return draws;
}

// Records the keys an application-wide filter sees, as the game's key hook does.
struct KeyRecorder : QObject
{
    QList<int> keys;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
};

} // namespace

class TestTForm1 : public QObject
{
    Q_OBJECT

private:
    ScriptedRandom* m_random = nullptr;
    RecordingDialogs* m_dialogs = nullptr;
    TForm1* m_form = nullptr;

    QLabel* label(int row) { return m_form->findChild<QLabel*>(QString("Label%1").arg(row)); }
    QLineEdit* box(int row) { return m_form->findChild<QLineEdit*>(QString("Edit%1").arg(row)); }
    QColor panelColor(int row)
    {
        return m_form->findChild<IndicatorPanel*>(QString("Panel%1").arg(row))->color();
    }
    QPushButton* button(const char* name) { return m_form->findChild<QPushButton*>(name); }

private slots:
    // As the program starts: its buttons' style, and Qt's own texts in Chinese.
    void initTestCase()
    {
        QApplication::setStyle(new PlainButtonsStyle);
        QVERIFY(InstallQtTranslations());
    }

    void init()
    {
        m_random = new ScriptedRandom;
        m_random->values = DoublingDraws();
        m_dialogs = new RecordingDialogs;
        m_form = new TForm1(*m_random, *m_dialogs, ".");
    }

    void cleanup()
    {
        delete m_form;
        delete m_dialogs;
        delete m_random;
    }

    // The window's fixed frame and the texts and settings every start begins with.
    void startsWithDefaults()
    {
        QCOMPARE(m_form->objectName(), QString("Form1"));
        QCOMPARE(m_form->windowTitle(), QString("Numora"));
        QCOMPARE(m_form->size(), QSize(824, 671));
        QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
        QVERIFY(!(m_form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(m_form->windowFlags() & Qt::WindowMinimizeButtonHint));
        QCOMPARE(label(30)->font().pixelSize(), 13);
        QCOMPARE(box(30)->font().pixelSize(), 12);
        for (int row = 1; row <= 30; ++row) {
            QCOMPARE(label(row)->text(), QString("题目"));
            QVERIFY(box(row)->text().isEmpty());
            QCOMPARE(panelColor(row), Red);
        }
        const std::pair<numora::Setting, const char*> defaults[]
            = { { numora::Setting::Speed, "300" }, { numora::Setting::Count, "3" },
                  { numora::Setting::Time, "60" }, { numora::Setting::Minimum, "1" },
                  { numora::Setting::Maximum, "30" } };
        for (const auto& [setting, text] : defaults)
            QCOMPARE(m_form->text(setting), std::string(text));
        QVERIFY(m_form->isSelected(numora::Mode::AddSubtract));
        QVERIFY(!m_form->isSelected(numora::Mode::FourOperations));
    }

    // Every control lies inside the window and none covers another, whatever the table says.
    void controlsLieInsideWithoutOverlap()
    {
        const QRect client(QPoint(0, 0), m_form->size());
        const QWidgetList controls = m_form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(controls.size(), 30 * 3 + 14);
        for (qsizetype i = 0; i < controls.size(); ++i) {
            const QRect place = controls[i]->geometry();
            QVERIFY2(client.contains(place), qPrintable(controls[i]->objectName()));
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                QVERIFY2(!place.intersects(controls[j]->geometry()),
                    qPrintable(controls[i]->objectName() + " covers " + controls[j]->objectName()));
            }
        }
    }

    // Rows read like a page: each row's problem, box and panel stand on one line from left to
    // right; rows 1 to 10 run down the first column, 11 to 20 the second, 21 to 30 the third.
    void rowsReadInColumnsOfTen()
    {
        const auto panel = [this](int row) {
            return m_form->findChild<QWidget*>(QString("Panel%1").arg(row))->geometry();
        };
        for (int row = 1; row <= 30; ++row) {
            const QRect problem = label(row)->geometry();
            const QRect answer = box(row)->geometry();
            QVERIFY(problem.right() < answer.left() && answer.right() < panel(row).left());
            QVERIFY(qAbs(problem.center().y() - answer.center().y()) <= 3);
            QCOMPARE(panel(row).top(), answer.top());
            if (row % 10 != 1) {
                QCOMPARE(answer.left(), box(row - 1)->x());
                QVERIFY(answer.top() > box(row - 1)->geometry().bottom());
            } else if (row > 1) {
                QCOMPARE(answer.top(), box(row - 10)->y());
                QVERIFY(problem.left() > panel(row - 1).right());
            }
        }
    }

    // Generating writes every label from the draws, clears every box and leaves the panels.
    void generateFillsEveryRow()
    {
        box(5)->setText("10");
        m_form->findChild<IndicatorPanel*>("Panel5")->setColor(Lime);
        button("Button1")->click();
        QVERIFY(m_dialogs->errors.isEmpty());
        for (int row = 1; row <= 30; ++row) {
            QCOMPARE(label(row)->text(), QString("%1+%1=").arg(row));
            QVERIFY(box(row)->text().isEmpty());
        }
        QCOMPARE(panelColor(5), Lime);
        // One re-seed before the sheet, then one before each of the 90 draws.
        QCOMPARE(m_random->reseeds, 91);
    }

    void generateFailureChangesNothing_data()
    {
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QString>("report");
        QTest::newRow("empty minimum") << ""
                                       << "30"
                                       << "'' is not a valid integer value";
        QTest::newRow("maximum with a full stop") << "1"
                                                  << "30."
                                                  << "'30.' is not a valid integer value";
        QTest::newRow("both bad: maximum named") << "x"
                                                 << "y"
                                                 << "'y' is not a valid integer value";
        QTest::newRow("minimum one above maximum") << "6"
                                                   << "5"
                                                   << "Division by zero";
    }

    // A failed generation keeps the pupil's answers and the problems on the sheet.
    void generateFailureChangesNothing()
    {
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        QFETCH(QString, report);
        button("Button1")->click();
        box(1)->setText("2");
        m_form->findChild<QLineEdit*>("Edit34")->setText(minimum);
        m_form->findChild<QLineEdit*>("Edit35")->setText(maximum);
        button("Button1")->click();
        QCOMPARE(m_dialogs->errors, QStringList { report });
        QCOMPARE(box(1)->text(), QString("2"));
        QCOMPARE(label(1)->text(), QString("1+1="));
        // The range the sheet was drawn from stays the sheet's, not the boxes' since.
        QCOMPARE(m_form->sheetRangeTexts(), (std::pair<std::string, std::string> { "1", "30" }));
    }

    void grading_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("right");
        QTest::newRow("right sum") << "12+5="
                                   << "17" << true;
        QTest::newRow("wrong sum") << "12+5="
                                   << "18" << false;
        QTest::newRow("leading zero") << "3+4="
                                      << "07" << false;
        QTest::newRow("trailing full stop") << "3+4="
                                            << "7." << false;
        QTest::newRow("trailing zero") << "3+4="
                                       << "7.0" << false;
        QTest::newRow("leading blank") << "3+4="
                                       << " 7" << false;
        QTest::newRow("exact quotient") << "10/4="
                                        << "2.5" << true;
        QTest::newRow("quotient with a zero more") << "10/4="
                                                   << "2.50" << false;
        QTest::newRow("fifteen digits") << "2/3="
                                        << "0.666666666666667" << true;
        QTest::newRow("no problem, empty box") << "题目"
                                               << "" << false;
        QTest::newRow("no problem, typed box") << "题目"
                                               << "5" << false;
    }

    // Answers are compared as text; a row without a problem has no expected answer.
    void grading()
    {
        QFETCH(QString, problem);
        QFETCH(QString, answer);
        QFETCH(bool, right);
        for (int row = 1; row <= 30; ++row) {
            label(row)->setText(problem);
            box(row)->setText(answer);
        }
        // The row before holds a problem whose answer the typed text matches, so a row without a
        // problem must not borrow it.
        label(9)->setText("2+3=");
        box(9)->setText("5");
        button("Button2")->click();
        QVERIFY(m_dialogs->errors.isEmpty());
        QCOMPARE(panelColor(10), right ? Lime : Red);
        QCOMPARE(panelColor(9), Lime);
    }

    // A division by zero marks its row red, grading goes on, and one report follows.
    void gradingGoesOnPastAFailedRow()
    {
        for (int row = 1; row <= 30; ++row) {
            label(row)->setText("1+1=");
            box(row)->setText("2");
        }
        button("Button2")->click();
        QCOMPARE(panelColor(4), Lime);
        label(4)->setText("9/0=");
        label(20)->setText("0/0=");
        button("Button2")->click();
        QCOMPARE(panelColor(4), Red);
        QCOMPARE(panelColor(20), Red);
        QCOMPARE(panelColor(5), Lime);
        QCOMPARE(panelColor(30), Lime);
        QCOMPARE(m_dialogs->errors, QStringList { "Floating point division by zero" });
    }

    void keyFilter_data()
    {
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("expected");
        QTestEventList digits;
        digits.addKeyClicks("12.5");
        QTest::newRow("digits and full stop") << digits << "12.5";
        QTestEventList rejected;
        rejected.addKeyClicks("1a -x2");
        rejected.addKeyClick(Qt::Key_Return);
        rejected.addKeyClick(Qt::Key_Enter);
        QTest::newRow("letters, space, minus, Enter") << rejected << "12";
        QTestEventList backspace;
        backspace.addKeyClicks("123");
        backspace.addKeyClick(Qt::Key_Backspace);
        QTest::newRow("backspace deletes") << backspace << "12";
        QTestEventList editing;
        editing.addKeyClicks("123");
        editing.addKeyClick(Qt::Key_Left);
        editing.addKeyClick(Qt::Key_Left);
        editing.addKeyClick(Qt::Key_Delete);
        editing.addKeyClicks("9");
        QTest::newRow("arrows and Delete work") << editing << "193";
        QTestEventList paste;
        paste.addKeyClicks("4");
        paste.addKeyClick(Qt::Key_V, Qt::ControlModifier);
        paste.addKeyClick(Qt::Key_A, Qt::ControlModifier);
        paste.addKeyClicks("5");
        QTest::newRow("clipboard shortcuts do nothing") << paste << "45";
    }

    // Only digits, the full stop and backspace reach a box, in answer and settings boxes alike.
    void keyFilter()
    {
        QFETCH(QTestEventList, keys);
        QFETCH(QString, expected);
        QApplication::clipboard()->setText("777");
        for (const char* name : { "Edit1", "Edit35" }) {
            auto* target = m_form->findChild<QLineEdit*>(name);
            target->clear();
            keys.simulate(target);
            QCOMPARE(target->text(), expected);
        }
    }

    // Ctrl+V as a window system sends it, with the control character as text or with none,
    // pastes nothing.
    void pasteShortcutAsSentIsDropped()
    {
        QApplication::clipboard()->setText("777");
        QLineEdit* target = box(1);
        for (const QString& text : { QString(QChar(0x16)), QString() }) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, text);
            QApplication::sendEvent(target, &press);
        }
        QVERIFY(target->text().isEmpty());
    }

    // The focus starts on the generate button, so Space fills the sheet; Tab then walks the
    // buttons, the answer boxes in row order, the settings and the selected mode, never a panel.
    void focusAndTabOrder()
    {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        QCOMPARE(QApplication::focusWidget(), button("Button1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(label(1)->text(), QString("1+1="));

        QStringList expected { "Button2" };
        for (int row = 1; row <= 30; ++row)
            expected << QString("Edit%1").arg(row);
        expected << "Button4"
                 << "Edit31"
                 << "Edit32"
                 << "Edit33"
                 << "Edit34"
                 << "Edit35"
                 << "RadioButton1"
                 << "Button1";
        QStringList visited;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, expected);

        // Backwards from the first button the selected mode button comes first, and once the
        // other one is selected, it takes its place in the order.
        button("Button1")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("RadioButton1"));
        m_form->findChild<QRadioButton*>("RadioButton2")->click();
        m_form->findChild<QLineEdit*>("Edit35")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("RadioButton2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Button1"));
    }

    // Enter on a focused button clicks it, as Space does; in an answer box it does nothing. An
    // application-wide filter, as the game's key hook is, still sees the key.
    void enterClicksTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    }

    void enterClicksTheFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        KeyRecorder hook;
        qApp->installEventFilter(&hook);

        box(1)->setFocus();
        box(1)->setText("7");
        QTest::keyClick(box(1), Qt::Key(key), modifiers);
        QCOMPARE(box(1)->text(), QString("7"));
        QCOMPARE(label(1)->text(), QString("题目"));
        QVERIFY(hook.keys.contains(key));
        hook.keys.clear();

        button("Button1")->setFocus();
        QTest::keyClick(button("Button1"), Qt::Key(key), modifiers);
        QCOMPARE(label(1)->text(), QString("1+1="));
        QVERIFY(box(1)->text().isEmpty());
        qApp->removeEventFilter(&hook);
        QVERIFY(hook.keys.contains(key));
    }

    // The answer box's right-click menu is in Chinese, drawn with the carried fonts: Qt's own
    // texts are carried and loaded.
    void answerBoxMenuIsChinese()
    {
        std::unique_ptr<QMenu> menu(box(1)->createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator())
                texts << action->text().section(u'(', 0, 0).section(u'\t', 0, 0);
        }
        QCOMPARE(texts, QStringList({ "撤消", "重做", "剪切", "复制", "粘贴", "删除", "全选" }));

        menu->ensurePolished();
        const QString outside = GlyphsOutsideCarriedFonts(texts.join(QString()), menu->font());
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // A box reached with Tab has its whole text selected, so typing replaces it.
    void tabSelectsWholeText()
    {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        box(1)->setText("42");
        button("Button2")->setFocus();
        QTest::keyClick(button("Button2"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box(1));
        QTest::keyClicks(box(1), "7");
        QCOMPARE(box(1)->text(), QString("7"));
    }

    // The mode buttons form one group, and the view reads the mode live.
    void modeIsReadLive()
    {
        m_form->findChild<QRadioButton*>("RadioButton2")->click();
        QVERIFY(m_form->isSelected(numora::Mode::FourOperations));
        QVERIFY(!m_form->isSelected(numora::Mode::AddSubtract));
        m_form->findChild<QLineEdit*>("Edit34")->setText("007");
        QCOMPARE(m_form->text(numora::Setting::Minimum), std::string("007"));
    }

    // A screen reader speaks each row as its problem, the box as that problem's answer and the
    // panel as its grade; the settings boxes by their captions.
    void accessibleNames()
    {
        const auto name = [](QWidget* widget) {
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        };
        auto* panel = m_form->findChild<QWidget*>("Panel2");
        QCOMPARE(name(panel), QString("未阅卷"));
        button("Button1")->click();
        QCOMPARE(name(label(2)), QString("2+2="));
        QCOMPARE(name(box(2)), QString("第2题的答案：2+2="));
        box(2)->setText("4");
        button("Button2")->click();
        QCOMPARE(name(panel), QString("正确"));
        QCOMPARE(name(m_form->findChild<QWidget*>("Panel3")), QString("错误"));
        QCOMPARE(name(m_form->findChild<QWidget*>("Edit32")), QString("题目数量"));
        QCOMPARE(name(m_form->findChild<QWidget*>("Edit35")), QString("出题数值范围：最大值"));
        QCOMPARE(name(button("Button4")), QString("轻松一课"));
    }

    // The game button runs the starter inside the guard: its failure is reported.
    void gameStarterFailureIsReported()
    {
        int starts = 0;
        m_form->setGameStarter([&starts] {
            ++starts;
            throw numora::Error("'' is not a valid integer value");
        });
        button("Button4")->click();
        QCOMPARE(starts, 1);
        QCOMPARE(m_dialogs->errors, QStringList { "'' is not a valid integer value" });
    }
};

QTEST_MAIN(TestTForm1)
#include "tst_tform1.moc"
