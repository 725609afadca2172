// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/error.h"
#include "core/worksheet_engine.h"
#include "designer/mistakes_design.h"
#include "sheet/tform1.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/scripted_random.h"
#include "worksheet/design_pages.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <map>
#include <optional>

namespace {

using numora::worksheet::Operation;
using numora::worksheet::Problem;

// The written columns of a+b, from the units up, as the pupil adds them: whether any carries.
bool AnyColumnCarries(std::int64_t a, std::int64_t b)
{
    const std::string x = std::to_string(a);
    const std::string y = std::to_string(b);
    for (std::size_t place = 1; place <= std::max(x.size(), y.size()); ++place) {
        const int top = place <= x.size() ? x[x.size() - place] - '0' : 0;
        const int bottom = place <= y.size() ? y[y.size() - place] - '0' : 0;
        if (top + bottom > 9)
            return true;
    }
    return false;
}

// The same for a-b: whether any column's top digit is smaller than the one below it.
bool AnyColumnBorrows(std::int64_t a, std::int64_t b)
{
    const std::string x = std::to_string(a);
    const std::string y = std::to_string(b);
    for (std::size_t place = 1; place <= y.size(); ++place) {
        if (x[x.size() - place] < y[y.size() - place])
            return true;
    }
    return false;
}

std::size_t Digits(std::int64_t number)
{
    return std::to_string(number).size();
}

} // namespace

class TestMistakesSheet : public QObject
{
    Q_OBJECT

private slots:
    // A graded sheet: the red rows come first as they stood, then new problems of their kinds.
    void gradedSheetGivesItsMistakesThenTheirKinds()
    {
        ScriptedRandom random;
        RecordingDialogs dialogs;
        TForm1 form(random, dialogs, ".");
        // Row by row: the problem, and whether the pupil's answer is wrong.
        const std::map<int, QString> wrongRows { { 2, "7+8=" }, { 5, "23+14=" }, { 9, "52-17=" },
            { 11, "6*7=" }, { 17, "10/13=" }, { 23, "3-8=" }, { 29, "-4+2=" } };
        for (int row = 1; row <= 30; ++row) {
            const bool wrong = wrongRows.contains(row);
            form.findChild<QLabel*>(QStringLiteral("Label%1").arg(row))
                ->setText(wrong ? wrongRows.at(row) : QStringLiteral("1+1="));
            form.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(row))
                ->setText(wrong ? QStringLiteral("0") : QStringLiteral("2"));
        }
        QVERIFY(form.wrongProblems().empty());
        form.Button2Click();
        std::vector<std::string> expectedWrong;
        for (const auto& [row, problem] : wrongRows)
            expectedWrong.push_back(problem.toStdString());
        QCOMPARE(form.wrongProblems(), expectedWrong);

        const auto design = MistakesDesign(form.wrongProblems());
        const auto sheets = numora::worksheet::ComposeWorksheets(design, 1, 5);
        // The decimal answer's room leaves fewer columns, and the sheet fits its page.
        QVERIFY(design.columns > 0);
        DesignWorksheetPages(design, sheets);
        const auto& sheet = sheets.front();
        const std::vector<Problem>& mistakes = sheet.sections.front();
        QCOMPARE(mistakes.size(), expectedWrong.size());
        const QStringList asPrinted {
            "7+8=", "23+14=", "52-17=", "6×7=", "10÷13=", "3-8=", "-4+2="
        };
        for (std::size_t i = 0; i < mistakes.size(); ++i)
            QCOMPARE(QString::fromStdString(ProblemText(mistakes[i])), asPrinted[qsizetype(i)]);
        // A quotient keeps the answer the sheet grades.
        QCOMPARE(AnswerText(mistakes[4]), std::string("10÷13=0.769230769230769"));

        // Each mistake the printed sheet can hold has its own kind; -4+2 has a negative operand.
        QCOMPARE(sheet.sections.size(), std::size_t(1 + 6));
        std::size_t total = 0;
        for (std::size_t kind = 0; kind < 6; ++kind) {
            const Problem& origin = mistakes[kind];
            const auto& section = sheet.sections[kind + 1];
            QVERIFY(!section.empty());
            total += section.size();
            for (const Problem& problem : section) {
                const QByteArray shown = ProblemText(problem).c_str();
                QCOMPARE(problem.operations, origin.operations);
                QVERIFY2(Digits(problem.operands[0]) == Digits(origin.operands[0]), shown);
                QVERIFY2(Digits(problem.operands[1]) == Digits(origin.operands[1]), shown);
                const auto [a, b] = std::pair { problem.operands[0], problem.operands[1] };
                switch (origin.operations.front()) {
                case Operation::Add:
                    QVERIFY2(AnyColumnCarries(a, b)
                            == AnyColumnCarries(origin.operands[0], origin.operands[1]),
                        shown);
                    break;
                case Operation::Subtract:
                    if (origin.operands[0] >= origin.operands[1])
                        QVERIFY2(AnyColumnBorrows(a, b)
                                == AnyColumnBorrows(origin.operands[0], origin.operands[1]),
                            shown);
                    break;
                case Operation::Divide:
                    QCOMPARE(problem.remainder, 0);
                    break;
                case Operation::Multiply:
                    break;
                }
                // None repeats a mistake.
                QVERIFY2(std::ranges::find(mistakes, problem) == mistakes.end(), shown);
            }
        }
        QCOMPARE(mistakes.size() + total, std::size_t(MistakesSheetProblems));

        // Once an answer changes, the sheet is no longer as graded.
        form.findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("15"));
        QVERIFY(form.wrongProblems().empty());
    }

    // A kind that allows few problems gives what it allows; the others make up the rest.
    void tightKindsPassTheirShareOn()
    {
        // One digit each with a carry allows 25 sums, seven of them the mistakes themselves: the
        // carry kinds hold 18 new ones at most, and the subtraction before them takes the rest.
        const auto design
            = MistakesDesign({ "99-11=", "9+9=", "8+7=", "5+6=", "9+1=", "2+8=", "4+7=", "3+9=" });
        const auto sheet = numora::worksheet::ComposeWorksheets(design, 1, 3).front();
        std::size_t total = 0;
        for (const auto& section : sheet.sections)
            total += section.size();
        QCOMPARE(total, std::size_t(MistakesSheetProblems));
        QCOMPARE(sheet.sections[1].size(), std::size_t(30 - 8 - 18));
    }

    // The right-click menu offers 错题重练 only while the sheet is as graded with rows in red, and
    // chosen, hands over those rows' problems.
    void menuOffersMistakesWhileGraded()
    {
        ScriptedRandom random;
        RecordingDialogs dialogs;
        TForm1 form(random, dialogs, ".");
        std::vector<std::vector<std::string>> opened;
        form.setDesignerOpener([] {});
        form.setMistakesOpener(
            [&opened](std::vector<std::string> wrong) { opened.push_back(std::move(wrong)); });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QPoint corner(2, 2);
        QVERIFY(form.offersPrintMenuAt(corner));
        // Opens the menu, notes whether 错题重练 is enabled and, if `choose`, takes it.
        const auto mistakesEntry = [&form, &corner](bool choose) {
            bool enabled = false;
            bool found = false;
            QTimer::singleShot(0, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                for (QAction* action : menu->actions()) {
                    if (action->text() != QStringLiteral("错题重练…"))
                        continue;
                    found = true;
                    enabled = action->isEnabled();
                    if (choose && enabled) {
                        menu->setActiveAction(action);
                        QTest::keyClick(menu, Qt::Key_Return);
                        return;
                    }
                }
                menu->close();
            });
            QContextMenuEvent event(QContextMenuEvent::Mouse, corner, form.mapToGlobal(corner));
            QApplication::sendEvent(&form, &event);
            return found ? std::optional<bool>(enabled) : std::nullopt;
        };
        QCOMPARE(mistakesEntry(false), std::optional<bool>(false));

        for (int row = 1; row <= 30; ++row) {
            form.findChild<QLabel*>(QStringLiteral("Label%1").arg(row))
                ->setText(QStringLiteral("%1+1=").arg(row));
            form.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(row))
                ->setText(QString::number(row == 4 ? 0 : row + 1));
        }
        form.Button2Click();
        QCOMPARE(mistakesEntry(true), std::optional<bool>(true));
        QCOMPARE(opened.size(), std::size_t(1));
        QCOMPARE(opened.front(), std::vector<std::string> { "4+1=" });

        // All right: nothing to practise again.
        form.findChild<QLineEdit*>(QStringLiteral("Edit4"))->setText(QStringLiteral("5"));
        form.Button2Click();
        QCOMPARE(mistakesEntry(false), std::optional<bool>(false));
        QVERIFY(dialogs.errors.isEmpty());
    }

    void shortcutOpensTheDesigner()
    {
        ScriptedRandom random;
        RecordingDialogs dialogs;
        TForm1 form(random, dialogs, ".");
        int opened = 0;
        form.setDesignerOpener([&opened] { ++opened; });
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // From an answer box too: its key filter drops Ctrl+letters only as typed text.
        auto* box = form.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(opened, 1);
        QVERIFY(box->text().isEmpty());
    }

    void noProblemToPractiseIsRefused()
    {
        const std::vector<std::string> unreadable { "题目", "5/0=" };
        QVERIFY_THROWS_EXCEPTION(numora::Error, MistakesDesign(unreadable));
    }
};

QTEST_MAIN(TestMistakesSheet)
#include "tst_mistakes_sheet.moc"
