// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/section_check.h"

#include "core/error.h"
#include "core/worksheet_limits.h"
#include "core/worksheet_problem.h"
#include "worksheet/typed_text.h"

#include <QString>

#include <string_view>

namespace {

// Checks a section against the rules a teacher can break in the form, and throws numora::Error
// with a Chinese message naming the setting to change. CheckedSection is the way in: listed
// problems go through CheckListed and end the check there, while other sections pass the fraction
// and comparison checks before the general ones. The first broken rule ends the check, so their
// order decides which message appears. Refuse never returns, which the callers rely on to stop.
[[noreturn]] void Refuse(const QString& message)
{
    throw numora::Error(message.toStdString());
}

// Replaces the text with its normalised form, half-width and without spaces, but only once
// ListedProblem accepts it. Messages quote the text as it was typed.
void CheckListed(std::string& listed)
{
    const QString written = QString::fromStdString(listed);
    // Spaces between the numbers and signs are how people type them, not part of the problem.
    const QString text = HalfWidth(written).simplified().remove(u' ');
    try {
        numora::worksheet::ListedProblem(text.toStdString());
    } catch (const numora::Error& mistake) {
        // The two causes are told apart by the wording of the caught error, so a change to that
        // phrase in the core would turn a division by 0 into the general message below.
        if (std::string_view(mistake.what()).find("has no answer") != std::string_view::npos)
            Refuse(QStringLiteral("列出的题：“%1”没有答案（除数不能是 0）").arg(written));
        Refuse(QStringLiteral("列出的题：看不懂“%1”，要写成 12+5= 这样两个整数的题").arg(written));
    }
    listed = text.toStdString();
}

void CheckFractions(const numora::worksheet::Section& section)
{
    namespace limits = numora::worksheet::limits;
    // These two kinds are held to the two-term rule even when the fractions option is off.
    const bool ownKind = section.kind == numora::worksheet::ProblemKind::Reduce
        || section.kind == numora::worksheet::ProblemKind::CommonDenominator;
    if (!section.fractions.enabled && !ownKind)
        return;
    if (section.fractions.enabled && section.kind == numora::worksheet::ProblemKind::Vertical)
        Refuse(QStringLiteral("分数：分数题横着写，题型要选口算或填空"));
    if (section.terms != 2)
        Refuse(QStringLiteral("分数：分数题只出“两个数”的"));
    if (section.fractions.enabled && section.fractions.wholeOperands
        && section.operands.front().max > limits::LargestWholeAmongFractions)
        Refuse(QStringLiteral("整数与分数：整数取自“数”的范围，这时它最大是 %1，如 1-9")
                   .arg(limits::LargestWholeAmongFractions));
}

// A comparison of decimals or fractions: one of the two, its problems beside a number. The
// engine's own checks would say the same, in English.
void CheckComparedNumbers(const numora::worksheet::Section& section)
{
    using numora::worksheet::CompareSides;
    const bool decimals = !section.decimals.empty();
    if (section.kind != numora::worksheet::ProblemKind::Compare
        || (!decimals && !section.fractions.enabled))
        return;
    if (decimals && section.fractions.enabled)
        Refuse(QStringLiteral("分数：比大小的数是小数或分数，不能两样都选"));
    // Only the two forms with a plain number on at least one side are left for decimals and
    // fractions.
    if (section.sides == CompareSides::ProblemProblem)
        Refuse(QStringLiteral("比大小的两边：小数或分数比大小，两边要选“算式和数”或“两个数”"));
    if (section.fractions.enabled && section.fractions.wholeOperands
        && section.sides == CompareSides::NumberNumber)
        Refuse(QStringLiteral("整数与分数：两个数比大小时两边都是分数，请去掉这一项"));
}

} // namespace

// Works on its own copy: the listed texts may come back rewritten, the other fields come back as
// they were given.
numora::worksheet::Section CheckedSection(numora::worksheet::Section section)
{
    if (!section.listed.empty()) {
        // The section's other boxes are not used: only its problems matter.
        for (std::string& listed : section.listed)
            CheckListed(listed);
        return section;
    }
    CheckFractions(section);
    CheckComparedNumbers(section);
    // Reducing and finding a common denominator need no operation, so an empty choice is allowed
    // for them.
    const bool operated = section.kind != numora::worksheet::ProblemKind::Reduce
        && section.kind != numora::worksheet::ProblemKind::CommonDenominator;
    if (operated && section.operations.empty())
        Refuse(QStringLiteral("运算：至少选一种"));
    // Either one range for all the numbers or exactly one for each: with three terms, 1 or 3
    // ranges pass and 2 are refused.
    if (section.operands.size() != 1 && section.operands.size() != std::size_t(section.terms))
        Refuse(QStringLiteral("运算数：写了 %1 个范围，%2只能写一个，或每个数一个（%3 个）")
                   .arg(section.operands.size())
                   .arg(section.terms == 4      ? QStringLiteral("“四个数”")
                           : section.terms == 3 ? QStringLiteral("“三个数（连算）”")
                                                : QStringLiteral("“两个数”"))
                   .arg(section.terms));
    if (section.terms == 2 && section.brackets != numora::worksheet::BracketRule::None)
        Refuse(QStringLiteral("括号：两个数的题没有括号，请选“三个数”或“四个数”"));
    // A non-empty `decimals` marks a decimal section, which must have two terms, no remainder rule
    // and a step of 1.
    if (!section.decimals.empty()) {
        // The engine's own checks would say the same, in English.
        if (section.terms != 2)
            Refuse(QStringLiteral("小数：小数题只能是“两个数”"));
        if (section.remainder != numora::worksheet::RemainderRule::None)
            Refuse(QStringLiteral("余数：小数除法没有余数，请选“整除”"));
        if (section.step != 1)
            Refuse(QStringLiteral("倍数：小数题不用“都是几的倍数”，请填 1"));
    }
    return section;
}
