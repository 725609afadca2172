#include "app/window_font.h"

#include <QStringList>

QFont WindowFont(int pixelSize)
{
    QFont font;
    font.setFamilies({ QStringLiteral("Tahoma"), QStringLiteral("Noto Sans CJK SC") });
    font.setPixelSize(pixelSize);
    return font;
}
