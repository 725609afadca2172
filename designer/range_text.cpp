// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/range_text.h"

#include "core/error.h"
#include "core/exact_number.h"
#include "core/worksheet_limits.h"
#include "worksheet/typed_text.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace range_text {

// Turns lists of number ranges into editable text and back, in one pair of functions for whole
// numbers and one for decimals. Both readers normalise the text, split it at separators, match
// each part against a pattern and check its order and size; the first bad part throws, so a caller
// gets the complete list or nothing. The decimal pair works in integer units of a last place, with
// PlacesOf choosing the places for each range. An empty list is written as empty text, which the
// readers refuse.
QString Write(const std::vector<numora::worksheet::Range>& ranges)
{
    QStringList parts;
    for (const auto& range : ranges)
        parts.append(QStringLiteral("%1-%2").arg(range.min).arg(range.max));
    return parts.join(QStringLiteral(", "));
}

std::vector<numora::worksheet::Range> Read(const QString& text, std::int32_t largest)
{
    // At most nine digits, so that toInt below cannot overflow. The second number is optional.
    static const QRegularExpression range(
        QStringLiteral(R"(^\s*(\d{1,9})\s*(?:[-~～至]\s*(\d{1,9})\s*)?$)"));
    const QString listed = HalfWidth(text).trimmed();
    if (listed.isEmpty())
        throw numora::Error("范围是空的，请写成 1-9 这样");
    std::vector<numora::worksheet::Range> ranges;
    // Empty parts are kept, so a trailing comma as in "1-9," leaves a part that the pattern
    // refuses.
    for (const QString& part : listed.split(QRegularExpression(QStringLiteral("[,，;；、]")))) {
        const QRegularExpressionMatch match = range.match(part);
        if (!match.hasMatch())
            throw numora::Error(QStringLiteral("看不懂范围“%1”，请写成 1-9 这样")
                                    .arg(part.trimmed())
                                    .toStdString());
        const int min = match.captured(1).toInt();
        // A lone "7" becomes 7-7.
        const int max = match.hasCaptured(2) ? match.captured(2).toInt() : min;
        if (min > max)
            throw numora::Error(QStringLiteral("范围“%1”要把小的数写在前面，如 %2-%3")
                                    .arg(part.trimmed())
                                    .arg(max)
                                    .arg(min)
                                    .toStdString());
        // Checking max is enough, since min is no larger by now.
        if (max > largest)
            throw numora::Error(QStringLiteral("范围“%1”太大，最大只能到 %2")
                                    .arg(part.trimmed())
                                    .arg(largest)
                                    .toStdString());
        ranges.push_back({ min, max });
    }
    return ranges;
}

namespace {

// The decimal places for range i: a single entry serves every range, and an index past the end
// takes the last entry. `decimals` must not be empty.
int PlacesOf(const std::vector<int>& decimals, std::size_t i)
{
    return decimals.size() == 1 ? decimals.front() : decimals[std::min(i, decimals.size() - 1)];
}

std::int64_t TenTo(int places)
{
    std::int64_t power = 1;
    for (int i = 0; i < places; ++i)
        power *= 10;
    return power;
}

// "9.9" in units of the `places`-th place, counted digit by digit.
std::int64_t Units(const QString& number, int places, const QString& part)
{
    // Works on the digits as text, because a binary floating-point number cannot hold values such
    // as 0.1 exactly. With 2 places, "9.9" gives 9 * 100 + 90 = 990, and "5" gives 500.
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    const QString fraction = point < 0 ? QString() : number.mid(point + 1);
    // Refused rather than rounded, so that the range used is the one typed. Zeros count too:
    // "1.50" does not pass with 1 place.
    if (fraction.size() > places)
        throw numora::Error(QStringLiteral("范围“%1”的小数位数太多，最多 %2 位")
                                .arg(part.trimmed())
                                .arg(places)
                                .toStdString());
    const QString whole = point < 0 ? number : number.left(point);
    return whole.toLongLong() * TenTo(places)
        + fraction.leftJustified(places, QLatin1Char('0')).toLongLong();
}

} // namespace

QString WriteDecimals(
    const std::vector<numora::worksheet::Range>& ranges, const std::vector<int>& decimals)
{
    using numora::worksheet::ExactNumber;
    QStringList parts;
    // Each range is written with its own places, so a range that ReadDecimals split in two comes
    // back as two.
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const int places = PlacesOf(decimals, i);
        parts.append(QStringLiteral("%1-%2").arg(
            QString::fromStdString(ExactNumber::Decimal(ranges[i].min, places).text()),
            QString::fromStdString(ExactNumber::Decimal(ranges[i].max, places).text())));
    }
    return parts.join(QStringLiteral(", "));
}

std::vector<numora::worksheet::Range> ReadDecimals(
    const QString& text, const std::vector<int>& decimals)
{
    static const QRegularExpression range(QStringLiteral(
        R"(^\s*(\d{1,4}(?:\.\d{1,9})?)\s*(?:[-~～至]\s*(\d{1,4}(?:\.\d{1,9})?)\s*)?$)"));
    const QString listed = HalfWidth(text).trimmed();
    if (listed.isEmpty())
        throw numora::Error("范围是空的，请写成 0.1-9.9 这样");
    const QStringList parts = listed.split(QRegularExpression(QStringLiteral("[,，;；、]")));
    // One range typed for two operands of different places: it is read once in the finer unit,
    // then converted for each operand.
    const bool shared = parts.size() == 1 && decimals.size() == 2 && decimals[0] != decimals[1];
    const int finer = *std::max_element(decimals.begin(), decimals.end());
    std::vector<numora::worksheet::Range> ranges;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const QRegularExpressionMatch match = range.match(part);
        if (!match.hasMatch())
            throw numora::Error(QStringLiteral("看不懂范围“%1”，请写成 0.1-9.9 这样")
                                    .arg(part.trimmed())
                                    .toStdString());
        const int places = shared ? finer : PlacesOf(decimals, std::size_t(i));
        const std::int64_t min = Units(match.captured(1), places, part);
        const std::int64_t max
            = match.hasCaptured(2) ? Units(match.captured(2), places, part) : min;
        if (min > max)
            throw numora::Error(
                QStringLiteral("范围“%1”要把小的数写在前面").arg(part.trimmed()).toStdString());
        // The limit depends on the places, as the numbers are compared in units. Passing it also
        // makes the casts to 32 bits below lossless.
        const std::int32_t largest = numora::worksheet::limits::LargestDecimalUnits(places);
        if (max > largest)
            throw numora::Error(
                QStringLiteral("范围“%1”太大，最大只能到 %2")
                    .arg(part.trimmed())
                    .arg(QString::fromStdString(
                        numora::worksheet::ExactNumber::Decimal(largest, places).text()))
                    .toStdString());
        if (!shared) {
            ranges.push_back({ std::int32_t(min), std::int32_t(max) });
            continue;
        }
        // Rounds inwards, min up and max down, so that neither operand gets a value outside the
        // typed range. With places 1 and 2, "0.15-9.99" is read as 15 to 999: the first operand
        // has scale 10 and gets 2 to 99 (0.2-9.9), the second keeps 15 to 999.
        for (std::size_t operand = 0; operand < 2; ++operand) {
            const std::int64_t scale = TenTo(finer - decimals[operand]);
            ranges.push_back(
                { std::int32_t((min + scale - 1) / scale), std::int32_t(max / scale) });
        }
    }
    return ranges;
}

} // namespace range_text
