// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/command_line.h"

#include <QLatin1StringView>

#include <algorithm>
#include <cstdio>
#include <iterator>

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>
#endif

namespace {

struct QtOption
{
    QLatin1StringView name;
    bool takesValue;
};

// The options that QGuiApplication, QApplication and the X11 platform take out of the command
// line, each as "-name" or "--name"; a value follows as the next argument.
constexpr QtOption QtOptions[] = {
    { QLatin1StringView("platform"), true },
    { QLatin1StringView("platformpluginpath"), true },
    { QLatin1StringView("platformtheme"), true },
    { QLatin1StringView("plugin"), true },
    { QLatin1StringView("qwindowgeometry"), true },
    { QLatin1StringView("qwindowtitle"), true },
    { QLatin1StringView("qwindowicon"), true },
    { QLatin1StringView("session"), true },
    { QLatin1StringView("style"), true },
    { QLatin1StringView("stylesheet"), true },
    { QLatin1StringView("qmljsdebugger"), true },
    { QLatin1StringView("reverse"), false },
    { QLatin1StringView("widgetcount"), false },
    { QLatin1StringView("testability"), false },
    { QLatin1StringView("qdevel"), false },
#ifndef Q_OS_WIN
    { QLatin1StringView("display"), true },
    { QLatin1StringView("geometry"), true },
    { QLatin1StringView("title"), true },
    { QLatin1StringView("icon"), true },
    { QLatin1StringView("name"), true },
    { QLatin1StringView("visual"), true },
    { QLatin1StringView("nograb"), false },
    { QLatin1StringView("dograb"), false },
#endif
};

// These also take their value after "=", as in "-style=fusion".
constexpr QLatin1StringView QtOptionsWithInlineValue[] = { QLatin1StringView("style"),
    QLatin1StringView("stylesheet"), QLatin1StringView("qmljsdebugger") };

} // namespace

QStringList ProgramArguments([[maybe_unused]] int argc, [[maybe_unused]] char* argv[])
{
    QStringList arguments;
#ifdef Q_OS_WIN
    // argv holds the arguments in the ANSI code page, which loses every character outside it (a
    // Chinese file name); Qt reads the wide command line, and so does the program.
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            arguments.append(QString::fromWCharArray(wide[i]));
        LocalFree(wide);
    }
#else
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
#endif
    return arguments;
}

QStringList WithoutQtOptions(const QStringList& arguments)
{
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QStringView name = arguments[i];
        if (name.startsWith(u"--"))
            name = name.mid(1);
        if (!name.startsWith(u'-') || name.size() < 2) {
            rest.append(arguments[i]);
            continue;
        }
        name = name.mid(1);

        const qsizetype equals = name.indexOf(u'=');
        if (equals > 0) {
            const QStringView inlineName = name.left(equals);
            const bool isQtOption = std::any_of(std::begin(QtOptionsWithInlineValue),
                std::end(QtOptionsWithInlineValue),
                [inlineName](QLatin1StringView option) { return inlineName == option; });
            if (!isQtOption)
                rest.append(arguments[i]);
            continue;
        }
        const auto option = std::find_if(std::begin(QtOptions), std::end(QtOptions),
            [name](const QtOption& candidate) { return name == candidate.name; });
        if (option == std::end(QtOptions))
            rest.append(arguments[i]);
        else if (option->takesValue)
            ++i;
    }
    return rest;
}

void DropQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}
