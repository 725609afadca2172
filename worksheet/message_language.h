// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The language a message is worded in: the windows speak Chinese; the command line speaks
// Chinese under a Chinese locale and English under any other.
enum class MessageLanguage { English, Chinese };

/// The command line's language, from the locale the program was started in: on Linux the first
/// of LC_ALL, LC_MESSAGES and LANG that is set, Chinese when it starts with "zh"; on Windows the
/// language of the system's locale.
MessageLanguage CommandLineLanguage();
