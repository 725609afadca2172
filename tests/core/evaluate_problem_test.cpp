// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/error.h"
#include "core/evaluate_problem.h"

#include <gtest/gtest.h>

namespace {

using numora::EvaluateProblem;

struct Case
{
    const char* problem;
    const char* answer; // nullptr: no sign, nothing written
    const char* failure = nullptr; // the message, when the evaluation fails
    const char* separator = ".";
};

std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << "'" << c.problem << "' sep '" << c.separator << "'";
}

class EvaluateProblemTable : public testing::TestWithParam<Case>
{
};

// The answer is compared with the pupil's text character for character, so every character
// counts. The destination keeps its text when nothing is written or the evaluation fails.
TEST_P(EvaluateProblemTable, WritesTheAnswerTextOrLeavesTheDestination)
{
    const Case& c = GetParam();
    std::string destination = "previous";
    if (c.failure) {
        try {
            EvaluateProblem(c.problem, destination, c.separator);
            FAIL() << "no failure, wrote " << destination;
        } catch (const numora::Error& error) {
            EXPECT_STREQ(error.what(), c.failure);
        }
        EXPECT_EQ(destination, "previous");
    } else if (!c.answer) {
        EXPECT_FALSE(EvaluateProblem(c.problem, destination, c.separator));
        EXPECT_EQ(destination, "previous");
    } else {
        EXPECT_TRUE(EvaluateProblem(c.problem, destination, c.separator));
        EXPECT_EQ(destination, c.answer);
    }
}

INSTANTIATE_TEST_SUITE_P(WorkedAnswers, EvaluateProblemTable,
    testing::Values(Case { "12+5=", "17" }, Case { "30-7=", "23" }, Case { "4-4=", "0" },
        Case { "6*4=", "24" }, Case { "7/2=", "3.5" }, Case { "6/3=", "2" }, Case { "0/5=", "0" },
        Case { "5/8=", "0.625" }, Case { "1/3=", "0.333333333333333" },
        Case { "2/3=", "0.666666666666667" }, Case { "22/7=", "3.14285714285714" },
        Case { "1/30=", "0.0333333333333333" }, Case { "29/30=", "0.966666666666667" },
        // These three need the 64-bit significand; a double gives a different last digit.
        Case { "12/17=", "0.705882352941176" }, Case { "14/27=", "0.518518518518519" },
        Case { "2/41=", "0.048780487804878" },
        // The 16th digit of the 18-digit figure carries, though the quotient's own would not.
        Case { "27/1057=", "0.0255439924314097" }, Case { "1/10000=", "0.0001" },
        Case { "1/20000=", "5E-5" }, Case { "1/300000=", "3.33333333333333E-6" }));

INSTANTIATE_TEST_SUITE_P(Quotients, EvaluateProblemTable,
    // Hexadecimal operands carry negative values too.
    testing::Values(Case { "$FFFFFFF9/2=", "-3.5" }, Case { "7/$FFFFFFFE=", "-3.5" },
        Case { "$FFFFFFF9/$FFFFFFFE=", "3.5" }, Case { "0/$FFFFFFFB=", "0" },
        Case { "1/1000=", "0.001" }, Case { "$80000000/1=", "-2147483648" },
        Case { "$80000000/$FFFFFFFF=", "2147483648" }, Case { "2147483647/2=", "1073741823.5" },
        Case { "1/2147483647=", "4.6566128752458E-10" }, // trailing zero dropped
        Case { "1/$80000000=", "-4.65661287307739E-10" },
        Case { "2147483647/2147483646=", "1.00000000046566" }, Case { "7/2=", "3,5", nullptr, "," },
        Case { "1/20000=", "5E-5", nullptr, "," },
        Case { "1/3=", "0٫333333333333333", nullptr, "٫" }, Case { "12+5=", "17", nullptr, "," }));

INSTANTIATE_TEST_SUITE_P(Pieces, EvaluateProblemTable,
    testing::Values(Case { "题目", nullptr }, Case { "Label1", nullptr }, Case { "125=", nullptr },
        Case { "", nullptr },
        // Without a negative operand the search order decides, not the position.
        Case { "12=5+3", "17" }, Case { "5*3-2=", nullptr, "'5*3' is not a valid integer value" },
        Case { "12+5=99", "17" },
        Case { "  12 +5=", nullptr, "'12 ' is not a valid integer value" },
        Case { "12+  5=", "17" }, Case { "+12+=+5", "17" }, Case { "12+ =5", "17" },
        Case { "$10*x10=", "256" }, Case { "5+=", nullptr, "'' is not a valid integer value" },
        Case { "+", nullptr, "'' is not a valid integer value" },
        // The first piece converts first, so its failure wins.
        Case { "a+", nullptr, "'a' is not a valid integer value" },
        Case { "a+b", nullptr, "'a' is not a valid integer value" },
        Case { "5+b=", nullptr, "'b' is not a valid integer value" },
        Case { "30.+1=", nullptr, "'30.' is not a valid integer value" },
        Case { "5/0=", nullptr, "Floating point division by zero" },
        Case { "0/0=", nullptr, "Invalid floating point operation" },
        Case { "a/0=", nullptr, "'a' is not a valid integer value" }));

// A pupil who types the true sum or product must be marked right, however large it is.
INSTANTIATE_TEST_SUITE_P(ExactWholeNumbers, EvaluateProblemTable,
    testing::Values(Case { "91349*74643=", "6818563407" },
        Case { "1328228568+1465362815=", "2793591383" }, Case { "2147483647+1=", "2147483648" },
        Case { "2147483647+2147483647=", "4294967294" }, Case { "65536*65536=", "4294967296" },
        Case { "2147483647*2147483647=", "4611686014132420609" },
        Case { "$80000000-1=", "-2147483649" }, Case { "-2147483648-2147483647=", "-4294967295" },
        Case { "-2147483648*-2147483648=", "4611686018427387904" },
        Case { "$80000000*$80000000=", "4611686018427387904" }));

// Pasted settings can compose negative operands; each keeps its own "-", and texts that are not
// a problem fail with the very message they always gave.
INSTANTIATE_TEST_SUITE_P(NegativeOperands, EvaluateProblemTable,
    testing::Values(Case { "-3--5=", "2" }, Case { "-5*3=", "-15" }, Case { "-2*-4=", "8" },
        Case { "-5+3=", "-2" }, Case { "5--3=", "8" }, Case { "12+-5=", "7" },
        Case { "-7/2=", "-3.5" }, Case { "-7/-2=", "3.5" }, Case { " -3- -5=", "2" },
        Case { "-3--5=99", "2" }, Case { "-5/0=", nullptr, "Floating point division by zero" },
        Case { "-0/0=", nullptr, "Invalid floating point operation" },
        Case { "-5*b=", nullptr, "'5*b' is not a valid integer value" },
        Case { "-a+5=", nullptr, "'-a' is not a valid integer value" },
        Case { "- 3+5=", nullptr, "'- 3' is not a valid integer value" },
        Case { "-2147483649+1=", nullptr, "'-2147483649' is not a valid integer value" },
        Case { "-", nullptr, "'' is not a valid integer value" }));

TEST(EvaluateProblem, RecoversAfterADivisionFailure)
{
    std::string destination;
    EXPECT_THROW(EvaluateProblem("5/0=", destination), numora::Error);
    EXPECT_TRUE(destination.empty());
    EXPECT_TRUE(EvaluateProblem("7/2=", destination));
    EXPECT_EQ(destination, "3.5");
    EXPECT_TRUE(EvaluateProblem("7/2=", destination));
    EXPECT_EQ(destination, "3.5");
}

} // namespace
