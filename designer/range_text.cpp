// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/range_text.h"

#include "core/error.h"
#include "worksheet/typed_text.h"

#include <QRegularExpression>
#include <QStringList>

namespace range_text {

QString Write(const std::vector<numora::worksheet::Range>& ranges)
{
    QStringList parts;
    for (const auto& range : ranges)
        parts.append(QStringLiteral("%1-%2").arg(range.min).arg(range.max));
    return parts.join(QStringLiteral(", "));
}

std::vector<numora::worksheet::Range> Read(const QString& text, std::int32_t largest)
{
    static const QRegularExpression range(
        QStringLiteral(R"(^\s*(\d{1,9})\s*(?:[-~～至]\s*(\d{1,9})\s*)?$)"));
    const QString listed = HalfWidth(text).trimmed();
    if (listed.isEmpty())
        throw numora::Error("范围是空的，请写成 1-9 这样");
    std::vector<numora::worksheet::Range> ranges;
    for (const QString& part : listed.split(QRegularExpression(QStringLiteral("[,，;；、]")))) {
        const QRegularExpressionMatch match = range.match(part);
        if (!match.hasMatch())
            throw numora::Error(QStringLiteral("看不懂范围“%1”，请写成 1-9 这样")
                                    .arg(part.trimmed())
                                    .toStdString());
        const int min = match.captured(1).toInt();
        const int max = match.hasCaptured(2) ? match.captured(2).toInt() : min;
        if (min > max)
            throw numora::Error(QStringLiteral("范围“%1”要把小的数写在前面，如 %2-%3")
                                    .arg(part.trimmed())
                                    .arg(max)
                                    .arg(min)
                                    .toStdString());
        if (max > largest)
            throw numora::Error(QStringLiteral("范围“%1”太大，最大只能到 %2")
                                    .arg(part.trimmed())
                                    .arg(largest)
                                    .toStdString());
        ranges.push_back({ min, max });
    }
    return ranges;
}

} // namespace range_text
