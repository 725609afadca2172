// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the real program as a user would from a terminal, with no display at all.
namespace run_numora {

struct Run
{
    int exitCode = -1;
    QString out;
    QString error;
    QByteArray outBytes;
};

// A `launcher` command, when given, starts the program with the arguments after its own.
inline Run RunNumora(const QStringList& arguments, const QString& workingFolder = QString(),
    const QString& locale = QStringLiteral("C.UTF-8"), const QStringList& launcher = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LC_ALL"), locale);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    if (launcher.isEmpty())
        process.start(QStringLiteral(NUMORA_BINARY), arguments);
    else
        process.start(launcher.front(),
            launcher.mid(1) + QStringList { QStringLiteral(NUMORA_BINARY) } + arguments);
    if (!process.waitForFinished(120000))
        return {};
    const QByteArray out = process.readAllStandardOutput();
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(out), QString::fromUtf8(process.readAllStandardError()), out };
}

} // namespace run_numora
