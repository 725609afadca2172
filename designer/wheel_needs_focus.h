// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

// A list or number box in a scrolled form takes the mouse wheel only once it has the focus
// (clicked or tabbed to); otherwise the wheel goes on to the form, which scrolls, and no setting
// changes under a pointer that only passes over it.
class WheelNeedsFocus : public QObject
{
    Q_OBJECT

public:
    /// Makes `box` take the focus by click or Tab only, and the wheel only with the focus.
    static void apply(QWidget* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
