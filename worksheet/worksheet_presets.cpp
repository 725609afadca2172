// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/worksheet_presets.h"

#include "core/error.h"

#include <QFile>
#include <QStringList>

#include <array>

namespace numora::worksheet {

namespace {

struct PresetFile
{
    const char* name;
    const char* file;
    const char* description;
};

// Each preset's design is a file under presets/, compiled in as a resource.
constexpr std::array<PresetFile, 14> PresetFiles { {
    { "10以内加减", "add-sub-within-10", "10以内的加法和减法口算" },
    { "20以内进位加法", "carry-add-within-20", "一位数加一位数，每题都要进位（凑十法）" },
    { "20以内退位减法", "borrow-sub-within-20", "十几减一位数，每题都要退位（破十法）" },
    { "20以内加减混合", "add-sub-within-20", "20以内的加法和减法混合口算，不出加0、减0" },
    { "整十数加减", "tens-add-sub", "整十数加整十数、整十数减整十数，和不超过100" },
    { "两位数加减（不进位不退位）", "two-digit-no-carry",
        "两位数加两位数不进位、两位数减两位数不退位" },
    { "100以内进位加法和退位减法", "carry-borrow-within-100",
        "100以内的加法每题进位、减法每题退位" },
    { "连加连减", "chains-add-sub", "100以内三个数的连加、连减和加减混合" },
    { "表内乘法", "times-table", "九九乘法表里的乘法" },
    { "表内除法", "table-division", "用乘法口诀求商，除得尽" },
    { "有余数除法", "division-remainder", "商是一位数的除法，每题都有余数" },
    { "两位数乘一位数", "two-digit-times-one", "两位数乘一位数的口算与笔算" },
    { "三位数加减竖式", "vertical-three-digit", "三位数加减法，列竖式计算" },
    { "四则混合运算", "mixed-operations", "三个数的四则混合运算，先乘除后加减" },
} };

} // namespace

const std::vector<Preset>& Presets()
{
    static const std::vector<Preset> presets = [] {
        std::vector<Preset> list;
        for (const PresetFile& file : PresetFiles)
            list.push_back({ QString::fromUtf8(file.name), QString::fromUtf8(file.description) });
        return list;
    }();
    return presets;
}

QByteArray PresetDesignText(const QString& name)
{
    for (const PresetFile& preset : PresetFiles) {
        if (name != QString::fromUtf8(preset.name))
            continue;
        QFile file(QStringLiteral(":/presets/%1.json").arg(QLatin1String(preset.file)));
        if (!file.open(QIODevice::ReadOnly))
            throw Error("The preset " + name.toStdString() + " is missing from the program");
        return file.readAll();
    }
    QStringList names;
    for (const PresetFile& preset : PresetFiles)
        names << QString::fromUtf8(preset.name);
    throw Error(QStringLiteral("No preset is called %1; the presets are: %2")
                    .arg(name, names.join(QStringLiteral(", ")))
                    .toStdString());
}

} // namespace numora::worksheet
