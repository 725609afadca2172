// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/system_design_file_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Two filters parted by ";;": the first is the one the dialog starts with, the second shows files
// of any name.
QString DesignFilter()
{
    return QStringLiteral("练习卷设计 (*.json);;所有文件 (*)");
}

} // namespace

QString SystemDesignFileDialogs::chooseDesignToOpen(QWidget* parent)
{
    // An empty string means the dialog was cancelled.
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("打开设计"), QString(), DesignFilter());
}

QString SystemDesignFileDialogs::chooseDesignSavePath(QWidget* parent)
{
    // Built by hand because the static getSaveFileName() offers no default suffix.
    QFileDialog dialog(parent, QStringLiteral("保存设计"), QString(), DesignFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix gets this one: "week" becomes "week.json".
    dialog.setDefaultSuffix(QStringLiteral("json"));
    // value(0) gives an empty string rather than failing on an empty list.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

DesignFileDialogs::UnsavedAnswer SystemDesignFileDialogs::askToSaveEdits(QWidget* parent)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("练习卷"),
        QStringLiteral("练习卷的设计改过了，还没有保存。要保存吗？"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Save)->setText(QStringLiteral("保存(&S)…"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("不保存(&N)"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    // Esc answers with the escape button, so it ends as Cancel and nothing is lost.
    switch (box.exec()) {
    case QMessageBox::Save:
        return UnsavedAnswer::Save;
    case QMessageBox::Discard:
        return UnsavedAnswer::Discard;
    default:
        return UnsavedAnswer::Cancel;
    }
}
