// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/refusal_text.h"

#include "worksheet/refusal_words.h"

// Hands the refusal to ChineseRefusalText and returns its wording unchanged.
QString RefusalText(const numora::worksheet::SectionRefusal& refusal)
{
    return ChineseRefusalText(refusal);
}
