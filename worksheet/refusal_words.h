// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace numora::worksheet {
class SectionRefusal;
}

/// Why a design was refused, in Chinese, as the designer and the command line under a Chinese
/// locale say it: the section named as the designer numbers it, with its heading, and the counts
/// that keep it from a sheet.
QString ChineseRefusalText(const numora::worksheet::SectionRefusal& refusal);
