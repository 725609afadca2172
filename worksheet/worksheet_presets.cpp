// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/worksheet_presets.h"

#include "core/error.h"

#include <QFile>
#include <QStringList>

#include <array>

namespace numora::worksheet {

namespace {

// Serves the built-in worksheet designs from one constant table that pairs each design's display
// texts with its resource file. Presets converts the table to Qt strings once and shares the
// result, while PresetDesignText searches the table itself and reads the matching resource on each
// call. SchoolTerms builds its list separately, so the term texts in the table have to be spelled
// the same way. The array's length is written out, so adding a row means raising that number too.
struct PresetFile
{
    const char* term;
    // The lookup key: PresetDesignText compares it exactly and stops at the first match, so two
    // rows with the same name would hide the later one.
    const char* name;
    // Bare file name without folder or extension, kept to ASCII because it is read as Latin-1 when
    // the resource path is built.
    const char* file;
    const char* description;
};

// Each preset's design is a file under presets/, compiled in as a resource; a preset is added
// with its file and one line here, in its term's place.
constexpr std::array<PresetFile, 51> PresetFiles { {
    { "一年级上", "10以内加减", "add-sub-within-10", "10以内的加法和减法口算" },
    { "一年级上", "10以内填空", "blank-within-10", "10以内加减法填空：（　）+3=7、8-（　）=5" },
    { "一年级上", "20以内进位加法", "carry-add-within-20",
        "一位数加一位数，每题都要进位（凑十法），口算和填空" },
    { "一年级上", "20以内不进位加法和不退位减法", "teens-no-carry-within-20",
        "十几加减一位数，不进位、不退位：13+5、17-4" },
    { "一年级上", "一年级上册综合练习", "review-grade-1-first",
        "10以内加减、20以内进位加法和填空" },
    { "一年级上", "20以内比大小", "compare-within-20", "20以内的算式和数比大小，在○里填>、<或=" },
    { "一年级下", "20以内退位减法", "borrow-sub-within-20",
        "十几减一位数，每题都要退位（破十法），口算和填空" },
    { "一年级下", "20以内加减混合", "add-sub-within-20",
        "20以内的加法和减法混合口算，不出加0、减0" },
    { "一年级下", "整十数加减", "tens-add-sub", "整十数加整十数、整十数减整十数，和不超过100" },
    { "一年级下", "两位数加一位数", "two-digit-and-one-digit", "两位数加减一位数，100以内" },
    { "一年级下", "两位数加减（不进位不退位）", "two-digit-no-carry",
        "两位数加两位数不进位、两位数减两位数不退位" },
    { "一年级下", "一年级下册综合练习", "review-grade-1-second",
        "20以内退位减法、100以内加减和填空" },
    { "二年级上", "100以内进位加法和退位减法", "carry-borrow-within-100",
        "100以内的加法每题进位、减法每题退位" },
    { "二年级上", "100以内进位加法竖式", "vertical-carry-add-within-100",
        "两位数加两位数，每题进位，列竖式计算" },
    { "二年级上", "100以内退位减法竖式", "vertical-borrow-sub-within-100",
        "两位数减两位数，每题退位，列竖式计算" },
    { "二年级上", "连加连减", "chains-add-sub", "100以内三个数的连加、连减和加减混合" },
    { "二年级上", "连加连减竖式", "vertical-chains-add-sub",
        "100以内三个两位数的连加、连减和加减混合，列竖式计算" },
    { "二年级上", "表内乘法", "times-table", "九九乘法表里的乘法，口算和填空" },
    { "二年级上", "二年级上册综合练习", "review-grade-2-first", "表内乘法、100以内加减和竖式" },
    { "二年级下", "表内除法", "table-division", "用乘法口诀求商，除得尽" },
    { "二年级下", "有余数除法", "division-remainder", "商是一位数的除法，每题都有余数" },
    { "二年级下", "整百整千数加减", "hundreds-thousands-add-sub", "万以内的整百、整千数加减口算" },
    { "二年级下", "二年级下册综合练习", "review-grade-2-second",
        "表内除法、有余数除法、整百整千数加减和填空" },
    { "三年级上", "两位数加减两位数", "two-digit-add-sub", "两位数加两位数、两位数减两位数的口算" },
    { "三年级上", "三位数加减竖式", "vertical-three-digit", "三位数加减法，列竖式计算" },
    { "三年级上", "两位数乘一位数", "two-digit-times-one", "两位数乘一位数的口算与笔算" },
    { "三年级上", "多位数乘一位数竖式", "vertical-times-one-digit", "三位数乘一位数，列竖式计算" },
    { "三年级上", "分数比大小", "compare-fractions",
        "分母相同的分数比大小，同分母分数加减后再比大小，都不超过1：2/5○3/5" },
    { "三年级上", "三年级上册综合练习", "review-grade-3-first",
        "两位数加减两位数、两位数乘一位数的口算，三位数加减和乘一位数的竖式" },
    { "三年级下", "除数是一位数的除法口算", "one-digit-divisor",
        "两位数除以一位数，商是两位数，除得尽" },
    { "三年级下", "除数是一位数的除法竖式", "vertical-one-digit-divisor",
        "三位数除以一位数，商是两位数或三位数，有的有余数" },
    { "三年级下", "两位数乘两位数竖式", "vertical-two-digit-times-two",
        "两位数乘两位数，列竖式计算" },
    { "三年级下", "三年级下册综合练习", "review-grade-3-second", "乘除法口算和竖式" },
    { "四年级上", "三位数乘两位数竖式", "vertical-three-digit-times-two",
        "三位数乘两位数，列竖式计算" },
    { "四年级上", "除数是两位数的除法竖式", "vertical-two-digit-divisor",
        "三位数除以两位数，有的有余数，列竖式计算" },
    { "四年级上", "除数是整十数的除法口算", "tens-divisor",
        "整十、整百数除以整十数，商是一位数：240÷30" },
    { "四年级上", "四年级上册综合练习", "review-grade-4-first",
        "整十数乘除的口算，三位数乘除以两位数的竖式" },
    { "四年级下", "四则混合运算", "mixed-operations", "三个数的四则混合运算，先乘除后加减" },
    { "四年级下", "带括号的四则混合运算", "brackets-mixed-operations",
        "三个数的四则混合运算，一半带小括号：(36+24)÷5" },
    { "四年级下", "脱式计算", "stepwise-mixed-operations",
        "三个数和四个数的四则混合运算，有小括号和中括号，一步一行写出过程" },
    { "四年级下", "小数加减", "decimal-add-sub", "一位小数和两位小数的加减口算" },
    { "四年级下", "小数加减竖式", "vertical-decimal-add-sub", "小数点对齐，列竖式计算小数加减" },
    { "四年级下", "小数比大小", "compare-decimals",
        "一位小数和两位小数比大小（3.5○3.45、3.5○3.50），小数加减后再比大小" },
    { "五年级上", "小数乘法", "decimal-multiplication", "一位小数乘一位小数的口算和竖式" },
    { "五年级上", "小数除法", "decimal-division", "除得尽的小数除法，口算和除法竖式" },
    { "五年级下", "同分母分数加减", "fraction-same-denominator",
        "分母相同的分数加减，得数约成最简" },
    { "五年级下", "异分母分数加减", "fraction-different-denominators",
        "分母不同的分数加减，先通分再计算，得数约成最简" },
    { "五年级下", "约分和通分", "reduce-fractions", "把分数约成最简分数；把两个分数通分" },
    { "六年级上", "分数乘法", "fraction-multiplication", "分数乘分数、分数和整数相乘" },
    { "六年级上", "分数除法", "fraction-division", "分数除以分数、分数和整数相除" },
    { "六年级下", "六年级下册总复习", "review-grade-6-second", "小数口算、分数口算和脱式计算" },
} };

} // namespace

// Built on the first call and then shared, so the returned reference stays good until the
// program's static objects are destroyed. C++ makes this initialisation run once even when several
// threads call together.
const QStringList& SchoolTerms()
{
    static const QStringList terms = [] {
        QStringList list;
        // The halves run inside the years, which gives school order: 一年级上, 一年级下, 二年级上 and so on, 6
        // × 2 = 12 terms.
        for (const char* year : { "一", "二", "三", "四", "五", "六" })
            for (const char* half : { "上", "下" })
                list << QString::fromUtf8(year) + QStringLiteral("年级") + QString::fromUtf8(half);
        return list;
    }();
    return terms;
}

// Converts the table on the first call and hands out the same vector afterwards. The order is that
// of the table's rows, so a row put outside its term's group would also appear out of place here.
const std::vector<Preset>& Presets()
{
    static const std::vector<Preset> presets = [] {
        std::vector<Preset> list;
        // Preset's fields come in a different order from PresetFile's: name, description, term,
        // file. All four are QString, so a mix-up would still compile.
        for (const PresetFile& file : PresetFiles)
            list.push_back({ QString::fromUtf8(file.name), QString::fromUtf8(file.description),
                QString::fromUtf8(file.term), QString::fromUtf8(file.file) });
        return list;
    }();
    return presets;
}

// Walks the table row by row and reads the design on a match; the text is not cached or parsed
// here. Both failures, an unknown name and a resource that will not open, leave as Error.
QByteArray PresetDesignText(const QString& name)
{
    for (const PresetFile& preset : PresetFiles) {
        if (name != QString::fromUtf8(preset.name))
            continue;
        // For example, add-sub-within-10 becomes :/presets/add-sub-within-10.json, where the
        // leading colon selects Qt's compiled-in resources.
        QFile file(QStringLiteral(":/presets/%1.json").arg(QLatin1String(preset.file)));
        if (!file.open(QIODevice::ReadOnly))
            throw Error("The preset " + name.toStdString() + " is missing from the program");
        return file.readAll();
    }
    // Reached when no row matched, so the list of names is put together just for the error
    // message.
    QStringList names;
    for (const PresetFile& preset : PresetFiles)
        names << QString::fromUtf8(preset.name);
    // Both values go into one arg call, which fills the placeholders in a single pass. With
    // chained calls, a typed name containing %2 would itself be replaced by the list.
    throw Error(QStringLiteral("No preset is called %1; the presets are: %2")
                    .arg(name, names.join(QStringLiteral(", ")))
                    .toStdString());
}

} // namespace numora::worksheet
