// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/window_font.h"

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QString>
#include <QTextLayout>

/// What of `text`, laid out in `font`, is drawn from a font other than the two the program
/// carries, or with a missing glyph; empty when every glyph comes from the carried fonts.
inline QString GlyphsOutsideCarriedFonts(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QString family = run.rawFont().familyName();
        if (family != CarriedFontFamily() && family != CarriedQtFontFamily())
            return QStringLiteral("drawn with %1").arg(family);
        if (run.glyphIndexes().contains(0))
            return QStringLiteral("a glyph missing from %1").arg(family);
    }
    return {};
}
