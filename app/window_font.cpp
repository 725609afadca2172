#include "app/window_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

QString CarriedFontFamily()
{
    return QStringLiteral("Numora CJK");
}

bool LoadCarriedFont()
{
    static const bool loaded = [] {
        if (QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/numora-cjk.otf")) < 0)
            return false;
        QFont font = QApplication::font();
        QStringList families = font.families();
        if (families.isEmpty())
            families.append(font.family());
        families.append(CarriedFontFamily());
        font.setFamilies(families);
        QApplication::setFont(font);
        return true;
    }();
    return loaded;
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
