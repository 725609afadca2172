#pragma once

#include <QProxyStyle>

/// The platform's style with one change: the buttons of dialogs (the OK of a message box, the
/// Save and Cancel of a file dialog) carry no icons, as on Windows. Some desktops give them
/// icons, and finding one searches the desktop's icon themes: that made the first box of a run,
/// the end of the first game, about 11 ms later and the program 1.8 MiB larger.
class PlainButtonsStyle : public QProxyStyle
{
public:
    /// Over `base`, or without one over the style the application would have had.
    explicit PlainButtonsStyle(QStyle* base = nullptr)
        : QProxyStyle(base)
    { }

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr, QStyleHintReturn* returnData = nullptr) const override;
};
