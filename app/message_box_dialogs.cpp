// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/message_box_dialogs.h"

#include "app/window_font.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

QString ErrorReportText(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

MessageBoxDialogs::MessageBoxDialogs(QString title)
    : m_title(std::move(title))
{ }

void MessageBoxDialogs::showError(const QString& message)
{
    if (m_boxOpen)
        return;
    open(QMessageBox::Critical, ErrorReportText(message));
}

void MessageBoxDialogs::showMessage(const QString& text)
{
    if (m_boxOpen) {
        m_waitingMessages.append(text);
        return;
    }
    open(QMessageBox::NoIcon, text);
}

void MessageBoxDialogs::open(QMessageBox::Icon icon, const QString& text)
{
    m_boxOpen = true;
    QMetaObject::invokeMethod(
        &m_queue, [this, icon, text] { exec(icon, text); }, Qt::QueuedConnection);
}

void MessageBoxDialogs::exec(QMessageBox::Icon icon, const QString& text)
{
    QString next = text;
    for (;;) {
        // Timers go on ticking inside the box's own event loop; the open flag keeps their
        // failures from opening a second box.
        // Made empty, its text set once the box has its font: a text set at once would be laid
        // out first in the platform's font, which nothing else loads.
        QPointer<QMessageBox> box = new QMessageBox(
            icon, m_title, QString(), QMessageBox::Ok, QApplication::activeWindow());
        // A setting's text such as <b>5</b> is shown as typed, never read as markup; and, as in
        // a Windows message box, it is not selected with the mouse, which would also lay it
        // out as a document.
        box->setTextFormat(Qt::PlainText);
        box->setTextInteractionFlags(Qt::NoTextInteraction);
        box->setEscapeButton(QMessageBox::Ok);
        // The button reads "OK" whatever language Qt's own texts are in.
        box->button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
        box->setFont(InWindowFamilies(box->font()));
        box->setText(next);
        box->exec();
        delete box;
        if (m_waitingMessages.isEmpty())
            break;
        icon = QMessageBox::NoIcon;
        next = m_waitingMessages.takeFirst();
    }
    m_boxOpen = false;
}
