// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QtGlobal>

/// The arguments after the program's name, as the user typed them.
QStringList ProgramArguments(int argc, char* argv[]);

/// The arguments without Qt's own options (`-platform NAME`, `--style NAME`, `-reverse`, ...)
/// and their values, which Qt takes out of every Qt program's command line.
QStringList WithoutQtOptions(const QStringList& arguments);

/// Qt's own warnings (a missing runtime folder, font substitutions) are no business of the
/// command line's user: standard error carries only the program's messages. A message handler.
void DropQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message);
