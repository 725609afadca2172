// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// Installs Qt's own texts in Simplified Chinese, carried in the program, so that the file and
/// print dialogs and the context menu of a text box read as the program's windows do (the carried
/// font draws them: PlainButtonsStyle). Returns false when the carried translation cannot be
/// read, and Qt's texts stay in English.
bool InstallQtTranslations();
