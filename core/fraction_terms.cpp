// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fraction_terms.h"

#include "core/error.h"
#include "core/worksheet_comparison.h"

namespace numora::worksheet {

namespace {

// Turns a problem into a list of terms in reading order, and such a list into a line of text.
// WrittenOver() and WrittenAnswer() decide how a value is written, FractionTerms() arranges the
// numbers and signs by the problem's kind, and FractionTermsText() joins them. The list is kept
// apart from the text so that a caller can also measure or lay out the terms one by one.
FractionTerm Number(const WrittenFraction& number, bool bracketed = false)
{
    return { FractionTerm::Type::Number, number, {}, bracketed };
}

FractionTerm Sign(const std::string& sign)
{
    return { FractionTerm::Type::Sign, {}, sign, false };
}

FractionTerm Blank()
{
    return { FractionTerm::Type::Blank, {}, {}, false };
}

} // namespace

WrittenFraction WrittenOver(const ExactNumber& value, std::int64_t denominator)
{
    // Comes before the denominator is looked at, so 8/4 is written 2 even when 4 is asked for. The
    // numerator of 0 marks the missing fraction part.
    if (value.isWhole())
        return { true, value.numerator(), 0, 0 };
    if (denominator == 0)
        return { false, 0, value.numerator(), value.denominator() };
    // Without this check the division below would round: 3/4 cannot be written over 6, while over
    // 8 it becomes 3 × (8 / 4) = 6, so 6/8.
    if (denominator % value.denominator() != 0)
        throw Error(
            value.fractionText() + " cannot be written over " + std::to_string(denominator));
    return { false, 0, value.numerator() * (denominator / value.denominator()), denominator };
}

WrittenFraction WrittenAnswer(const ExactNumber& value, bool mixed)
{
    // A negative value also takes this path, as its numerator is below its denominator. The sign
    // that mixedParts() reports can therefore be left out below.
    if (value.isWhole() || !mixed || value.numerator() < value.denominator())
        return WrittenOver(value, 0);
    const ExactNumber::MixedParts parts = value.mixedParts();
    return { true, parts.whole, parts.numerator, parts.denominator };
}

std::string FractionText(const WrittenFraction& number)
{
    std::string text;
    if (number.hasWhole)
        text += std::to_string(number.whole);
    // Zero itself is a whole number, so it has already been written as "0" here.
    if (number.numerator == 0)
        return text;
    if (number.hasWhole)
        text += "又";
    return text + std::to_string(number.numerator) + "/" + std::to_string(number.denominator);
}

std::vector<FractionTerm> FractionTerms(const Problem& problem, bool withAnswer)
{
    std::vector<FractionTerm> terms;
    const auto operand = [&](std::size_t i) {
        return WrittenOver(problem.operands[i], problem.writtenDenominator);
    };
    if (problem.kind == ProblemKind::Compare) {
        const auto side = [&](const std::vector<ExactNumber>& operands,
                              const std::vector<Operation>& operations) {
            for (std::size_t i = 0; i < operands.size(); ++i) {
                // Operation i − 1 stands between operands i − 1 and i, so a side needs one
                // operation fewer than its operands.
                if (i > 0)
                    terms.push_back(Sign(OperationSymbol(operations[i - 1])));
                terms.push_back(Number(WrittenOver(operands[i], problem.writtenDenominator)));
            }
        };
        side(problem.operands, problem.operations);
        terms.push_back(Sign(
            withAnswer ? ComparisonSymbol(Compare(problem.answer, problem.rightAnswer)) : "○"));
        // The right side is spelled out when it has operations, or when neither side has any, as
        // in 1/2○1/3. Otherwise it is a single number, taken from rightAnswer.
        if (!problem.rightOperations.empty() || problem.operations.empty()) {
            side(problem.rightOperands, problem.rightOperations);
            return terms;
        }
        // A number beside a problem: over the problem's denominator where it can be (2/4+1/4○3/4),
        // else as the problem's answer would be written (1/4×3/4○3/16).
        const ExactNumber& number = problem.rightAnswer;
        const std::int64_t over = problem.writtenDenominator;
        // Multiplying tests whether the number fits the denominator, so WrittenOver() does not
        // throw. Over 4, 1/2 gives 2 and is written 2/4; 3/16 gives 3/4, not whole, and is written
        // as an answer.
        terms.push_back(Number(over != 0 && (number * ExactNumber(over)).isWhole()
                ? WrittenOver(number, over)
                : WrittenAnswer(number, problem.mixedAnswer)));
        return terms;
    }
    if (problem.kind == ProblemKind::CommonDenominator) {
        // The answer of this kind is the common denominator itself, a whole number, so its
        // numerator is the value. For 1/4 and 1/6 it is 12, giving 3/12 and 2/12.
        const std::int64_t common = problem.answer.numerator();
        if (!withAnswer)
            return { Number(operand(0)), Sign("和"), Number(operand(1)) };
        return { Number(operand(0)), Sign("="), Number(WrittenOver(problem.operands[0], common)),
            Sign("，"), Number(operand(1)), Sign("="),
            Number(WrittenOver(problem.operands[1], common)) };
    }
    // A problem with one operand, such as 6/8=, passes through here without reading an operation.
    // A blank of −1 matches no operand.
    for (std::size_t i = 0; i < problem.operands.size(); ++i) {
        if (i > 0)
            terms.push_back(Sign(OperationSymbol(problem.operations[i - 1])));
        if (static_cast<int>(i) != problem.blank)
            terms.push_back(Number(operand(i)));
        else if (withAnswer)
            terms.push_back(Number(operand(i), true));
        else
            terms.push_back(Blank());
    }
    terms.push_back(Sign("="));
    // A blank problem shows its result even on the sheet, since the pupil works back from it.
    if (withAnswer || problem.kind == ProblemKind::Blank)
        terms.push_back(Number(WrittenAnswer(problem.answer, problem.mixedAnswer)));
    return terms;
}

std::string FractionTermsText(const std::vector<FractionTerm>& terms)
{
    std::string text;
    for (const FractionTerm& term : terms) {
        switch (term.type) {
        case FractionTerm::Type::Number:
            text += term.bracketed ? "（" + FractionText(term.number) + "）"
                                   : FractionText(term.number);
            break;
        case FractionTerm::Type::Sign:
            text += term.sign;
            break;
        case FractionTerm::Type::Blank:
            text += "（ ）";
            break;
        }
    }
    return text;
}

} // namespace numora::worksheet
