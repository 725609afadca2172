// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace numora::worksheet {

/// A design built into the program, for one thing a class practises.
struct Preset
{
    QString name; // Chinese, as typed after --preset
    QString description; // one line: what it practises
    QString term; // the school year's term that practises it, such as 一年级上
    QString file; // its design file's name under presets/, which a printed sheet's code names
};

/// The terms of the six school years, 一年级上 to 六年级下, in order.
const QStringList& SchoolTerms();

/// The built-in designs, in the order of the school year, term by term.
const std::vector<Preset>& Presets();

/// The design file text of the preset called `name`, exactly as built in. Throws numora::Error
/// naming the presets when there is none of that name.
QByteArray PresetDesignText(const QString& name);

} // namespace numora::worksheet
