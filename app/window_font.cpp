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
    QFont font;
    font.setFamilies(
        { QStringLiteral("Tahoma"), CarriedFontFamily(), QStringLiteral("Noto Sans CJK SC") });
    font.setPixelSize(pixelSize);
    return font;
}
