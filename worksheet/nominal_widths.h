// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFontMetricsF>
#include <QHash>
#include <QString>

/// Widths of texts in ems of the designed pages' nominal type size, each text measured once. A
/// text's width depends on the text alone, so the pages of one sheet share theirs: laying out the
/// sheet, its answer page and painting them then measure each of its texts once.
class NominalWidths
{
public:
    NominalWidths();
    qreal operator()(const QString& text);
    /// The nominal type's metrics, for texts measured in parts rather than whole.
    const QFontMetricsF& metrics() const { return m_metrics; }

private:
    QFontMetricsF m_metrics;
    QHash<QString, qreal> m_widths;
};
