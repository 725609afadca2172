// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

class QPainter;
class QRectF;

// A QR code's modules, made with libqrencode: the largest kept small enough to print in a
// sheet's corner with modules a 150 dpi scan still reads.
struct QrSymbol
{
    /// Modules along a side.
    int size = 0;
    /// Row by row, true for a dark module.
    std::vector<bool> dark;
};

/// The smallest symbol that holds `text` with error correction M within UsualQrModules, else L
/// within UsualQrModules, else L within LargestQrModules; none when even that needs more, or in a
/// build without a QR encoder.
std::optional<QrSymbol> EncodeQrSymbol(const std::string& text);

/// Version 9: 53 modules of 0.4 mm make 21.2 mm.
inline constexpr int UsualQrModules = 53;
/// Version 13: 69 modules of 0.4 mm make 27.6 mm, room for a teacher's design of three sections
/// with their own headings.
inline constexpr int LargestQrModules = 69;

/// Paints the dark modules filling `square`, in black.
void PaintQrSymbol(QPainter& painter, const QRectF& square, const QrSymbol& symbol);
