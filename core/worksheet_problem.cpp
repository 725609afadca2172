// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worksheet_problem.h"

namespace numora::worksheet {

namespace {

constexpr const char* OpenBlank = "（ ）";
constexpr const char* RemainderMark = "……";

// The operands and signs, the blank left open or, with `filled`, written in brackets.
std::string LeftSide(const Problem& problem, bool filled)
{
    std::string text;
    for (std::size_t i = 0; i < problem.operands.size(); ++i) {
        if (i > 0)
            text += OperationSymbol(problem.operations[i - 1]);
        const std::string operand = std::to_string(problem.operands[i]);
        if (static_cast<int>(i) != problem.blank)
            text += operand;
        else if (filled)
            text += "（" + operand + "）";
        else
            text += OpenBlank;
    }
    return text + "=";
}

std::string RightSide(const Problem& problem)
{
    std::string text = std::to_string(problem.answer);
    if (problem.remainder != 0)
        text += RemainderMark + std::to_string(problem.remainder);
    return text;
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
    if (problem.kind == ProblemKind::Blank)
        return LeftSide(problem, false) + RightSide(problem);
    return LeftSide(problem, false);
}

std::string AnswerText(const Problem& problem)
{
    return LeftSide(problem, true) + RightSide(problem);
}

} // namespace numora::worksheet
