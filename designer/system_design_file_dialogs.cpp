// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/system_design_file_dialogs.h"

#include <QFileDialog>

namespace {

QString DesignFilter()
{
    return QStringLiteral("练习卷设计 (*.json);;所有文件 (*)");
}

} // namespace

QString SystemDesignFileDialogs::chooseDesignToOpen(QWidget* parent)
{
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("打开设计"), QString(), DesignFilter());
}

QString SystemDesignFileDialogs::chooseDesignSavePath(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("保存设计"), QString(), DesignFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("json"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}
