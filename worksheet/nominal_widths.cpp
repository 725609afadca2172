// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/nominal_widths.h"

#include "app/window_font.h"
#include "worksheet/design_layout.h"

// Measures a text at the nominal size, divides by that size to get ems, and keeps the result by
// text for later calls.
NominalWidths::NominalWidths()
    : m_metrics(WindowFont(design_layout::NominalFontSize))
{ }

qreal NominalWidths::operator()(const QString& text)
{
    const auto known = m_widths.constFind(text);
    if (known != m_widths.cend())
        return *known;
    return *m_widths.insert(
        text, m_metrics.horizontalAdvance(text) / design_layout::NominalFontSize);
}
