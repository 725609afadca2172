// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worksheet_problem.h"

#include "core/error.h"
#include "core/evaluate_problem.h"
#include "core/fraction_terms.h"
#include "core/worksheet_comparison.h"
#include "core/worksheet_expression.h"

#include <regex>
#include <utility>

namespace numora::worksheet {

namespace {

// Turns a Problem into the text printed on the sheet or the answer page, and reads a typed
// two-number problem back into a Problem. ProblemText and AnswerText choose a form in the same
// order, comparison, fractions, plain line, and pass down `filled` to show or hide what the pupil
// writes. The plain line is LeftSide up to "=", followed where it may be seen by RightSide or by
// an answer already in written form. ListedProblem goes the other way: it checks the text, lets
// EvaluateProblem find the answer and stores that as a number or as text.
constexpr const char* OpenBlank = "（ ）";
constexpr const char* RemainderMark = "……";
constexpr const char* CompareMark = "○";

// The operands and signs, the blank left open or, with `filled`, written in brackets.
std::string LeftSide(const Problem& problem, bool filled)
{
    std::string text;
    for (std::size_t i = 0; i < problem.operands.size(); ++i) {
        // The sign is read unchecked, so `operations` must hold at least one entry for each gap
        // between operands.
        if (i > 0)
            text += OperationSymbol(problem.operations[i - 1]);
        text += OpeningBrackets(problem.brackets, static_cast<int>(i));
        const std::string operand = problem.operands[i].text();
        // With blank at -1 no index matches, so `filled` changes nothing and each operand is
        // written plainly.
        if (static_cast<int>(i) != problem.blank)
            text += operand;
        else if (filled)
            text += "（" + operand + "）";
        else
            text += OpenBlank;
        text += ClosingBrackets(problem.brackets, static_cast<int>(i));
    }
    return text + "=";
}

std::string RightSide(const Problem& problem)
{
    std::string text = problem.answer.text();
    if (problem.remainder != 0)
        text += RemainderMark + std::to_string(problem.remainder);
    return text;
}

// A decimal with at least `places` places, 0s added: 3.50.
std::string WithPlaces(const ExactNumber& number, int places)
{
    std::string text = number.text();
    if (places == 0)
        return text;
    std::size_t point = text.find('.');
    // A whole number has no point yet: "42" with 2 places becomes "42." here and "42.00" below.
    if (point == std::string::npos) {
        point = text.size();
        text += '.';
    }
    // Only 0s are added and no digit is cut: with 2 places "3.5" gets one 0, while "3.125" stays
    // as it is.
    while (int(text.size() - point - 1) < places)
        text += '0';
    return text;
}

// One side of a comparison as written: "35+8", "42", "3.50".
std::string SideText(
    const std::vector<ExactNumber>& operands, const std::vector<Operation>& operations, int places)
{
    std::string text;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        if (i > 0 && i - 1 < operations.size())
            text += OperationSymbol(operations[i - 1]);
        text += WithPlaces(operands[i], operands.size() == 1 ? places : 0);
    }
    return text;
}

// "35+8○42", or with `filled` its sign in the ○'s place: "35+8>42".
std::string ComparisonText(const Problem& problem, bool filled)
{
    if (problem.fractions)
        return FractionTermsText(FractionTerms(problem, filled));
    // The sign comes from comparing the two stored values, so both must be set before the filled
    // form is asked for.
    const std::string between
        = filled ? ComparisonSymbol(Compare(problem.answer, problem.rightAnswer)) : CompareMark;
    return SideText(problem.operands, problem.operations, problem.sidePlaces[0]) + between
        + SideText(problem.rightOperands, problem.rightOperations, problem.sidePlaces[1]);
}

} // namespace

const char* OperationSymbol(Operation operation)
{
    switch (operation) {
    case Operation::Add:
        return "+";
    case Operation::Subtract:
        return "-";
    case Operation::Multiply:
        return "×";
    case Operation::Divide:
        return "÷";
    }
    return "?";
}

std::string ProblemText(const Problem& problem)
{
    if (problem.kind == ProblemKind::Compare)
        return ComparisonText(problem, false);
    if (problem.fractions)
        return FractionTermsText(FractionTerms(problem, false));
    // An open operand can only be found from the result, so this kind shows its right side on the
    // sheet too.
    if (problem.kind == ProblemKind::Blank)
        return LeftSide(problem, false) + RightSide(problem);
    return LeftSide(problem, false);
}

std::string AnswerText(const Problem& problem)
{
    if (problem.kind == ProblemKind::Compare)
        return ComparisonText(problem, true);
    if (problem.fractions)
        return FractionTermsText(FractionTerms(problem, true));
    // The written form replaces the whole right side, since ListedProblem leaves `answer` at its
    // default in that case.
    if (!problem.writtenAnswer.empty())
        return LeftSide(problem, true) + problem.writtenAnswer;
    return LeftSide(problem, true) + RightSide(problem);
}

Problem ListedProblem(std::string_view text)
{
    const std::string written(text);
    const auto refuse
        = [&written](const std::string& why) -> Error { return Error("'" + written + "' " + why); };
    std::string plain = written;
    // Both signs take more than one byte in UTF-8, so the length replaced is the sign's own.
    // Searching again from the start ends, because the ASCII sign put in never matches.
    for (const auto& [sign, ascii] : { std::pair { "×", "*" }, std::pair { "÷", "/" } }) {
        for (std::size_t at = plain.find(sign); at != std::string::npos; at = plain.find(sign))
            plain.replace(at, std::string_view(sign).size(), ascii);
    }
    // Ten digits at most keep the operands within std::stoll's range. In -3--5= the first minus
    // belongs to 3, the second is the operation and the third belongs to 5.
    static const std::regex form(R"((-?\d{1,10})([-+*/])(-?\d{1,10})=)");
    std::smatch parts;
    // `parts` points into `plain`, which must stay unchanged until the last group has been read.
    if (!std::regex_match(plain, parts, form))
        throw refuse("is not a problem of two whole numbers such as 12+5=");
    Problem problem;
    problem.operands = { ExactNumber(std::stoll(parts[1])), ExactNumber(std::stoll(parts[3])) };
    const char sign = parts[2].str().front();
    problem.operations = { sign == '+' ? Operation::Add
            : sign == '-'              ? Operation::Subtract
            : sign == '*'              ? Operation::Multiply
                                       : Operation::Divide };
    std::string answer;
    try {
        EvaluateProblem(plain, answer);
    } catch (const Error& failure) {
        throw refuse(std::string("has no answer: ") + failure.what());
    }
    static const std::regex whole(R"(-?\d+)");
    // Only digits with an optional minus become a number; 0.769230769230769 is kept as text.
    if (std::regex_match(answer, whole))
        problem.answer = ExactNumber(std::stoll(answer));
    else
        problem.writtenAnswer = answer;
    return problem;
}

} // namespace numora::worksheet
