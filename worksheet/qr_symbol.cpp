// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/qr_symbol.h"

#include <QPainter>
#include <QPainterPath>

#ifndef NUMORA_NO_QR_CODE
#include <qrencode.h>
#endif

#include <memory>
#include <utility>

std::optional<QrSymbol> EncodeQrSymbol(const std::string& text)
{
#ifdef NUMORA_NO_QR_CODE
    (void)text;
    return std::nullopt;
#else
    // The smaller symbol first: M within the usual size, then L, then L up to the largest.
    const std::pair<QRecLevel, int> tries[] = { { QR_ECLEVEL_M, UsualQrModules },
        { QR_ECLEVEL_L, UsualQrModules }, { QR_ECLEVEL_L, LargestQrModules } };
    for (const auto& [level, largest] : tries) {
        // Case-sensitive, so that the alphanumeric mode is used where the text allows it.
        const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
            QRcode_encodeString(text.c_str(), 0, level, QR_MODE_8, 1), &QRcode_free);
        if (!code || code->width > largest)
            continue;
        QrSymbol symbol;
        symbol.size = code->width;
        const auto modules = static_cast<std::size_t>(code->width * code->width);
        symbol.dark.resize(modules);
        for (std::size_t i = 0; i < modules; ++i)
            symbol.dark[i] = (code->data[i] & 1) != 0;
        return symbol;
    }
    return std::nullopt;
#endif
}

void PaintQrSymbol(QPainter& painter, const QRectF& square, const QrSymbol& symbol)
{
    if (symbol.size == 0)
        return;
    const qreal module = square.width() / symbol.size;
    // One path of the dark runs of each row, filled at once: no seams between modules.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (int row = 0; row < symbol.size; ++row) {
        int column = 0;
        while (column < symbol.size) {
            const auto at = [&](int c) {
                return symbol.dark[static_cast<std::size_t>(row * symbol.size + c)];
            };
            if (!at(column)) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < symbol.size && at(column))
                ++column;
            path.addRect(QRectF(square.left() + first * module, square.top() + row * module,
                (column - first) * module, module));
        }
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(path);
    painter.restore();
}
