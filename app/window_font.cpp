#include "app/window_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

QString CarriedFontFamily()
{
    return QStringLiteral("Numora CJK");
}

bool LoadCarriedFont()
{
    static const bool loaded
        = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/numora-cjk.otf")) >= 0;
    return loaded;
}

QFont WithCarriedFont(QFont font)
{
    LoadCarriedFont();
    // The family the font resolves to, not a generic name such as "Sans Serif": Qt would take
    // the carried font's Latin glyphs over a generic name's font.
    font.setFamilies({ QFontInfo(font).family(), CarriedFontFamily() });
    return font;
}

QFont WindowFont(int pixelSize)
{
    LoadCarriedFont();
    // Asking for a family the system lacks costs a search through all its fonts for a stand-in,
    // which would not be taken: the carried font comes next.
    static const bool hasTahoma = QFontDatabase::hasFamily(QStringLiteral("Tahoma"));
    QStringList families { CarriedFontFamily(), QStringLiteral("Noto Sans CJK SC") };
    if (hasTahoma)
        families.prepend(QStringLiteral("Tahoma"));
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    return font;
}
