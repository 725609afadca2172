// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/error.h"
#include "core/worksheet_engine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

namespace {

using namespace numora::worksheet;

// Checks how typed problems such as "12+5=" are read and then placed on worksheets. A table of
// cases goes through ListedProblem, and each result is judged by its first sign and its answer
// text. The other tests cover texts that must be refused, a design that mixes a listed section
// with a drawn one, and the message for a bad listed problem.
struct ListedCase
{
    const char* text;
    const char* answerText; // as on the answer page
    Operation operation;
};

// Names a case by its problem in test output, instead of the struct's bytes.
void PrintTo(const ListedCase& listed, std::ostream* out)
{
    *out << listed.text;
}

class ListedProblemReading : public testing::TestWithParam<ListedCase>
{
};

TEST_P(ListedProblemReading, KeepsTheProblemAndItsGradedAnswer)
{
    const ListedCase& listed = GetParam();
    const Problem problem = ListedProblem(listed.text);
    // Looking at the front sign is enough, since each case in the table has one sign.
    EXPECT_EQ(problem.operations.front(), listed.operation);
    EXPECT_EQ(AnswerText(problem), listed.answerText);
}

// "-3--5=" uses the minus both as a sign of working and as part of a number: -3 less -5 is 2. The
// typed * and / come back as × and ÷, and 10÷13 is written with 15 decimals.
INSTANTIATE_TEST_SUITE_P(WindowSheetProblems, ListedProblemReading,
    testing::Values(ListedCase { "12+5=", "12+5=17", Operation::Add },
        ListedCase { "3-8=", "3-8=-5", Operation::Subtract },
        ListedCase { "-3--5=", "-3--5=2", Operation::Subtract },
        ListedCase { "99999*99999=", "99999×99999=9999800001", Operation::Multiply },
        ListedCase { "12/3=", "12÷3=4", Operation::Divide },
        ListedCase { "10/13=", "10÷13=0.769230769230769", Operation::Divide },
        ListedCase { "29÷4=", "29÷4=7.25", Operation::Divide }));

TEST(ListedProblem, RefusesWhatIsNoProblemOrHasNoAnswer)
{
    // In turn: nothing at all, no "=", no numbers, two signs, a divisor of 0, and an operand that
    // is too long.
    for (const char* text : { "", "12+5", "abc=", "1+2+3=", "5/0=", "99999999999+1=" })
        EXPECT_THROW(ListedProblem(text), numora::Error) << text;
}

TEST(ComposeWorksheets, PrintsListedProblemsAsTheyStandAndDrawsOthersApart)
{
    Section listed;
    listed.listed = { "3+4=", "9-2=", "10/13=" };
    Section drawn;
    drawn.operations = { Operation::Add };
    // Five values give 5×6/2 = 15 unordered pairs.
    drawn.operands = { { 0, 4 } };
    // 0 to 4 plus 0 to 4 allows 15 different sums; 3+4 is taken by the listed section.
    drawn.count = 14;
    const Design design { "错题重练", 0, { listed, drawn } };
    for (const ComposedSheet& sheet : ComposeWorksheets(design, 20, 7)) {
        ASSERT_EQ(sheet.sections[0].size(), 3u);
        EXPECT_EQ(ProblemText(sheet.sections[0][0]), "3+4=");
        EXPECT_EQ(AnswerText(sheet.sections[0][2]), "10÷13=0.769230769230769");
        for (const Problem& problem : sheet.sections[1]) {
            // A multiset ignores the order but keeps repeats, so 4+3 is caught as the listed 3+4
            // while 3+3 stays a different problem.
            const std::multiset<ExactNumber> operands(
                problem.operands.begin(), problem.operands.end());
            EXPECT_NE(operands, (std::multiset<ExactNumber> { 3, 4 }));
        }
    }
    // One more than the 14 pairs left over, so composing has to refuse rather than repeat the
    // listed problem.
    drawn.count = 15;
    EXPECT_THROW(ComposeWorksheets({ "错题重练", 0, { listed, drawn } }, 1, 7), numora::Error);
}

TEST(ComposeWorksheets, NamesTheSectionOfAnUnreadableListedProblem)
{
    Section listed;
    listed.heading = "错题";
    listed.listed = { "3+4=", "8/0=" };
    try {
        ComposeWorksheets({ "t", 0, { listed } }, 1, 1);
        FAIL() << "a listed problem without an answer was composed";
    } catch (const numora::Error& refusal) {
        // The message counts sections from 1 and quotes the heading and the problem text.
        EXPECT_NE(std::string(refusal.what()).find("Section 1 (错题): '8/0='"), std::string::npos)
            << refusal.what();
    }
}

} // namespace
