// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application_title.h"

// Cuts by index: without a separator both searches give -1, so the name starts at 0; a name such
// as ".abc" ends empty.
QString ApplicationTitle(const QString& programPath)
{
    const qsizetype folderEnd
        = std::max(programPath.lastIndexOf(u'/'), programPath.lastIndexOf(u'\\'));
    QString name = programPath.mid(folderEnd + 1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    return name.left(1).toUpper() + name.mid(1).toLower();
}
