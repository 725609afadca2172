// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/refusal_words.h"

#include "core/worksheet_problem.h"
#include "core/worksheet_refusal.h"

#include <QStringList>

namespace {

using numora::worksheet::SectionRefusal;

// Turns the facts of one refused section into Chinese text for the user. ChineseRefusalText names
// the section once, picks the wording by the refusal's reason and hands the harder cases to a
// helper that returns the finished text. The smaller helpers make the phrases put into it: the
// section, the earlier sections, the kind of problem. Nothing is kept between calls. Section
// indexes count from 0 in the facts and are shown from 1.
QString SectionNumber(std::size_t index)
{
    return QStringLiteral("第 %1 节").arg(index + 1);
}

QString SectionName(const SectionRefusal::Facts& facts)
{
    // Section index 1 with the heading 口算 becomes "第 2 节（口算）"; with an empty heading the number
    // stands alone, without brackets.
    const QString heading = QString::fromStdString(facts.heading);
    return heading.isEmpty()
        ? SectionNumber(facts.section)
        : QStringLiteral("%1（%2）").arg(SectionNumber(facts.section), heading);
}

// "第 1、3 节": the earlier sections that may take the same problems.
QString Takers(const std::vector<std::size_t>& takers)
{
    QStringList numbers;
    for (const std::size_t taker : takers)
        numbers.append(QString::number(taker + 1));
    return QStringLiteral("第 %1 节").arg(numbers.join(QStringLiteral("、")));
}

// "“÷”题", or for a chain "“先 + 后 -”的题": the problems whose share could not be met.
QString ShareProblems(const std::vector<numora::worksheet::Operation>& operations)
{
    // The list must hold at least one operation, and a third would not be shown. The callers make
    // sure of the first by asking for a share's words only when there are operations or a
    // comparison sign.
    const auto sign = [&](std::size_t i) {
        return QString::fromUtf8(numora::worksheet::OperationSymbol(operations[i]));
    };
    return operations.size() == 1 ? QStringLiteral("“%1”题").arg(sign(0))
                                  : QStringLiteral("“先 %1 后 %2”的题").arg(sign(0), sign(1));
}

// "答案是“<”的比大小题", or with the left side's operation "左边是“+”、答案是“<”的比大小题".
QString ComparisonProblems(const SectionRefusal::Facts& facts)
{
    const QString sign = QString::fromStdString(facts.comparison);
    // A comparison's share may come with its sign alone, so the operations are tested before
    // front() is read.
    if (facts.operations.empty())
        return QStringLiteral("答案是“%1”的比大小题").arg(sign);
    return QStringLiteral("左边是“%1”、答案是“%2”的比大小题")
        .arg(QString::fromUtf8(numora::worksheet::OperationSymbol(facts.operations.front())), sign);
}

// With brackets in the section: "带括号的“+ × -”题", the signs as written left to right.
QString ShareProblems(const SectionRefusal::Facts& facts)
{
    // `bracketed` has three states: unset leaves the wording to the plain overload, while true and
    // false both name the brackets and list the signs, however many there are.
    if (!facts.bracketed)
        return ShareProblems(facts.operations);
    QStringList signs;
    for (const auto operation : facts.operations)
        signs.append(QString::fromUtf8(numora::worksheet::OperationSymbol(operation)));
    return QStringLiteral("%1“%2”题")
        .arg(*facts.bracketed ? QStringLiteral("带括号的") : QStringLiteral("不带括号的"),
            signs.join(u' '));
}

// A refusal of one operation's share: too few of its problems for what the section gives it.
QString TooFewForShare(const SectionRefusal::Facts& facts, const QString& name)
{
    const QString problems
        = facts.comparison.empty() ? ShareProblems(facts) : ComparisonProblems(facts);
    // With none available the counts would tell nothing, so the text advises what to change
    // instead.
    if (facts.available == 0)
        return QStringLiteral("%1按这些要求出不了%2，请放宽范围或条件，或去掉这种运算。")
            .arg(name, problems);
    // For ÷ in the second section, with 3 available and 5 needed: "第 2 节的“÷”题只有 3 道不同的，少于按比例该出的 5
    // 道". The full stop waits until the end, as a clause may still follow.
    QString text = QStringLiteral("%1的%2只有 %3 道不同的，少于按比例该出的 %4 道")
                       .arg(name, problems)
                       .arg(facts.available)
                       .arg(facts.needed);
    if (!facts.takers.empty() && facts.taken > 0)
        text += QStringLiteral("，而前面的%1还可能先用去其中 %2 道")
                    .arg(Takers(facts.takers))
                    .arg(facts.taken);
    return text + QStringLiteral("。");
}

QString TooFewProblems(const SectionRefusal::Facts& facts, const QString& name)
{
    // A refusal about one share is worded apart, since its counts are of that share and not of the
    // whole section.
    if (!facts.operations.empty() || !facts.comparison.empty())
        return TooFewForShare(facts, name);
    if (facts.available == 0)
        return QStringLiteral("%1按这些要求一道题也出不了，请放宽范围或条件。").arg(name);
    // Earlier sections are named only when the section's own problems would be enough. With 8
    // available and 10 needed it falls short by itself; with 12 available, 10 needed and 5 taken,
    // the last sentence explains why 12 do not do.
    if (facts.takers.empty() || facts.available < std::uint64_t(facts.needed))
        return QStringLiteral("%1只有 %2 道不同的题，少于每张要的 %3 道。")
            .arg(name)
            .arg(facts.available)
            .arg(facts.needed);
    return QStringLiteral("%1只有 %2 道不同的题，每张要 %3 道，而前面的%4还可能先用去其中 %5 道。")
        .arg(name)
        .arg(facts.available)
        .arg(facts.needed)
        .arg(Takers(facts.takers))
        .arg(facts.taken);
}

QString DoesNotFit(const SectionRefusal::Facts& facts, const QString& name)
{
    // Here `available` counts the problems that fit on the page, not the different ones. The first
    // section has nothing above it, so its limit is that of a whole page.
    if (facts.section == 0)
        return QStringLiteral("%1：一页 A4 纸最多放得下 %2 道，这一节要 %3 道。")
            .arg(name)
            .arg(facts.available)
            .arg(facts.needed);
    if (facts.available == 0)
        return QStringLiteral("%1：前面几节已占满一页 A4 纸，这一节的 %2 道放不下了。")
            .arg(name)
            .arg(facts.needed);
    return QStringLiteral("%1：排在前面几节后面，这一页最多还放得下 %2 道，这一节要 %3 道。")
        .arg(name)
        .arg(facts.available)
        .arg(facts.needed);
}

} // namespace

QString ChineseRefusalText(const SectionRefusal& refusal)
{
    const SectionRefusal::Facts& facts = refusal.facts();
    const QString name = SectionName(facts);
    switch (facts.reason) {
    case SectionRefusal::Reason::TooFewProblems:
        return TooFewProblems(facts, name);
    case SectionRefusal::Reason::FoundTooFew:
        // The same test as in TooFewProblems, which keeps ShareProblems from getting an empty
        // list. The count is of what the search found, so the text does not claim that no more
        // exist.
        if (!facts.operations.empty() || !facts.comparison.empty())
            return QStringLiteral("%1试了许多次，%2只找到 %3 道不同的，少于按比例该出的 %4 道。")
                .arg(name,
                    facts.comparison.empty() ? ShareProblems(facts) : ComparisonProblems(facts))
                .arg(facts.available)
                .arg(facts.needed);
        return QStringLiteral("%1试了许多次，只找到 %2 道不同的题，少于每张要的 %3 道。")
            .arg(name)
            .arg(facts.available)
            .arg(facts.needed);
    case SectionRefusal::Reason::DoesNotFit:
        return DoesNotFit(facts, name);
    case SectionRefusal::Reason::TooWide:
        return QStringLiteral("%1的题太宽，一页放不下 %2 栏，请少分几栏。")
            .arg(name)
            .arg(facts.columns);
    // `needed` is how many problems are listed and `available` how many fit, so they go in here in
    // the opposite order to the other sentences.
    case SectionRefusal::Reason::TooManyListed:
        return QStringLiteral("%1列出了 %2 道题，一张最多只放得下 %3 道。")
            .arg(name)
            .arg(facts.needed)
            .arg(facts.available);
    }
    // Reached for a reason without a case above; the switch has no default, so a compiler can warn
    // when one is added.
    return QString::fromUtf8(refusal.what());
}
