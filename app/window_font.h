// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

/// The family of the font the program carries for its Chinese texts: a subset of Noto Sans CJK
/// SC holding the characters the program can show (assets/make_font_subset.py), under a name of
/// its own so that it never stands in for the system's fonts.
QString CarriedFontFamily();

/// Registers the carried font. Only the first call does anything; returns whether the font is
/// registered.
bool LoadCarriedFont();

/// `font` with the carried font behind it, for texts drawn in the platform's own font (message
/// boxes): their Latin text keeps that font, their Chinese characters come from the carried one.
QFont WithCarriedFont(QFont font);

/// The family of the second carried font: the characters of Qt's own Chinese texts (its dialogs
/// and menus) that the first lacks.
QString CarriedQtFontFamily();

/// `font` with both carried fonts behind it, for Qt's own dialogs and menus; registers the second
/// at the first call.
QFont WithCarriedFonts(QFont font);

/// `font` at its own size in the families of WindowFont(), for the program's message boxes: their
/// texts are the program's own, and the windows' font is loaded already, where the platform's
/// would be loaded, with a search for its fallbacks, when the first box of a run opens.
QFont InWindowFamilies(QFont font);

/// Tahoma at `pixelSize` pixels where the system has it. Tahoma has no Chinese characters: the
/// texts take theirs, and where Tahoma is missing all of them, from the carried font, and a
/// character it lacks comes from the system's fonts.
QFont WindowFont(int pixelSize);
