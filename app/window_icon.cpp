// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_icon.h"

#include <QFile>
#include <QImage>
#include <QPixmap>

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : { 16, 24, 32, 48 }) {
        // Written by assets/make_icon.py: red, green, blue and alpha bytes, row by row.
        QFile file(QStringLiteral(":/icon-%1.rgba").arg(size));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray pixels = file.readAll();
        if (pixels.size() != qsizetype(size) * size * 4)
            continue;
        const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), size, size, size * 4,
            QImage::Format_RGBA8888);
        // The conversion copies the pixels out of `pixels`, which the image only borrows.
        icon.addPixmap(
            QPixmap::fromImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
    }
    return icon;
}
