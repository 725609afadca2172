// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/exact_number.h"
#include "core/worksheet_design.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace numora::worksheet {

/// A bracket around the operands first to last (from 0, as written). Written "[ ]" when it holds
/// another bracket, "( )" otherwise.
struct Bracket
{
    int first = 0;
    int last = 0;

    friend bool operator==(const Bracket&, const Bracket&) = default;
};

/// One composed problem with its answer.
struct Problem
{
    ProblemKind kind = ProblemKind::Result;
    /// 2 or 3, as written left to right.
    std::vector<ExactNumber> operands;
    /// 1 or 2: operations[i] stands between operands[i] and operands[i + 1].
    std::vector<Operation> operations;
    /// The value after "=" (the quotient for ÷).
    ExactNumber answer;
    /// A division's remainder: 29÷4=7……1.
    std::int64_t remainder = 0;
    /// Blank kind: which operand is left open (its value is what the pupil writes); else -1.
    int blank = -1;
    /// A listed problem's answer when it is not a whole number, written as the window's sheet
    /// grades it (a quotient such as 0.769230769230769); empty otherwise.
    std::string writtenAnswer {};
    /// Compare kind: operands and operations above are the left side (a number is one operand
    /// and no operation) and answer its value; these are the right side, written the same way.
    std::vector<ExactNumber> rightOperands {};
    std::vector<Operation> rightOperations {};
    ExactNumber rightAnswer = 0;
    /// Its brackets, outer before inner where they start together; empty for the usual order.
    std::vector<Bracket> brackets {};
    /// Operands and answer written as fractions (3/4, never 0.75); 约分 and 通分 always are, with
    /// no operations: 约分's answer is its operand's value, 通分's the common denominator.
    bool fractions = false;
    /// A fraction answer above 1 that is not whole written as a mixed number: 1又1/4.
    bool mixedAnswer = false;
    /// When not 0, the fraction operands are written over it rather than in lowest terms: 同分母
    /// 2/4+1/4, 约分's 6/8 (its operand holding the value 3/4).
    std::int64_t writtenDenominator = 0;
    /// Compare kind of two decimal numbers: the places each side, left then right, is written
    /// with, a 0 added where its value needs fewer (3.50 beside 3.5); 0 writes a side as its
    /// value needs.
    std::array<int, 2> sidePlaces {};

    friend bool operator==(const Problem&, const Problem&) = default;
};

/// The sign as printed: "+", "-", "×", "÷" (UTF-8).
const char* OperationSymbol(Operation operation);

/// The problem as printed on the sheet: "12+5=", "3+（ ）=7", "（ ）+4=7", "29÷4=", and a vertical
/// problem written across, "3×4÷2=", a comparison "35+8○42".
std::string ProblemText(const Problem& problem);

/// The problem as on the answer page: "12+5=17", "3+（4）=7", "29÷4=7……1",
/// "10÷13=0.769230769230769", a comparison with its sign, "35+8>42".
std::string AnswerText(const Problem& problem);

/// The lines of a problem worked step by step (脱式计算), one step a line, as a textbook writes
/// them: "(36+24)÷5", "=60÷5", "=12". Brackets first (the inner first), then × and ÷, then + and
/// -, each from the left.
std::vector<std::string> StepwiseLines(const Problem& problem);

/// A problem of two whole numbers as the window's sheet writes it: "12+5=", "-3--5=", "7*8=",
/// "10/13=" (or with × ÷), its answer as the sheet grades it. Throws numora::Error naming the
/// text when it is not such a problem or has no answer (a divisor of 0).
Problem ListedProblem(std::string_view text);

} // namespace numora::worksheet
