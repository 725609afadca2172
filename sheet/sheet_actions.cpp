// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/sheet_actions.h"

#include "core/core.h"

namespace sheet_actions {

Grades GradeSheet(const Texts& problems, const Texts& answers, const std::string& decimalSeparator)
{
    Grades grades;
    for (int row = 0; row < RowCount; ++row) {
        // Each row starts without an expected answer, so a row without a problem never takes the
        // answer of the row before it.
        std::string expected;
        try {
            if (!numora::EvaluateProblem(problems[row], expected, decimalSeparator))
                continue;
        } catch (const numora::Error& failure) {
            if (!grades.failure)
                grades.failure = failure.what();
            continue;
        }
        grades.right[row] = answers[row] == expected;
    }
    return grades;
}

bool PassesKeyFilter(char32_t typed)
{
    return typed == U'\b' || typed == U'.' || (typed >= U'0' && typed <= U'9');
}

} // namespace sheet_actions
