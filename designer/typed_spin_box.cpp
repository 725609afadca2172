// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/typed_spin_box.h"

#include "worksheet/typed_text.h"

QValidator::State TypedSpinBox::validate(QString& text, int& position) const
{
    // The box then shows the digits as it reads them; the text keeps its length.
    QString typed = HalfWidth(text);
    const QValidator::State state = QSpinBox::validate(typed, position);
    if (state != QValidator::Invalid)
        text = typed;
    return state;
}

int TypedSpinBox::valueFromText(const QString& text) const
{
    return QSpinBox::valueFromText(HalfWidth(text));
}

void TypedSpinBox::fixup(QString& text) const
{
    text = HalfWidth(text);
    QSpinBox::fixup(text);
}
