// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace numora::worksheet {
class SectionRefusal;
}

/// Why a design was refused, in the words the designer shows the teacher: the section named as
/// the window numbers it, with its heading, and the counts that keep it from a sheet.
QString RefusalText(const numora::worksheet::SectionRefusal& refusal);
