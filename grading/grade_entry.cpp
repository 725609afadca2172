// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/grade_entry.h"

#include "marking/marked_page.h"
#include "worksheet/command_line.h"
#include "worksheet/message_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>

#include <cstdio>

namespace {

// One of the module's functions, or null with the reason in `reason`. The module stands beside
// the program, or in the module folder relative to it; once loaded it stays.
QFunctionPointer ModuleFunction(const char* name, QString& reason)
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    for (const QString& folder :
        { programFolder.path(), programFolder.filePath(QStringLiteral(NUMORA_MODULE_DIR)) }) {
        QLibrary module(QDir(folder).filePath(QStringLiteral(NUMORA_GRADING_MODULE)));
        if (module.load()) {
            if (const QFunctionPointer function = module.resolve(name))
                return function;
        }
        // The reason of a module that is there but does not load says more than a missing one.
        if (reason.isEmpty() || QFileInfo::exists(module.fileName()))
            reason = module.errorString();
    }
    return nullptr;
}

QString CannotLoad(MessageLanguage language, const QString& reason)
{
    const QString message = language == MessageLanguage::Chinese
        ? QStringLiteral("无法载入批改模块 %1：%2")
        : QStringLiteral("Cannot load the grading module %1: %2");
    return message.arg(QStringLiteral(NUMORA_GRADING_MODULE), reason);
}

} // namespace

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
    QString reason;
    if (const auto grade
        = reinterpret_cast<GradeMarkedFunction>(ModuleFunction(GradeMarkedFunctionName, reason)))
        return grade(WithoutQtOptions(ProgramArguments(argc, argv)), CommandLineLanguage(),
            RebuildPrintedSheet, WriteMarkedPdf);
    std::fprintf(stderr, "%s\n", CannotLoad(CommandLineLanguage(), reason).toUtf8().constData());
    return GradeModuleFailure;
}

numora::grading::GradedPhoto ModuleGrader::operator()(const QString& path)
{
    // A module that failed to load is tried again at the next photo, so that a repaired
    // installation grades without a restart.
    QString reason;
    if (!m_gradePhoto)
        m_gradePhoto
            = reinterpret_cast<GradePhotoFunction>(ModuleFunction(GradePhotoFunctionName, reason));
    if (m_gradePhoto)
        return m_gradePhoto(path, RebuildPrintedSheet);
    numora::grading::GradedPhoto failed;
    failed.path = path;
    failed.outcome = numora::grading::GradingOutcome::NoModule;
    failed.message = CannotLoad(MessageLanguage::Chinese, reason);
    return failed;
}
