// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"

/// A section as the designer's boxes give it, checked before the engine sees it: a mistake the
/// engine would only word in English is refused in Chinese, naming the box as the window labels
/// it (numora::Error). Its listed problems are read with full-width digits and signs as ASCII.
numora::worksheet::Section CheckedSection(numora::worksheet::Section section);
