// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QResource>
#include <QStringList>

QString CarriedFontFamily()
{
    return QStringLiteral("Numora CJK");
}

QString CarriedQtFontFamily()
{
    return QStringLiteral("Numora CJK Qt");
}

namespace {

// Read where the resource lies (it is stored uncompressed): a copy of the font would add its
// size to the memory of the program, and the pages no text needs are never read.
bool AddResourceFont(const QString& path)
{
    const QResource font(path);
    if (!font.isValid() || font.compressionAlgorithm() != QResource::NoCompression)
        return QFontDatabase::addApplicationFont(path) >= 0;
    return QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
               reinterpret_cast<const char*>(font.data()), qsizetype(font.size())))
        >= 0;
}

} // namespace

bool LoadCarriedFont()
{
    static const bool loaded = AddResourceFont(QStringLiteral(":/fonts/numora-cjk.otf"));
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

QFont WithCarriedFonts(QFont font)
{
    // Registering a font reads all of it: the larger font waits for the first of Qt's windows.
    static const bool loaded = AddResourceFont(QStringLiteral(":/fonts/numora-cjk-qt.otf"));
    font = WithCarriedFont(font);
    if (loaded)
        font.setFamilies(font.families() << CarriedQtFontFamily());
    return font;
}

QFont InWindowFamilies(QFont font)
{
    LoadCarriedFont();
    // Asking for a family the system lacks costs a search through all its fonts for a stand-in,
    // which would not be taken: the carried font comes next. Only the installed families count,
    // not the aliases that hasFamily() would resolve first at a further cost: a stand-in that
    // answers to the name is not Tahoma.
    static const bool hasTahoma
        = QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive);
    // No further family after the carried font: Qt asks fontconfig for the fallbacks of every
    // font given fallback families as soon as it loads it, but of any other font only when a
    // character is missing from it, and the carried font lacks none of the program's own.
    QStringList families { CarriedFontFamily() };
    if (hasTahoma)
        families.prepend(QStringLiteral("Tahoma"));
    font.setFamilies(families);
    return font;
}

QFont WindowFont(int pixelSize)
{
    QFont font = InWindowFamilies(QFont());
    font.setPixelSize(pixelSize);
    return font;
}
