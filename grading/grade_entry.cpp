// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/grade_entry.h"

#include "worksheet/command_line.h"
#include "worksheet/message_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>

#include <cstdio>

bool IsGradeCommandLine(int argc, char* argv[])
{
    return argc > 1
        && WithoutQtOptions(ProgramArguments(argc, argv)).contains(QStringLiteral("--grade"));
}

int RunGradeCommand(int argc, char* argv[])
{
#ifndef Q_OS_WIN
    // No display is needed: a sheet is rebuilt, laid out in its fonts, without a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // For the program's folder, Qt's image plugins that read a photo's size, and the fonts that
    // lay a rebuilt sheet out as it was printed.
    qInstallMessageHandler(DropQtMessages);
    QGuiApplication application(argc, argv);
    // The module stands beside the program, or in the module folder relative to it.
    const QDir programFolder(QCoreApplication::applicationDirPath());
    QString reason;
    for (const QString& folder :
        { programFolder.path(), programFolder.filePath(QStringLiteral(NUMORA_MODULE_DIR)) }) {
        QLibrary module(QDir(folder).filePath(QStringLiteral(NUMORA_GRADING_MODULE)));
        if (module.load()) {
            if (const auto grade
                = reinterpret_cast<GradeFunction>(module.resolve(GradeFunctionName)))
                return grade(WithoutQtOptions(ProgramArguments(argc, argv)), CommandLineLanguage(),
                    RebuildPrintedSheet);
        }
        if (reason.isEmpty() || QFileInfo::exists(module.fileName()))
            reason = module.errorString();
    }
    const QString message = CommandLineLanguage() == MessageLanguage::Chinese
        ? QStringLiteral("无法载入批改模块 %1：%2")
        : QStringLiteral("Cannot load the grading module %1: %2");
    std::fprintf(stderr, "%s\n",
        message.arg(QStringLiteral(NUMORA_GRADING_MODULE), reason).toUtf8().constData());
    return GradeModuleFailure;
}
