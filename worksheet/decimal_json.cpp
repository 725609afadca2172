// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/decimal_json.h"

#include "core/exact_number.h"

#include <QLocale>
#include <QString>

namespace numora::worksheet {

std::optional<std::int64_t> DecimalUnits(const QJsonValue& json, int places)
{
    if (!json.isDouble())
        return std::nullopt;
    // The shortest text that reads back as the same double is the text the file had, for any
    // number with up to 15 digits: from here on the digits are counted, not computed.
    const QString text = QString::number(json.toDouble(), 'g', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    if (whole.isEmpty() || whole.size() > 9 || fraction.size() > places)
        return std::nullopt;
    std::int64_t units = 0;
    for (const QChar digit : whole + fraction.leftJustified(places, QLatin1Char('0'))) {
        if (digit < QLatin1Char('0') || digit > QLatin1Char('9'))
            return std::nullopt; // a sign or an exponent
        units = units * 10 + (digit.unicode() - '0');
    }
    return units;
}

QJsonValue DecimalJson(std::int64_t units, int places)
{
    // Through the exact text, whose nearest double the JSON writer prints as that text again.
    return QJsonValue(
        QString::fromStdString(ExactNumber::Decimal(units, places).text()).toDouble());
}

} // namespace numora::worksheet
