// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/message_box_dialogs.h"

#include "app/window_font.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

#include <tuple>

QString ErrorReportText(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

namespace {

// A Chinese message ends with a Chinese full stop, unless it ends with a sign of its own.
QString ChineseReportText(const QString& message)
{
    if (message.isEmpty() || QStringLiteral("。！？.!?）)").contains(message.back()))
        return message;
    return message + u'。';
}

} // namespace

class MessageBoxDialogs::Chinese : public Dialogs
{
public:
    explicit Chinese(MessageBoxDialogs& boxes)
        : m_boxes(boxes)
    { }

    void showError(const QString& message) override
    {
        if (!m_boxes.m_boxOpen)
            m_boxes.open(QMessageBox::Critical, ChineseReportText(message), Button::Chinese);
    }
    void showMessage(const QString& text) override
    {
        if (m_boxes.m_boxOpen)
            m_boxes.m_waitingMessages.append({ text, Button::Chinese });
        else
            m_boxes.open(QMessageBox::NoIcon, text, Button::Chinese);
    }
    bool isBoxOpen() const override { return m_boxes.m_boxOpen; }

private:
    MessageBoxDialogs& m_boxes;
};

MessageBoxDialogs::MessageBoxDialogs(QString title)
    : m_title(std::move(title))
{ }

MessageBoxDialogs::~MessageBoxDialogs() = default;

Dialogs& MessageBoxDialogs::inChinese()
{
    if (!m_chinese)
        m_chinese = std::make_unique<Chinese>(*this);
    return *m_chinese;
}

void MessageBoxDialogs::showError(const QString& message)
{
    if (m_boxOpen)
        return;
    open(QMessageBox::Critical, ErrorReportText(message), Button::Ok);
}

void MessageBoxDialogs::showMessage(const QString& text)
{
    if (m_boxOpen) {
        m_waitingMessages.append({ text, Button::Ok });
        return;
    }
    open(QMessageBox::NoIcon, text, Button::Ok);
}

void MessageBoxDialogs::open(QMessageBox::Icon icon, const QString& text, Button button)
{
    m_boxOpen = true;
    QMetaObject::invokeMethod(
        &m_queue, [this, icon, text, button] { exec(icon, text, button); }, Qt::QueuedConnection);
}

void MessageBoxDialogs::exec(QMessageBox::Icon icon, const QString& text, Button button)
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
        // The button reads "OK" whatever language Qt's own texts are in; in the windows that
        // speak only Chinese, 确定.
        box->button(QMessageBox::Ok)
            ->setText(button == Button::Chinese ? QStringLiteral("确定") : QStringLiteral("OK"));
        box->setFont(InWindowFamilies(box->font()));
        box->setText(next);
        box->exec();
        delete box;
        if (m_waitingMessages.isEmpty())
            break;
        icon = QMessageBox::NoIcon;
        std::tie(next, button) = m_waitingMessages.takeFirst();
    }
    m_boxOpen = false;
}
