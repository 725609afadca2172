// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/message_language.h"

#include <QLocale>
#include <QtGlobal>

MessageLanguage CommandLineLanguage()
{
#ifdef Q_OS_WIN
    return QLocale::system().language() == QLocale::Chinese ? MessageLanguage::Chinese
                                                            : MessageLanguage::English;
#else
    // The order in which the C library looks for the messages' locale.
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty())
            return value.startsWith("zh") ? MessageLanguage::Chinese : MessageLanguage::English;
    }
    return MessageLanguage::English;
#endif
}
