// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

/// The platform's style with the changes that make Qt's own widgets look and behave as the
/// program's, and buttons as on Windows:
/// - dialogs and menus draw their Chinese with the carried font, as the program's windows do;
/// - the buttons of dialogs (the OK of a message box, the Save and Cancel of a file dialog) carry
///   no icons. Some desktops give them icons, and finding one searches the desktop's icon themes:
///   that made the first box of a run, the end of the first game, about 11 ms later and the
///   program 1.8 MiB larger;
/// - Enter on a focused push button clicks it, in a window as in a dialog (Qt does so only for
///   the buttons of dialogs).
class PlainButtonsStyle : public QProxyStyle
{
public:
    /// Over `base`, or without one over the style the application would have had.
    explicit PlainButtonsStyle(QStyle* base = nullptr)
        : QProxyStyle(base)
    { }

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr, QStyleHintReturn* returnData = nullptr) const override;

    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
