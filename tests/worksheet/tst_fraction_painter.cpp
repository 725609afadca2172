// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worksheet_engine.h"
#include "core/worksheet_largest_problems.h"
#include "worksheet/fraction_painter.h"

#include <QTest>

#include <algorithm>

using namespace numora::worksheet;

// Checks that the problems a section's layout is sized by are at least as wide as those composed
// from the same rules. Each data row supplies one Section, which is why the type is declared to
// Qt's meta-type system. The test takes the widest of LargestProblems as its bound, then composes
// sheets from that Section and measures their problems against it.
Q_DECLARE_METATYPE(numora::worksheet::Section)

// Fraction problems printed stacked.
class TestFractionPainter : public QObject
{
    Q_OBJECT

private slots:
    void largestProblemsAreTheWidest_data()
    {
        QTest::addColumn<Section>("section");
        Section different;
        different.fractions.enabled = true;
        different.operations
            = { Operation::Add, Operation::Subtract, Operation::Multiply, Operation::Divide };
        different.fractions.denominators = { 2, 20 };
        QTest::newRow("different denominators") << different;
        Section mixed = different;
        mixed.kind = ProblemKind::Blank;
        mixed.fractions.improper = true;
        mixed.fractions.wholeOperands = true;
        mixed.fractions.sameDenominator = true;
        mixed.operands = { { 1, 100 } };
        QTest::newRow("blanks with wholes and mixed numbers") << mixed;
        Section common;
        common.kind = ProblemKind::CommonDenominator;
        common.fractions.denominators = { 2, 20 };
        QTest::newRow("common denominators") << common;
        Section twoFractions = different;
        twoFractions.kind = ProblemKind::Compare;
        twoFractions.sides = CompareSides::NumberNumber;
        twoFractions.fractions.improper = true;
        QTest::newRow("two fractions compared") << twoFractions;
        // Starts from the blanks row, so improper fractions, whole operands and the shared
        // denominator carry over; only the fields set below differ.
        Section beside = mixed;
        beside.kind = ProblemKind::Compare;
        beside.operations = { Operation::Add, Operation::Multiply };
        beside.operands = { { 1, 20 } };
        beside.result = { 0, 100 };
        QTest::newRow("a problem compared with a number, over one denominator") << beside;
        // The row above holds its own copy of the section, so this change reaches only the next
        // row.
        beside.fractions.sameDenominator = false;
        QTest::newRow("a problem compared with a number, mixed numbers") << beside;
    }

    // A sheet is laid out for the section's largest problems: no problem drawn, set or answered,
    // prints wider than the widest of them, or it would run into the next column.
    void largestProblemsAreTheWidest()
    {
        QFETCH(Section, section);
        const std::vector<Problem> largest = LargestProblems(section);
        // With an empty list the bound would stay 0, and the failure would blame a composed
        // problem instead.
        QVERIFY(!largest.empty());
        // The bound is found afresh for each form, since the widest problem unanswered need not be
        // the widest once its answer is added.
        for (bool withAnswer : { false, true }) {
            qreal widest = 0;
            for (const Problem& problem : largest)
                widest = std::max(widest, FractionProblemWidth(problem, withAnswer));
            for (const ComposedSheet& sheet :
                ComposeWorksheets(Design { "t", 0, { section } }, 50, 3)) {
                // The design has a single section, hence index 0; 1e-9 absorbs floating-point
                // rounding only.
                for (const Problem& problem : sheet.sections[0])
                    QVERIFY2(FractionProblemWidth(problem, withAnswer) <= widest + 1e-9,
                        AnswerText(problem).c_str());
            }
        }
    }
};

QTEST_MAIN(TestFractionPainter)
#include "tst_fraction_painter.moc"
