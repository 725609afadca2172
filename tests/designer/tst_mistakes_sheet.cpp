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
using numora::worksheet::Range;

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

} // namespace

class TestMistakesSheet : public QObject
{
    Q_OBJECT

private slots:
    // A graded sheet: the red rows once each as they stood, then one section of new problems of
    // their kinds, from the sheet's own range, in whole rows.
    void gradedSheetGivesItsMistakesThenTheirKinds()
    {
        ScriptedRandom random;
        RecordingDialogs dialogs;
        TForm1 form(random, dialogs, ".");
        // Row by row: the problem, and whether the pupil's answer is wrong.
        const std::map<int, QString> wrongRows { { 2, "7+8=" }, { 5, "23+14=" }, { 9, "29-17=" },
            { 11, "6*7=" }, { 13, "6×7=" }, { 17, "10/13=" }, { 23, "3-8=" }, { 29, "-4+2=" } };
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

        const Range sheetRange { 1, 30 };
        const auto design = MistakesDesign(form.wrongProblems(), sheetRange, 11);
        const auto sheets = numora::worksheet::ComposeWorksheets(design, 1, 5);
        // The decimal answer's room leaves fewer columns, and the sheet fits its page.
        QVERIFY(design.columns > 0);
        DesignWorksheetPages(design, sheets);
        const auto& sheet = sheets.front();
        QCOMPARE(sheet.sections.size(), std::size_t(2));
        const std::vector<Problem>& mistakes = sheet.sections.front();
        // 6*7 and 6×7 are one problem, practised once.
        const QStringList asPrinted {
            "7+8=", "23+14=", "29-17=", "6×7=", "10÷13=", "3-8=", "-4+2="
        };
        QCOMPARE(mistakes.size(), std::size_t(asPrinted.size()));
        for (std::size_t i = 0; i < mistakes.size(); ++i)
            QCOMPARE(QString::fromStdString(ProblemText(mistakes[i])), asPrinted[qsizetype(i)]);
        // A quotient keeps the answer the sheet grades.
        QCOMPARE(AnswerText(mistakes[4]), std::string("10÷13=0.769230769230769"));

        const std::vector<Problem>& fresh = sheet.sections[1];
        const auto columns = static_cast<std::size_t>(SectionColumns(design, 1));
        QCOMPARE(fresh.size() % columns, std::size_t(0));
        QVERIFY(mistakes.size() + fresh.size() >= std::size_t(MistakesSheetProblems));
        QVERIFY(mistakes.size() + fresh.size() < MistakesSheetProblems + columns);
        std::map<Operation, int> perOperation;
        for (const Problem& problem : fresh) {
            const QByteArray shown = ProblemText(problem).c_str();
            ++perOperation[problem.operations.front()];
            for (const auto& operand : problem.operands)
                QVERIFY2(operand >= sheetRange.min && operand <= sheetRange.max, shown);
            // Of the kind of some mistake: its operation, and its carry or borrow.
            const auto sameKind = [&problem](const Problem& origin) {
                if (origin.operations != problem.operations)
                    return false;
                const auto [a, b]
                    = std::pair { problem.operands[0].whole(), problem.operands[1].whole() };
                const auto [x, y]
                    = std::pair { origin.operands[0].whole(), origin.operands[1].whole() };
                switch (origin.operations.front()) {
                case Operation::Add:
                    return AnyColumnCarries(a, b) == AnyColumnCarries(x, y);
                case Operation::Subtract:
                    return x < y || AnyColumnBorrows(a, b) == AnyColumnBorrows(x, y);
                case Operation::Divide:
                    return problem.remainder == 0 && problem.operands[1] != 1;
                case Operation::Multiply:
                    return problem.operands[0] > 1 && problem.operands[1] > 1;
                }
                return false;
            };
            QVERIFY2(std::ranges::any_of(mistakes, sameKind), shown);
            // None repeats a mistake or another new problem.
            QVERIFY2(std::ranges::find(mistakes, problem) == mistakes.end(), shown);
            QVERIFY2(std::ranges::count(fresh, problem) == 1, shown);
        }
        // Each kind has its share: two additions of different carry, two subtractions, one
        // product and one quotient; -4+2 has a negative operand and no new problems.
        QCOMPARE(perOperation.size(), std::size_t(4));
        QVERIFY(perOperation[Operation::Add] > perOperation[Operation::Multiply]);

        // Once an answer changes, the sheet is no longer as graded.
        form.findChild<QLineEdit*>(QStringLiteral("Edit2"))->setText(QStringLiteral("15"));
        QVERIFY(form.wrongProblems().empty());
    }

    void carryAndBorrowJudgedOnEveryColumn_data()
    {
        QTest::addColumn<QString>("mistake");
        QTest::newRow("borrow in the tens only") << "315-62=";
        QTest::newRow("no borrow") << "386-152=";
        QTest::newRow("carry in the tens only") << "250+160=";
        QTest::newRow("no carry") << "231+405=";
    }

    // The new problems carry or borrow as the mistake does, in whichever column it does.
    void carryAndBorrowJudgedOnEveryColumn()
    {
        QFETCH(QString, mistake);
        const Problem origin = numora::worksheet::ListedProblem(mistake.toStdString());
        const auto judged = [](const Problem& problem) {
            const auto [a, b]
                = std::pair { problem.operands[0].whole(), problem.operands[1].whole() };
            return problem.operations.front() == Operation::Add ? AnyColumnCarries(a, b)
                                                                : AnyColumnBorrows(a, b);
        };
        const auto design = MistakesDesign({ mistake.toStdString() }, Range { 100, 499 }, 3);
        const auto sheet = numora::worksheet::ComposeWorksheets(design, 1, 1).front();
        QCOMPARE(sheet.sections.size(), std::size_t(2));
        QVERIFY(!sheet.sections[1].empty());
        for (const Problem& problem : sheet.sections[1]) {
            QCOMPARE(problem.operations, origin.operations);
            QVERIFY2(judged(problem) == judged(origin), ProblemText(problem).c_str());
        }
    }

    // A kind that allows few problems gives what it allows; the others make up the rest.
    void tightKindsPassTheirShareOn()
    {
        // Sums of 1 to 9 that carry are few; the subtraction takes what they cannot.
        const auto design = MistakesDesign(
            { "9-1=", "9+9=", "8+7=", "5+6=", "9+2=", "3+8=", "4+7=", "3+9=" }, Range { 1, 9 }, 3);
        const auto sheet = numora::worksheet::ComposeWorksheets(design, 1, 3).front();
        QCOMPARE(sheet.sections.size(), std::size_t(2));
        const auto& fresh = sheet.sections[1];
        const auto sums = std::ranges::count_if(
            fresh, [](const Problem& p) { return p.operations.front() == Operation::Add; });
        QVERIFY(sums > 0);
        QVERIFY(fresh.size() - static_cast<std::size_t>(sums) > 1);
        QCOMPARE(
            fresh.size() % static_cast<std::size_t>(SectionColumns(design, 1)), std::size_t(0));
        QVERIFY(fresh.size() + 8 >= std::size_t(MistakesSheetProblems));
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
        QVERIFY_THROWS_EXCEPTION(numora::Error, MistakesDesign(unreadable, Range { 1, 30 }, 1));
    }
};

QTEST_MAIN(TestMistakesSheet)
#include "tst_mistakes_sheet.moc"
