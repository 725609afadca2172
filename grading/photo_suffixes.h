// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace numora::grading {

/// The file name suffixes of the photos and scans that grading reads, in lower case: the
/// program's own image plugins need not read them (Qt for Windows reads no JPEG), the grader does.
inline QStringList PhotoSuffixes()
{
    return { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("bmp"), QStringLiteral("tif"), QStringLiteral("tiff"),
        QStringLiteral("webp") };
}

/// Whether a file's name says it is such a photo or scan.
inline bool NamedLikeAPhoto(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && PhotoSuffixes().contains(path.mid(dot + 1).toLower());
}

} // namespace numora::grading
