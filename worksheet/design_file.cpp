// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/design_file.h"

#include "core/error.h"
#include "core/exact_number.h"
#include "core/worksheet_limits.h"
#include "core/worksheet_problem.h"
#include "worksheet/decimal_json.h"
#include "worksheet/header_fields.h"
#include "worksheet/json_field_lines.h"
#include "worksheet/typed_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>

namespace numora::worksheet {

namespace {

// One row of a table that ties a value to its text in the file. The same tables serve both
// directions: FieldReader::namedValue goes from text to value, and NameOf from value to text. A
// value without a row is refused on reading and written as an empty text.
template <typename Value> struct Name
{
    Value value;
    const char* text;
};

constexpr auto KindNames = std::to_array<Name<ProblemKind>>({
    { ProblemKind::Result, "result" },
    { ProblemKind::Blank, "blank" },
    { ProblemKind::Vertical, "vertical" },
    { ProblemKind::Compare, "compare" },
    { ProblemKind::Stepwise, "stepwise" },
    { ProblemKind::Reduce, "reduce" },
    { ProblemKind::CommonDenominator, "common_denominator" },
});
// Where a table gives its size, the size has to follow the rows: a row too many does not compile,
// but a row too few leaves an element with a null text at the end.
constexpr std::array<Name<CompareSides>, 3> SidesNames { {
    { CompareSides::ProblemNumber, "problem-number" },
    { CompareSides::ProblemProblem, "problem-problem" },
    { CompareSides::NumberNumber, "number-number" },
} };
constexpr std::array<Name<FractionAnswer>, 2> FractionAnswerNames { {
    { FractionAnswer::Mixed, "mixed" },
    { FractionAnswer::Improper, "improper" },
} };
// The first name of each operation is the one written back.
constexpr std::array<Name<Operation>, 6> OperationNames { {
    { Operation::Add, "+" },
    { Operation::Subtract, "-" },
    { Operation::Multiply, "×" },
    { Operation::Divide, "÷" },
    { Operation::Multiply, "*" },
    { Operation::Divide, "/" },
} };
constexpr std::array<Name<ColumnRule>, 3> ColumnRuleNames { {
    { ColumnRule::Any, "any" },
    { ColumnRule::None, "none" },
    { ColumnRule::Some, "some" },
} };
constexpr std::array<Name<RemainderRule>, 3> RemainderNames { {
    { RemainderRule::None, "none" },
    { RemainderRule::Some, "some" },
    { RemainderRule::Any, "any" },
} };
constexpr std::array<Name<BracketRule>, 3> BracketNames { {
    { BracketRule::None, "none" },
    { BracketRule::Some, "some" },
    { BracketRule::Any, "any" },
} };
// The value is that of `avoidTrivial`, so "avoid" is true and "allow" is false.
constexpr std::array<Name<bool>, 2> TrivialNames { {
    { false, "allow" },
    { true, "avoid" },
} };

// Each field of the format with its label in the designer, which a Chinese message names.
constexpr auto FieldLabels = std::to_array<std::pair<const char*, const char*>>({
    { "title", "标题" },
    { "columns", "列数" },
    { "seed", "卷号" },
    { "sections", "各节" },
    { "kind", "题型" },
    { "operations", "运算" },
    { "terms", "项数" },
    { "operands", "运算数的范围" },
    { "step", "都是几的倍数" },
    { "result", "得数范围" },
    { "carry", "进位" },
    { "borrow", "退位" },
    { "remainder", "余数" },
    { "trivial", "避开简单题" },
    { "count", "题数" },
    { "heading", "小标题" },
    { "problems", "列出的题" },
    { "mix", "各运算的比例" },
    { "fields", "表头" },
    { "sides", "比大小的两边" },
    { "brackets", "括号" },
    { "decimals", "小数位数" },
    { "quotient_places", "商的小数位数" },
    { "fractions", "分数" },
    { "denominators", "分母范围" },
    { "same_denominator", "同分母" },
    { "improper", "假分数" },
    { "whole_operands", "整数与分数" },
    { "fraction_answer", "得数写成" },
});

// These two lists decide what onlyKnown lets through. A new field needs its name here as well as
// the code that reads it, or each file that uses it is refused; a label in FieldLabels lets the
// Chinese messages name it.
constexpr std::initializer_list<const char*> DesignFields { "title", "columns", "seed", "sections",
    "fields" };
constexpr std::initializer_list<const char*> SectionFields { "kind", "operations", "terms",
    "operands", "step", "result", "carry", "borrow", "remainder", "trivial", "count", "heading",
    "problems", "mix", "sides", "brackets", "decimals", "quotient_places", "fractions",
    "denominators", "same_denominator", "improper", "whole_operands", "fraction_answer" };

// A message in both languages; the reader words it in the one asked for.
struct Words
{
    QString english;
    QString chinese;

    // The reference points into this object, so a temporary Words must be used up within the same
    // expression, as the callers here do.
    const QString& in(MessageLanguage language) const
    {
        return language == MessageLanguage::Chinese ? chinese : english;
    }
};

QString Label(const QString& field)
{
    // A field without a label gives an empty string, and Where then quotes the field's own name.
    // That happens for fields the format does not know and for the paths of repeated keys inside
    // nested objects.
    for (const auto& [key, label] : FieldLabels) {
        if (field == QLatin1String(key))
            return QString::fromUtf8(label);
    }
    return {};
}

// "line 3: section 2, carry: " or "第 3 行，第 2 节的“进位”（carry）："; `section` from 1, 0 for
// the design's own fields; no field for the section itself.
QString Where(MessageLanguage language, int line, int section, const QString& field)
{
    if (language == MessageLanguage::English) {
        QStringList parts;
        if (section > 0)
            parts << QStringLiteral("section %1").arg(section);
        // An empty field adds no part, so a complaint about a whole section reads "section 2: "
        // with no comma left over.
        if (!field.isEmpty())
            parts << field;
        const QString where = parts.join(QStringLiteral(", ")) + QStringLiteral(": ");
        // A line of 0 stands for none, and the message then starts with the section or the field.
        return line > 0 ? QStringLiteral("line %1: ").arg(line) + where : where;
    }
    QString where = line > 0 ? QStringLiteral("第 %1 行，").arg(line) : QString();
    // The "的" ties the section to the field after it, so it is left out when the section itself is
    // meant.
    if (section > 0)
        where += QStringLiteral("第 %1 节").arg(section)
            + (field.isEmpty() ? QString() : QStringLiteral("的"));
    if (!field.isEmpty()) {
        const QString label = Label(field);
        where += label.isEmpty() ? QStringLiteral("“%1”").arg(field)
                                 : QStringLiteral("“%1”（%2）").arg(label, field);
    }
    return where + QStringLiteral("：");
}

QString Listing(std::initializer_list<const char*> names, const QString& separator)
{
    QStringList listed;
    for (const char* name : names)
        listed << QString::fromUtf8(name);
    return listed.join(separator);
}

// Reads the fields of one JSON object, naming the line, the section and the field in every
// complaint.
class FieldReader
{
public:
    // The JSON object is copied, but `lines` is kept by reference and must outlive the reader.
    // ReadDesignFile holds it for as long as the sections are being read.
    FieldReader(const QJsonObject& object, const JsonFieldLines& lines, MessageLanguage language,
        int section = 0)
        : m_object(object)
        , m_lines(lines)
        , m_language(language)
        , m_section(section)
    {
        // Messages count sections from 1 and the path into the JSON counts from 0: for section 2
        // the path is "sections", "1". For the design's own fields the path stays empty.
        if (section > 0)
            m_path = QStringList { QStringLiteral("sections"), QString::number(section - 1) };
    }

    // Refuses a field the format does not have.
    void onlyKnown(std::initializer_list<const char*> known) const
    {
        // Called before the fields are read, so that a misspelt "cary" is refused instead of the
        // carry rule quietly keeping its default. A QJsonObject goes through its keys in sorted
        // order, so of several unknown fields the first by name is reported, not the first in the
        // file.
        for (auto key = m_object.begin(); key != m_object.end(); ++key) {
            if (std::none_of(known.begin(), known.end(),
                    [&](const char* name) { return key.key() == QLatin1String(name); }))
                fail(key.key(),
                    { QStringLiteral("is not a field of the design format"),
                        QStringLiteral("设计文件没有这个字段，可用的字段有 %1")
                            .arg(Listing(known, QStringLiteral("、"))) });
        }
    }

    bool has(const char* field) const { return m_object.contains(QLatin1String(field)); }

    // A field that is not there gives an undefined value, which fails every type check below.
    // Optional fields are therefore asked for with has() first, and a required one can go without.
    QJsonValue value(const char* field) const { return m_object.value(QLatin1String(field)); }

    // Every complaint about a field ends here. It does not return, and namedValue relies on that,
    // having no return after its call. The section's path with the field added, such as
    // "sections", "1", "carry", finds the line to name.
    [[noreturn]] void fail(const QString& field, const Words& what) const
    {
        const int line = m_lines.line(m_path + QStringList { field });
        throw Error(
            (Where(m_language, line, m_section, field) + what.in(m_language)).toStdString());
    }

    std::int32_t number(const char* field, std::int32_t min, std::int32_t max) const
    {
        return wholeNumber(value(field), field, min, max);
    }

    // Takes the value apart from the field's name, so that one item of a list or one weight of a
    // mix can be checked while the message names the whole field.
    std::int32_t wholeNumber(
        const QJsonValue& json, const char* field, std::int32_t min, std::int32_t max) const
    {
        // JSON has one kind of number, so 5.0 passes as 5 and 5.5 is refused by the comparison
        // with its floor. The limits are tested before the cast, which therefore cannot overflow.
        const double number = json.toDouble(-1.5);
        if (!json.isDouble() || number != std::floor(number) || number < min || number > max)
            fail(QLatin1String(field),
                { QStringLiteral("must be a whole number from %1 to %2").arg(min).arg(max),
                    QStringLiteral("要填 %1 到 %2 的整数").arg(min).arg(max) });
        return static_cast<std::int32_t>(number);
    }

    bool yesOrNo(const char* field) const
    {
        // Only JSON's own true and false will do: 1, 0 and "true" in quotes are refused.
        if (!value(field).isBool())
            fail(QLatin1String(field),
                { QStringLiteral("must be true or false"), QStringLiteral("要写 true 或 false") });
        return value(field).toBool();
    }

    std::string text(const char* field) const
    {
        if (!value(field).isString())
            fail(QLatin1String(field),
                { QStringLiteral("must be text in quotes"), QStringLiteral("要写成带引号的文字") });
        return value(field).toString().toStdString();
    }

    template <typename Value, std::size_t N>
    Value named(const char* field, const std::array<Name<Value>, N>& names) const
    {
        return namedValue(value(field), field, names);
    }

    // The file's text goes through HalfWidth before it is compared, and the table's does not, so
    // the texts in a table must be in the form HalfWidth gives.
    template <typename Value, std::size_t N>
    Value namedValue(
        const QJsonValue& json, const char* field, const std::array<Name<Value>, N>& names) const
    {
        for (const auto& name : names) {
            // A value that is not text matches no row and ends in the same complaint as an unknown
            // name, the one that lists the choices.
            if (json.isString() && HalfWidth(json.toString()) == QString::fromUtf8(name.text))
                return name.value;
        }
        QStringList choices;
        // Every row is offered, so the message for an operation lists "*" and "/" as well as "×"
        // and "÷".
        for (const auto& name : names)
            choices << QLatin1Char('"') + QString::fromUtf8(name.text) + QLatin1Char('"');
        fail(QLatin1String(field),
            { QStringLiteral("must be one of ") + choices.join(QStringLiteral(", ")),
                QStringLiteral("只能是 %1 之一").arg(choices.join(QStringLiteral("、"))) });
    }

    // The shape is checked first, then each bound, then their order, so that each mistake gets its
    // own message. Equal bounds are allowed: [5, 5] is a range of one number.
    Range range(const QJsonValue& json, const char* field, std::int32_t largest) const
    {
        // toArray() gives an empty array for anything that is not one; the size is tested before
        // the elements are looked at.
        const QJsonArray pair = json.toArray();
        if (!json.isArray() || pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble())
            fail(QLatin1String(field),
                { QStringLiteral("must be [min, max]"),
                    QStringLiteral("要写成 [最小, 最大]，都是 0 到 %1 的整数").arg(largest) });
        const Range range { wholeNumber(pair[0], field, 0, largest),
            wholeNumber(pair[1], field, 0, largest) };
        // Both bounds are known to be valid by now, so the Chinese message can show the pair
        // turned round: [20, 10] is answered with [10, 20].
        if (range.min > range.max)
            fail(QLatin1String(field),
                { QStringLiteral("must give the smaller number first"),
                    QStringLiteral("要把小的数写在前面，如 [%1, %2]")
                        .arg(range.max)
                        .arg(range.min) });
        return range;
    }

private:
    QJsonObject m_object;
    const JsonFieldLines& m_lines;
    MessageLanguage m_language;
    int m_section;
    QStringList m_path;
};

// A listed problem is read as the sheet will set it, so that one that cannot be is refused with
// the file rather than when the sheets are composed.
std::string ListedText(const FieldReader& fields, const QString& written)
{
    // Spaces between the numbers and signs are how people type them, not part of the problem.
    const QString text = HalfWidth(written).simplified().remove(u' ');
    try {
        // The problem it builds is thrown away; what counts is whether it throws. The error has no
        // line or section, so it is turned into one of fields.fail's.
        ListedProblem(text.toStdString());
    } catch (const Error& mistake) {
        // The English words of the error choose the Chinese ones. If the message of ListedProblem
        // no longer holds "has no answer", a division by zero is reported in Chinese as a problem
        // that cannot be read.
        const bool noAnswer
            = std::string_view(mistake.what()).find("has no answer") != std::string_view::npos;
        fields.fail(QStringLiteral("problems"),
            { QString::fromUtf8(mistake.what()),
                noAnswer
                    ? QStringLiteral("“%1”没有答案（除数不能是 0）").arg(written)
                    : QStringLiteral("看不懂“%1”，要写成 12+5= 这样两个整数的题").arg(written) });
    }
    // The tidied text is kept, not the one in the file: "12 + 5 =" is stored as "12+5=", and
    // WriteDesign writes it that way.
    return text.toStdString();
}

// How many of the section's problems each of its operations takes, relative to the others: every
// operation of the section weighed once.
std::vector<OperationWeight> ReadMix(
    const FieldReader& fields, const std::vector<Operation>& operations)
{
    const QJsonValue value = fields.value("mix");
    if (!value.isObject() || value.toObject().isEmpty())
        fields.fail(QStringLiteral("mix"),
            { QStringLiteral("must give each operation a weight, such as {\"+\": 2, \"-\": 1}"),
                QStringLiteral("要给每种运算一个比例，如 {\"+\": 2, \"-\": 1}") });
    std::vector<OperationWeight> mix;
    const QJsonObject weights = value.toObject();
    for (auto entry = weights.begin(); entry != weights.end(); ++entry) {
        // The keys of the object are the signs, wrapped as a JSON value so that they are looked
        // up, and refused, as those in "operations" are.
        const Operation operation
            = fields.namedValue(QJsonValue(entry.key()), "mix", OperationNames);
        const auto weighs
            = [operation](const OperationWeight& weight) { return weight.operation == operation; };
        if (std::ranges::find(operations, operation) == operations.end())
            fields.fail(QStringLiteral("mix"),
                { QStringLiteral("weighs %1, which is not among the operations").arg(entry.key()),
                    QStringLiteral("“%1”不在这一节的“运算”里").arg(entry.key()) });
        // The check for repeated keys cannot catch this: "×" and "*" are two keys in JSON but one
        // operation.
        if (std::ranges::any_of(mix, weighs))
            fields.fail(QStringLiteral("mix"),
                { QStringLiteral("weighs %1 twice").arg(entry.key()),
                    QStringLiteral("“%1”写了两次").arg(entry.key()) });
        // Weights start at 1, so an operation is not switched off by weighing it 0; it is left out
        // of "operations" instead.
        mix.push_back(
            { operation, fields.wholeNumber(entry.value(), "mix", 1, limits::LargestWeight) });
    }
    // Each weight is by now for a different operation of the section, so equal counts mean that
    // none is missing. The set counts a sign listed twice once: "+", "+", "-" needs two weights.
    if (mix.size() != std::set<Operation>(operations.begin(), operations.end()).size())
        fields.fail(QStringLiteral("mix"),
            { QStringLiteral("must weigh each of the operations"),
                QStringLiteral("要给“运算”里的每一种运算一个比例") });
    // In the operations' own order, not the file's, so that equal designs compare equal.
    std::ranges::sort(mix, {}, &OperationWeight::operation);
    return mix;
}

// The places of a section's decimal operands: one number for all, or one for each.
std::vector<int> ReadDecimals(const FieldReader& fields, int terms)
{
    const QJsonValue value = fields.value("decimals");
    std::vector<int> places;
    const int least = limits::SmallestDecimalPlaces;
    const int most = limits::LargestDecimalPlaces;
    // The number of terms must have been read before this. With two terms the list returned has
    // one or two entries, which is what the operand ranges and WriteDesign count on.
    if (terms != 2)
        fields.fail(QStringLiteral("decimals"),
            { QStringLiteral("go with 2 terms only"),
                QStringLiteral("小数题只能是两项（“项数”要是 2）") });
    if (value.isArray()) {
        // A list has to hold both operands' places: [1, 2] gives them one by one, and one number
        // for both is written as 1, not as [1].
        if (value.toArray().size() != terms)
            fields.fail(QStringLiteral("decimals"),
                { QStringLiteral("must give one number of places, or one for each of the %1 "
                                 "operands")
                        .arg(terms),
                    QStringLiteral("要写一个位数，或给 %1 个数各写一个").arg(terms) });
        for (const QJsonValue entry : value.toArray())
            places.push_back(fields.wholeNumber(entry, "decimals", least, most));
    } else {
        places.push_back(fields.number("decimals", least, most));
    }
    return places;
}

// A range of decimal operands, such as [0.1, 9.9], in units of their last place.
Range ReadDecimalRange(const FieldReader& fields, const QJsonValue& json, int places)
{
    const QJsonArray pair = json.toArray();
    std::optional<std::int64_t> bounds[2];
    // In units of the last place, like the bounds it is compared with; the text beside it turns it
    // back into a decimal for the message.
    const std::int64_t largest = limits::LargestDecimalUnits(places);
    const QString largestText
        = QString::fromStdString(ExactNumber::Decimal(largest, places).text());
    if (json.isArray() && pair.size() == 2) {
        // With 1 place, [0.1, 9.9] becomes 1 and 99. A bound that is negative, is not a number or
        // has too many places stays empty, as both do when the shape is wrong, so one complaint
        // covers all of these.
        bounds[0] = DecimalUnits(pair[0], places);
        bounds[1] = DecimalUnits(pair[1], places);
    }
    if (!bounds[0] || !bounds[1] || *bounds[0] > largest || *bounds[1] > largest)
        fields.fail(QStringLiteral("operands"),
            { QStringLiteral("must be [min, max] of numbers from 0 to %1 with at most %2 decimal "
                             "places, such as [0.1, 9.9]")
                    .arg(largestText)
                    .arg(places),
                QStringLiteral(
                    "要写成 [最小, 最大]，都是 0 到 %1、最多 %2 位小数的数，如 [0.1, 9.9]")
                    .arg(largestText)
                    .arg(places) });
    // Compared as whole units, so no rounding of doubles can turn two close bounds round.
    if (*bounds[0] > *bounds[1])
        fields.fail(QStringLiteral("operands"),
            { QStringLiteral("must give the smaller number first"),
                QStringLiteral("要把小的数写在前面") });
    return { std::int32_t(*bounds[0]), std::int32_t(*bounds[1]) };
}

// A comparison of decimals or fractions: one of the two, its problems beside a number, and two
// numbers compared both fractions.
void CheckComparedNumbers(const FieldReader& fields, const Section& section)
{
    const bool decimals = !section.decimals.empty();
    // A comparison of whole numbers may have any sides. Fractions count only when they are
    // switched on: a range of denominators alone does not bring the rules below into force.
    if (!decimals && !section.fractions.enabled)
        return;
    if (decimals && section.fractions.enabled)
        fields.fail(QStringLiteral("fractions"),
            { QStringLiteral("cannot go with decimals: a comparison's numbers are decimals or "
                             "fractions"),
                QStringLiteral("比大小的数是小数或分数，不能两样都选") });
    if (section.sides == CompareSides::ProblemProblem)
        fields.fail(QStringLiteral("sides"),
            { QStringLiteral("must be \"problem-number\" or \"number-number\" with decimals or "
                             "fractions"),
                QStringLiteral("小数或分数比大小，两边要是“算式和数”或“两个数”") });
    if (section.fractions.enabled && section.fractions.wholeOperands
        && section.sides == CompareSides::NumberNumber)
        fields.fail(QStringLiteral("whole_operands"),
            { QStringLiteral("is for problems: two numbers compared are both fractions"),
                QStringLiteral("两个数比大小时两边都是分数，请删去这一项") });
}

// The fraction fields of a section; the kinds 约分 and 通分 read their denominators here too.
void ReadFractions(const FieldReader& fields, FractionRules& fractions)
{
    // Each field that is missing keeps the value `fractions` came with. The others are read even
    // when "fractions" is false or absent, because 约分 and 通分 use the denominators without it.
    if (fields.has("fractions"))
        fractions.enabled = fields.yesOrNo("fractions");
    if (fields.has("denominators")) {
        fractions.denominators = fields.range(
            fields.value("denominators"), "denominators", limits::LargestDenominator);
        // range() only keeps the numbers between 0 and the largest denominator. Its minimum is
        // never above its maximum, so testing the minimum against the smallest denominator covers
        // both.
        if (fractions.denominators.min < limits::SmallestDenominator)
            fields.fail(QStringLiteral("denominators"),
                { QStringLiteral("must be whole numbers from %1 to %2")
                        .arg(limits::SmallestDenominator)
                        .arg(limits::LargestDenominator),
                    QStringLiteral("要填 %1 到 %2 的整数")
                        .arg(limits::SmallestDenominator)
                        .arg(limits::LargestDenominator) });
    }
    if (fields.has("same_denominator"))
        fractions.sameDenominator = fields.yesOrNo("same_denominator");
    if (fields.has("improper"))
        fractions.improper = fields.yesOrNo("improper");
    if (fields.has("whole_operands"))
        fractions.wholeOperands = fields.yesOrNo("whole_operands");
    if (fields.has("fraction_answer"))
        fractions.answer = fields.named("fraction_answer", FractionAnswerNames);
}

Section ReadSection(
    const QJsonValue& json, int number, const JsonFieldLines& lines, MessageLanguage language)
{
    // Making the reader before the type is checked does no harm: toObject() gives an empty object
    // for anything else, and nothing is read from it until the check has passed.
    const FieldReader fields(json.toObject(), lines, language, number);
    // The mistake is the section itself and not one of its fields, so the message is put together
    // here, with the line of the section's own path, rather than by fail(), which looks for a
    // field.
    if (!json.isObject()) {
        const int line = lines.line({ QStringLiteral("sections"), QString::number(number - 1) });
        throw Error((Where(language, line, number, QString())
            + Words { QStringLiteral("must be an object {…}"), QStringLiteral("要写成 {…}") }.in(
                language))
                        .toStdString());
    }
    fields.onlyKnown(SectionFields);
    Section section;
    if (fields.has("kind"))
        section.kind = fields.named("kind", KindNames);
    if (fields.has("operations")) {
        const QJsonValue value = fields.value("operations");
        if (!value.isArray() || value.toArray().isEmpty())
            fields.fail(QStringLiteral("operations"),
                { QStringLiteral("must be a list of signs, such as [\"+\", \"-\"]"),
                    QStringLiteral("要写成符号的列表，如 [\"+\", \"-\"]") });
        // The default operations go only once the list is known to have entries, so a section is
        // never left without an operation.
        section.operations.clear();
        for (const QJsonValue sign : value.toArray())
            section.operations.push_back(fields.namedValue(sign, "operations", OperationNames));
    }
    // Read before the decimals and the operands, since both check their number of entries against
    // it.
    if (fields.has("terms"))
        section.terms = fields.number("terms", 2, 4);
    // The places come first: they say how the operands' ranges read.
    if (fields.has("decimals"))
        section.decimals = ReadDecimals(fields, section.terms);
    // Gives the places of operand `i`, from one number shared by all or from the operand's own. It
    // must not be called while `decimals` is empty; the callers below test for that first.
    const auto placesOf = [&section](std::size_t i) {
        return section.decimals.size() == 1 ? section.decimals.front() : section.decimals[i];
    };
    if (fields.has("operands")) {
        const QJsonArray operands = fields.value("operands").toArray();
        section.operands.clear();
        // A first element that is itself a list marks the form with a range for each operand.
        // Everything else goes to the other branch, where the range reader refuses an empty list
        // or a value that is no list at all.
        if (!operands.isEmpty() && operands[0].isArray()) {
            // One range in a list of its own is accepted whatever the number of terms: [[1, 20]]
            // means the same as [1, 20].
            if (operands.size() != 1 && operands.size() != section.terms)
                fields.fail(QStringLiteral("operands"),
                    { QStringLiteral("must give one [min, max], or one for each of the %1 operands")
                            .arg(section.terms),
                        QStringLiteral("要写一个 [最小, 最大]，或给 %1 个数各写一个（“项数”是 %1）")
                            .arg(section.terms) });
            // The number of ranges stored so far is the index of the one being read, which is how
            // each gets the places of its own operand.
            for (const QJsonValue operand : operands)
                section.operands.push_back(section.decimals.empty()
                        ? fields.range(operand, "operands", limits::LargestOperand)
                        : ReadDecimalRange(fields, operand, placesOf(section.operands.size())));
        } else {
            // Places given as [1, 1] do not differ, so a single range then stays a single range.
            const bool differ
                = section.decimals.size() == 2 && section.decimals[0] != section.decimals[1];
            if (section.decimals.empty()) {
                section.operands.push_back(
                    fields.range(fields.value("operands"), "operands", limits::LargestOperand));
            } else if (!differ) {
                section.operands.push_back(
                    ReadDecimalRange(fields, fields.value("operands"), placesOf(0)));
            } else {
                // One range for operands of different places: read at the finer places, each
                // operand takes its own values within it (0.05 to 2.5 gives tenths 0.1 to 2.5).
                const int finer = std::max(placesOf(0), placesOf(1));
                // The range is read in units of the finer place, the only one in which both of its
                // bounds are sure to be whole: with places 2 and 1, 0.05 to 2.5 is 5 to 250.
                const Range fine = ReadDecimalRange(fields, fields.value("operands"), finer);
                for (std::size_t i = 0; i < 2; ++i) {
                    std::int32_t scale = 1;
                    for (int p = placesOf(i); p < finer; ++p)
                        scale *= 10;
                    // The minimum is rounded up and the maximum down, so that neither leaves the
                    // range. For the tenths the scale is 10: (5 + 9) / 10 is 1 and 250 / 10 is 25,
                    // that is 0.1 to 2.5. For the hundredths the scale is 1 and the range stays 5
                    // to 250.
                    section.operands.push_back(
                        { (fine.min + scale - 1) / scale, fine.max / scale });
                }
            }
        }
    } else if (!section.decimals.empty()) {
        // Without a range, decimals up to the largest, each in its own units.
        section.operands.clear();
        // With a single entry, front and back are the same element, so this also holds for one
        // number of places.
        const bool samePlaces = section.decimals.front() == section.decimals.back();
        // Starts at one unit, 0.1 or 0.01 by the places, so that 0 is not an operand unless the
        // file asks for it. The default ranges had to go first, for they would be taken as units
        // here.
        for (std::size_t i = 0; i < (samePlaces ? 1u : 2u); ++i)
            section.operands.push_back({ 1, limits::LargestDecimalUnits(placesOf(i)) });
    }
    if (fields.has("step"))
        section.step = fields.number("step", 1, limits::LargestOperand);
    if (fields.has("result"))
        section.result = fields.range(fields.value("result"), "result", limits::LargestResult);
    if (fields.has("carry"))
        section.carry = fields.named("carry", ColumnRuleNames);
    if (fields.has("borrow"))
        section.borrow = fields.named("borrow", ColumnRuleNames);
    if (fields.has("remainder"))
        section.remainder = fields.named("remainder", RemainderNames);
    if (fields.has("trivial"))
        section.avoidTrivial = fields.named("trivial", TrivialNames);
    if (fields.has("count"))
        section.count = fields.number("count", limits::SmallestCount, limits::LargestCount);
    if (fields.has("heading"))
        section.heading = fields.text("heading");
    if (fields.has("problems")) {
        const QJsonValue value = fields.value("problems");
        const auto isText = [](const QJsonValue& item) { return item.isString(); };
        // All the items are checked to be text before the first is read, since toString() turns
        // any other value into an empty string, which would be reported as a badly written
        // problem.
        if (!value.isArray() || value.toArray().isEmpty()
            || !std::ranges::all_of(value.toArray(), isText))
            fields.fail(QStringLiteral("problems"),
                { QStringLiteral("must be a list of problems in quotes, such as [\"12+5=\"]"),
                    QStringLiteral("要写成带引号的题的列表，如 [\"12+5=\"]") });
        for (const QJsonValue problem : value.toArray())
            section.listed.push_back(ListedText(fields, problem.toString()));
    }
    // Follows the operations, which the weights are checked against. Where the file gives no
    // "operations", these are the section's default ones.
    if (fields.has("mix"))
        section.mix = ReadMix(fields, section.operations);
    if (fields.has("sides"))
        section.sides = fields.named("sides", SidesNames);
    if (fields.has("brackets")) {
        section.brackets = fields.named("brackets", BracketNames);
        // "none" is fine with two terms, so a design that spells out the default is not refused.
        if (section.brackets != BracketRule::None && section.terms == 2)
            fields.fail(QStringLiteral("brackets"),
                { QStringLiteral("needs terms of 3 or 4: a problem of two numbers has no brackets"),
                    QStringLiteral("两个数的题没有括号，要把“项数”（terms）设为 3 或 4") });
    }
    if (fields.has("quotient_places"))
        section.quotientPlaces = fields.number("quotient_places", 0, limits::LargestQuotientPlaces);
    // Checks between fields test the value and not whether the field is there. WriteDesign writes
    // "step": 1 and "remainder": "none" for every section that has these values, and its files
    // must read back when they have decimals.
    if (!section.decimals.empty() && section.step != 1)
        fields.fail(QStringLiteral("step"),
            { QStringLiteral("is for whole numbers: leave it out with decimals"),
                QStringLiteral("小数题不用这一项，请删去") });
    if (!section.decimals.empty() && section.remainder != RemainderRule::None)
        fields.fail(QStringLiteral("remainder"),
            { QStringLiteral("must be \"none\" with decimals: their quotients end within "
                             "quotient_places"),
                QStringLiteral("小数除法没有余数，要写 \"none\"") });
    ReadFractions(fields, section.fractions);
    // These checks come after ReadFractions, which fills in what they look at; before it they
    // would see only the defaults.
    if (section.fractions.enabled && section.kind == ProblemKind::Vertical)
        fields.fail(QStringLiteral("fractions"),
            { QStringLiteral("are written across: the kind must be \"result\" or \"blank\""),
                QStringLiteral("分数题横着写，“题型”要是口算或填空") });
    // Applies only with fractions switched on: "whole_operands" by itself is kept as it is and
    // leaves the operands free.
    if (section.fractions.wholeOperands && section.fractions.enabled
        && section.operands.front().max > limits::LargestWholeAmongFractions)
        fields.fail(QStringLiteral("whole_operands"),
            { QStringLiteral(
                  "takes its whole numbers from operands, which must then be from 0 to %1")
                    .arg(limits::LargestWholeAmongFractions),
                QStringLiteral("整数取自“运算数的范围”，这时它要在 0 到 %1 之间，如 [1, 9]")
                    .arg(limits::LargestWholeAmongFractions) });
    // Comes last because it compares the sides, the decimals and the fractions, which are all read
    // by now. Other kinds keep their "sides" without this check.
    if (section.kind == ProblemKind::Compare)
        CheckComparedNumbers(fields, section);
    return section;
}

// The header's fields by their captions, in the file's order.
std::vector<HeaderField> ReadHeaderFields(const FieldReader& fields)
{
    QStringList captions;
    for (const HeaderField field : AllHeaderFields)
        captions << QLatin1Char('"') + HeaderFieldCaption(field) + QLatin1Char('"');
    const QJsonValue value = fields.value("fields");
    // An empty list is accepted and gives a header without fields, unlike a missing "fields",
    // which leaves the design's default ones.
    if (!value.isArray())
        fields.fail(QStringLiteral("fields"),
            { QStringLiteral("must be a list of the header's fields, such as [\"姓名\", \"得分\"]"),
                QStringLiteral("要写成表头栏目的列表，如 [\"姓名\", \"得分\"]") });
    std::vector<HeaderField> read;
    for (const QJsonValue item : value.toArray()) {
        // The caption is tidied before the look-up, so spaces around it do not matter.
        const QString caption = HalfWidth(item.toString()).trimmed();
        const std::optional<HeaderField> field
            = item.isString() ? HeaderFieldOfCaption(caption) : std::nullopt;
        if (!field)
            fields.fail(QStringLiteral("fields"),
                { QStringLiteral("can only list %1").arg(captions.join(QStringLiteral(", "))),
                    QStringLiteral("只能写 %1").arg(captions.join(QStringLiteral("、"))) });
        // Compared as fields and not as texts, so two spellings of one caption count as a repeat
        // too.
        if (std::ranges::find(read, *field) != read.end())
            fields.fail(QStringLiteral("fields"),
                { QStringLiteral("lists %1 twice").arg(caption),
                    QStringLiteral("“%1”写了两次").arg(caption) });
        read.push_back(*field);
    }
    return read;
}

// Reads either form of the number: text is left to PaperNumber::read, and a plain number such as
// 2024 becomes { 2024, 1 }, the first sheet of that seed. WriteDesign chooses between the same two
// forms.
PaperNumber ReadPaperNumber(const FieldReader& fields)
{
    const QJsonValue value = fields.value("seed");
    // The number is held as a double until it is known to be whole and in range, because casting a
    // negative one to an unsigned integer is undefined.
    const double number = value.toDouble(-1);
    std::optional<PaperNumber> read;
    if (value.isString())
        read = PaperNumber::read(value.toString());
    else if (value.isDouble() && number == std::floor(number) && number >= 0
        && number <= double(limits::LargestSeed))
        read = PaperNumber { static_cast<std::uint64_t>(number), 1 };
    if (!read)
        fields.fail(QStringLiteral("seed"),
            { QStringLiteral("must be a whole number from 0 to %1, or the number printed on a "
                             "sheet in quotes, such as \"2024-3\"")
                    .arg(limits::LargestSeed),
                QStringLiteral("要写 0 到 %1 的整数，或写成印在卷上的样子，如 \"2024-3\"")
                    .arg(limits::LargestSeed) });
    return *read;
}

// Line and column (from 1, in characters) of a byte offset into the text.
std::pair<int, int> LineAndColumn(const QByteArray& json, qsizetype offset)
{
    // `json` must be the very bytes that Qt parsed, after AsUtf8, or the offset points elsewhere.
    // For an offset of 8 with one line break at byte 1, the line is 2, the last line starts at
    // byte 2 and has 6 characters before the offset, so the column is 7.
    const QByteArray before = json.left(offset);
    // On the first line lastIndexOf gives -1, which makes the start 0.
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    // The bytes are decoded before they are counted, so that a Chinese character of three bytes
    // moves the column by one.
    return { static_cast<int>(before.count('\n')) + 1,
        static_cast<int>(QString::fromUtf8(before.mid(lineStart)).size()) + 1 };
}

// What Qt's JSON reader found wrong, in Chinese.
QString ChineseParseError(QJsonParseError::ParseError error)
{
    // There is no default case, which lets a compiler warn about an error that has no words here.
    // Such a value still gets the general wording after the switch.
    switch (error) {
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("这里应是带英文双引号的字段名或 }：可能少了逗号、引号或 }");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("字段名后面少了冒号 :");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("[ 没有配对的 ]，或少了逗号");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("少了逗号 ,");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("看不懂这里的值（文字要加英文双引号 \"）");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("文件在一个数后面就结束了");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("这个数写得不对");
    case QJsonParseError::IllegalEscapeSequence:
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("文字里有写错的字符");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("文字少了结尾的英文双引号 \"");
    case QJsonParseError::MissingObject:
        return QStringLiteral("要以 { 开头");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("括号套得太深");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("文件太大");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("最后的 } 后面还有多余的内容");
    case QJsonParseError::NoError:
        break;
    }
    return QStringLiteral("格式不对");
}

// The file's text as UTF-8: a byte order mark is dropped; text that is not UTF-8 is read as
// GB18030, which GBK and an older Notepad's "ANSI" on a Chinese system are part of, where the
// system can decode it.
QByteArray AsUtf8(const QByteArray& text, MessageLanguage language)
{
    if (text.startsWith("\xEF\xBB\xBF"))
        return text.mid(3);
    // Stateless makes a character cut off at the end of the text an error; otherwise the decoder
    // would keep its first bytes and wait for more.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = utf8.decode(text);
    // The text goes back as it came, since decoding it was only a test. Plain ASCII passes here
    // too.
    if (!utf8.hasError())
        return text;
    // The byte order marks of UTF-16. Neither 0xFE nor 0xFF occurs in UTF-8, so such a text has
    // always failed the test above. The decoder takes the byte order from the mark.
    if (text.startsWith("\xFF\xFE") || text.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringConverter::Utf16);
        const QString wide = utf16.decode(text);
        if (!utf16.hasError())
            return wide.toUtf8();
    } else if (QStringDecoder gb18030("GB18030"); gb18030.isValid()) {
        const QString chinese = gb18030.decode(text);
        // The encodings are alternatives and not tried in turn: when the chosen one fails as well,
        // control goes to the error at the end.
        if (!gb18030.hasError())
            return chinese.toUtf8();
    } else {
#ifdef Q_OS_WIN
        // Without GB18030 in Qt, Windows' own "ANSI" code page is what Notepad saved in: GBK on
        // a Chinese system.
        QStringDecoder ansi(QStringConverter::System);
        const QString fromAnsi = ansi.decode(text);
        if (!ansi.hasError())
            return fromAnsi.toUtf8();
#endif
    }
    throw Error(Words { QStringLiteral("not UTF-8 text: save the file as UTF-8 and try again"),
        QStringLiteral(
            "文件不是 UTF-8 编码，读不出来：请在记事本里用“另存为”，编码选 UTF-8，保存后再打开") }
                    .in(language)
                    .toStdString());
}

template <typename Value, std::size_t N>
QString NameOf(Value value, const std::array<Name<Value>, N>& names)
{
    // Searches from the front, which is why the order of the rows matters where a value has two
    // names: Multiply is written as "×" because that row stands before "*".
    for (const auto& name : names) {
        if (name.value == value)
            return QString::fromUtf8(name.text);
    }
    return {};
}

QJsonArray RangeJson(const Range& range)
{
    // For whole numbers only. Decimal operands are held in units and go through DecimalJson, or
    // 9.9 would be written as 99.
    return { range.min, range.max };
}

// Only what differs from the defaults, so that a design without fractions is written as before.
void WriteFractions(const FractionRules& fractions, QJsonObject& object)
{
    // A field left out here is one that ReadFractions leaves at its default, so the rules read
    // back equal. What is left out depends on each field alone and not on `enabled`: 约分 and 通分
    // need their denominators written without "fractions".
    const FractionRules defaults;
    if (fractions.enabled)
        object.insert(QStringLiteral("fractions"), true);
    if (fractions.denominators != defaults.denominators)
        object.insert(QStringLiteral("denominators"), RangeJson(fractions.denominators));
    if (fractions.sameDenominator)
        object.insert(QStringLiteral("same_denominator"), true);
    if (fractions.improper)
        object.insert(QStringLiteral("improper"), true);
    if (fractions.wholeOperands)
        object.insert(QStringLiteral("whole_operands"), true);
    if (fractions.answer != defaults.answer)
        object.insert(
            QStringLiteral("fraction_answer"), NameOf(fractions.answer, FractionAnswerNames));
}

} // namespace

// Goes from the bytes to the design in stages: encoding, JSON syntax, repeated keys, the design's
// own fields, then each section. Each stage relies on the one before, and the first mistake
// throws, so the caller gets a complete design or none.
DesignFile ReadDesignFile(const QByteArray& text, MessageLanguage language)
{
    const QByteArray json = AsUtf8(text, language);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const auto [line, column] = LineAndColumn(json, parseError.offset);
        const Words words { QStringLiteral("not JSON: line %1, column %2: %3")
                                .arg(line)
                                .arg(column)
                                .arg(parseError.errorString()),
            QStringLiteral("不是 JSON 格式：第 %1 行第 %2 列：%3")
                .arg(line)
                .arg(column)
                .arg(ChineseParseError(parseError.error)) };
        throw Error(words.in(language).toStdString());
    }
    // A list or other value at the top can be valid JSON and still is no design.
    if (!document.isObject())
        throw Error(Words { QStringLiteral("a design must be a JSON object {…}"),
            QStringLiteral("设计文件要以 { 开头、以 } 结尾") }
                        .in(language)
                        .toStdString());
    const JsonFieldLines lines(json);
    // A QJsonObject holds one value for each key, so a field given twice no longer shows in the
    // parsed document. JsonFieldLines finds it in the text, and it is refused before any value is
    // used.
    if (const auto& repeat = lines.repeat()) {
        // The repeat comes with the path of the object it is in. The path "sections", "1" is
        // section 2, and the key is named as its field. A "+" repeated in that section's mix has a
        // longer path and is named in full, as "sections/1/mix/+".
        const bool inSection = repeat->object.size() == 2 && repeat->object[0] == u"sections";
        const int section = inSection ? repeat->object[1].toInt() + 1 : 0;
        const QString field = inSection || repeat->object.isEmpty()
            ? repeat->key
            : repeat->object.join(u'/') + u'/' + repeat->key;
        throw Error((Where(language, repeat->line, section, field)
            + Words { QStringLiteral("is given twice"), QStringLiteral("写了两次，只能写一次") }.in(
                language))
                        .toStdString());
    }
    const FieldReader fields(document.object(), lines, language);
    fields.onlyKnown(DesignFields);
    DesignFile file;
    Design& design = file.design;
    if (fields.has("title"))
        design.title = fields.text("title");
    if (fields.has("columns"))
        design.columns = fields.number("columns", 1, limits::LargestColumns);
    if (fields.has("seed"))
        file.paperNumber = ReadPaperNumber(fields);
    if (fields.has("fields"))
        design.fields = ReadHeaderFields(fields);
    // Asked for without has(), because a design must have sections: a missing field and one that
    // is not a list get the same complaint.
    const QJsonValue sections = fields.value("sections");
    if (!sections.isArray() || sections.toArray().isEmpty())
        fields.fail(QStringLiteral("sections"),
            { QStringLiteral("must be a list of at least one section"),
                QStringLiteral("至少要有一节，写成 [{…}]") });
    int number = 0;
    // Counted from 1, as the messages name the sections; ReadSection and FieldReader take 1 off
    // for the path.
    for (const QJsonValue section : sections.toArray())
        design.sections.push_back(ReadSection(section, ++number, lines, language));
    return file;
}

Design ReadDesign(const QByteArray& text, MessageLanguage language)
{
    // For callers that need only the design: the paper number in the file is checked like
    // everything else and then dropped.
    return ReadDesignFile(text, language).design;
}

QByteArray WriteDesign(const Design& design, std::optional<PaperNumber> paperNumber)
{
    // A QJsonObject keeps its keys sorted, so the order of the inserts does not set the order in
    // the file.
    QJsonObject root;
    root.insert(QStringLiteral("title"), QString::fromStdString(design.title));
    // 0 is no value that ReadDesignFile accepts, so it is left out rather than written into a file
    // that would be refused.
    if (design.columns != 0)
        root.insert(QStringLiteral("columns"), design.columns);
    // A plain seed is written as a number; a later sheet's as printed on it.
    if (paperNumber && paperNumber->sheet == 1)
        root.insert(QStringLiteral("seed"), static_cast<double>(paperNumber->seed));
    else if (paperNumber)
        root.insert(QStringLiteral("seed"), paperNumber->text());
    QJsonArray sections;
    for (const Section& section : design.sections) {
        QJsonObject object;
        object.insert(QStringLiteral("kind"), NameOf(section.kind, KindNames));
        QJsonArray operations;
        for (Operation operation : section.operations)
            operations.append(NameOf(operation, OperationNames));
        object.insert(QStringLiteral("operations"), operations);
        object.insert(QStringLiteral("terms"), section.terms);
        if (!section.decimals.empty()) {
            QJsonArray operands;
            for (std::size_t i = 0; i < section.operands.size(); ++i) {
                // The same choice as in ReadSection, so that each range is written in the units it
                // was read in: 1 and 99 with 1 place give 0.1 and 9.9.
                const int places
                    = section.decimals.size() == 1 ? section.decimals.front() : section.decimals[i];
                operands.append(QJsonArray { DecimalJson(section.operands[i].min, places),
                    DecimalJson(section.operands[i].max, places) });
            }
            // A single range is written as a plain pair. A file's one range over operands of
            // different places was split on reading and comes out as two, such as [[0.05, 2.5],
            // [0.1, 2.5]], which read back as the same units.
            object.insert(QStringLiteral("operands"),
                operands.size() == 1 ? operands.first() : QJsonValue(operands));
        } else if (section.operands.size() == 1) {
            object.insert(QStringLiteral("operands"), RangeJson(section.operands.front()));
        } else {
            QJsonArray operands;
            for (const Range& range : section.operands)
                operands.append(RangeJson(range));
            object.insert(QStringLiteral("operands"), operands);
        }
        // From here to the count the fields are written even at their defaults, so these rules
        // stay as they are in a saved design if a default changes.
        object.insert(QStringLiteral("step"), section.step);
        object.insert(QStringLiteral("result"), RangeJson(section.result));
        object.insert(QStringLiteral("carry"), NameOf(section.carry, ColumnRuleNames));
        object.insert(QStringLiteral("borrow"), NameOf(section.borrow, ColumnRuleNames));
        object.insert(QStringLiteral("remainder"), NameOf(section.remainder, RemainderNames));
        object.insert(QStringLiteral("trivial"), NameOf(section.avoidTrivial, TrivialNames));
        object.insert(QStringLiteral("count"), section.count);
        if (!section.heading.empty())
            object.insert(QStringLiteral("heading"), QString::fromStdString(section.heading));
        if (!section.listed.empty()) {
            QJsonArray listed;
            for (const std::string& problem : section.listed)
                listed.append(QString::fromStdString(problem));
            object.insert(QStringLiteral("problems"), listed);
        }
        if (!section.mix.empty()) {
            QJsonObject mix;
            // The signs written are those NameOf gives, so a weight the file had under "*" is
            // saved under "×".
            for (const OperationWeight& weight : section.mix)
                mix.insert(NameOf(weight.operation, OperationNames), weight.weight);
            object.insert(QStringLiteral("mix"), mix);
        }
        // Written for a comparison, or where set, so that a design reads back as it was.
        if (section.kind == ProblemKind::Compare || section.sides != CompareSides::ProblemNumber)
            object.insert(QStringLiteral("sides"), NameOf(section.sides, SidesNames));
        if (section.brackets != BracketRule::None)
            object.insert(QStringLiteral("brackets"), NameOf(section.brackets, BracketNames));
        // One number and a list of two are kept apart, so that places given as [1, 1] read back as
        // a list and the design compares equal.
        if (section.decimals.size() == 1)
            object.insert(QStringLiteral("decimals"), section.decimals.front());
        else if (!section.decimals.empty())
            object.insert(QStringLiteral("decimals"),
                QJsonArray { section.decimals.front(), section.decimals.back() });
        if (section.quotientPlaces != limits::DefaultQuotientPlaces)
            object.insert(QStringLiteral("quotient_places"), section.quotientPlaces);
        WriteFractions(section.fractions, object);
        sections.append(object);
    }
    root.insert(QStringLiteral("sections"), sections);
    // Compared with the fields of a fresh Design, which is what the reader leaves when "fields" is
    // missing. Any other list is written in its own order, which the reader keeps.
    if (design.fields != Design {}.fields) {
        QJsonArray fields;
        for (const HeaderField field : design.fields)
            fields.append(HeaderFieldCaption(field));
        root.insert(QStringLiteral("fields"), fields);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace numora::worksheet
