// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/design_file.h"

#include "core/error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace numora::worksheet {

namespace {

constexpr std::int32_t LargestOperand = 9999;
constexpr std::int32_t LargestResult = 99999999; // 9999×9999 fits
constexpr int LargestCount = 100;
constexpr int LargestColumns = 6;

template <typename Value> struct Name
{
    Value value;
    const char* text;
};

constexpr std::array<Name<ProblemKind>, 3> KindNames { {
    { ProblemKind::Result, "result" },
    { ProblemKind::Blank, "blank" },
    { ProblemKind::Vertical, "vertical" },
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
constexpr std::array<Name<bool>, 2> TrivialNames { {
    { false, "allow" },
    { true, "avoid" },
} };

// Reads the fields of one JSON object, naming the field in every complaint.
class FieldReader
{
public:
    FieldReader(const QJsonObject& object, QString place)
        : m_object(object)
        , m_place(std::move(place))
    { }

    // Refuses a field the format does not have.
    void onlyKnown(std::initializer_list<const char*> known) const
    {
        for (auto key = m_object.begin(); key != m_object.end(); ++key) {
            if (std::none_of(known.begin(), known.end(),
                    [&](const char* name) { return key.key() == QLatin1String(name); }))
                fail(key.key(), QStringLiteral("is not a field of the design format"));
        }
    }

    bool has(const char* field) const { return m_object.contains(QLatin1String(field)); }

    QJsonValue value(const char* field) const { return m_object.value(QLatin1String(field)); }

    [[noreturn]] void fail(const QString& field, const QString& what) const
    {
        const QString where = m_place.isEmpty() ? field : m_place + QStringLiteral(", ") + field;
        throw Error((where + QStringLiteral(": ") + what).toStdString());
    }

    std::int32_t number(const char* field, std::int32_t min, std::int32_t max) const
    {
        return wholeNumber(value(field), field, min, max);
    }

    std::int32_t wholeNumber(
        const QJsonValue& json, const char* field, std::int32_t min, std::int32_t max) const
    {
        const double number = json.toDouble(-1.5);
        if (!json.isDouble() || number != std::floor(number) || number < min || number > max)
            fail(QLatin1String(field),
                QStringLiteral("must be a whole number from %1 to %2").arg(min).arg(max));
        return static_cast<std::int32_t>(number);
    }

    std::string text(const char* field) const
    {
        if (!value(field).isString())
            fail(QLatin1String(field), QStringLiteral("must be text in quotes"));
        return value(field).toString().toStdString();
    }

    template <typename Value, std::size_t N>
    Value named(const char* field, const std::array<Name<Value>, N>& names) const
    {
        return namedValue(value(field), field, names);
    }

    template <typename Value, std::size_t N>
    Value namedValue(
        const QJsonValue& json, const char* field, const std::array<Name<Value>, N>& names) const
    {
        for (const auto& name : names) {
            if (json.isString() && json.toString() == QString::fromUtf8(name.text))
                return name.value;
        }
        QStringList choices;
        for (const auto& name : names)
            choices << QLatin1Char('"') + QString::fromUtf8(name.text) + QLatin1Char('"');
        fail(QLatin1String(field),
            QStringLiteral("must be one of ") + choices.join(QStringLiteral(", ")));
    }

    Range range(const QJsonValue& json, const char* field, std::int32_t largest) const
    {
        const QJsonArray pair = json.toArray();
        if (!json.isArray() || pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble())
            fail(QLatin1String(field), QStringLiteral("must be [min, max]"));
        const Range range { wholeNumber(pair[0], field, 0, largest),
            wholeNumber(pair[1], field, 0, largest) };
        if (range.min > range.max)
            fail(QLatin1String(field), QStringLiteral("must give the smaller number first"));
        return range;
    }

private:
    QJsonObject m_object;
    QString m_place;
};

Section ReadSection(const QJsonValue& json, int number)
{
    const QString place = QStringLiteral("section %1").arg(number);
    if (!json.isObject())
        throw Error(place.toStdString() + ": must be an object {…}");
    const FieldReader fields(json.toObject(), place);
    fields.onlyKnown({ "kind", "operations", "terms", "operands", "step", "result", "carry",
        "borrow", "remainder", "trivial", "count", "heading" });
    Section section;
    if (fields.has("kind"))
        section.kind = fields.named("kind", KindNames);
    if (fields.has("operations")) {
        const QJsonValue value = fields.value("operations");
        if (!value.isArray() || value.toArray().isEmpty())
            fields.fail(QStringLiteral("operations"),
                QStringLiteral("must be a list of signs, such as [\"+\", \"-\"]"));
        section.operations.clear();
        for (const QJsonValue sign : value.toArray())
            section.operations.push_back(fields.namedValue(sign, "operations", OperationNames));
    }
    if (fields.has("terms"))
        section.terms = fields.number("terms", 2, 3);
    if (fields.has("operands")) {
        const QJsonArray operands = fields.value("operands").toArray();
        section.operands.clear();
        if (!operands.isEmpty() && operands[0].isArray()) {
            if (operands.size() != 1 && operands.size() != section.terms)
                fields.fail(QStringLiteral("operands"),
                    QStringLiteral("must give one [min, max], or one for each of the %1 operands")
                        .arg(section.terms));
            for (const QJsonValue operand : operands)
                section.operands.push_back(fields.range(operand, "operands", LargestOperand));
        } else {
            section.operands.push_back(
                fields.range(fields.value("operands"), "operands", LargestOperand));
        }
    }
    if (fields.has("step"))
        section.step = fields.number("step", 1, LargestOperand);
    if (fields.has("result"))
        section.result = fields.range(fields.value("result"), "result", LargestResult);
    if (fields.has("carry"))
        section.carry = fields.named("carry", ColumnRuleNames);
    if (fields.has("borrow"))
        section.borrow = fields.named("borrow", ColumnRuleNames);
    if (fields.has("remainder"))
        section.remainder = fields.named("remainder", RemainderNames);
    if (fields.has("trivial"))
        section.avoidTrivial = fields.named("trivial", TrivialNames);
    if (fields.has("count"))
        section.count = fields.number("count", 1, LargestCount);
    if (fields.has("heading"))
        section.heading = fields.text("heading");
    return section;
}

// Line and column (from 1, in characters) of a byte offset into the text.
std::pair<int, int> LineAndColumn(const QByteArray& json, qsizetype offset)
{
    const QByteArray before = json.left(offset);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    return { static_cast<int>(before.count('\n')) + 1,
        static_cast<int>(QString::fromUtf8(before.mid(lineStart)).size()) + 1 };
}

template <typename Value, std::size_t N>
QString NameOf(Value value, const std::array<Name<Value>, N>& names)
{
    for (const auto& name : names) {
        if (name.value == value)
            return QString::fromUtf8(name.text);
    }
    return {};
}

QJsonArray RangeJson(const Range& range)
{
    return { range.min, range.max };
}

} // namespace

Design ReadDesign(const QByteArray& json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const auto [line, column] = LineAndColumn(json, parseError.offset);
        throw Error(QStringLiteral("not JSON: line %1, column %2: %3")
                        .arg(line)
                        .arg(column)
                        .arg(parseError.errorString())
                        .toStdString());
    }
    if (!document.isObject())
        throw Error("a design must be a JSON object {…}");
    const FieldReader fields(document.object(), QString());
    fields.onlyKnown({ "title", "columns", "sections" });
    Design design;
    if (fields.has("title"))
        design.title = fields.text("title");
    if (fields.has("columns"))
        design.columns = fields.number("columns", 1, LargestColumns);
    const QJsonValue sections = fields.value("sections");
    if (!sections.isArray() || sections.toArray().isEmpty())
        fields.fail(
            QStringLiteral("sections"), QStringLiteral("must be a list of at least one section"));
    int number = 0;
    for (const QJsonValue section : sections.toArray())
        design.sections.push_back(ReadSection(section, ++number));
    return design;
}

QByteArray WriteDesign(const Design& design)
{
    QJsonObject root;
    root.insert(QStringLiteral("title"), QString::fromStdString(design.title));
    if (design.columns != 0)
        root.insert(QStringLiteral("columns"), design.columns);
    QJsonArray sections;
    for (const Section& section : design.sections) {
        QJsonObject object;
        object.insert(QStringLiteral("kind"), NameOf(section.kind, KindNames));
        QJsonArray operations;
        for (Operation operation : section.operations)
            operations.append(NameOf(operation, OperationNames));
        object.insert(QStringLiteral("operations"), operations);
        object.insert(QStringLiteral("terms"), section.terms);
        if (section.operands.size() == 1) {
            object.insert(QStringLiteral("operands"), RangeJson(section.operands.front()));
        } else {
            QJsonArray operands;
            for (const Range& range : section.operands)
                operands.append(RangeJson(range));
            object.insert(QStringLiteral("operands"), operands);
        }
        object.insert(QStringLiteral("step"), section.step);
        object.insert(QStringLiteral("result"), RangeJson(section.result));
        object.insert(QStringLiteral("carry"), NameOf(section.carry, ColumnRuleNames));
        object.insert(QStringLiteral("borrow"), NameOf(section.borrow, ColumnRuleNames));
        object.insert(QStringLiteral("remainder"), NameOf(section.remainder, RemainderNames));
        object.insert(QStringLiteral("trivial"), NameOf(section.avoidTrivial, TrivialNames));
        object.insert(QStringLiteral("count"), section.count);
        if (!section.heading.empty())
            object.insert(QStringLiteral("heading"), QString::fromStdString(section.heading));
        sections.append(object);
    }
    root.insert(QStringLiteral("sections"), sections);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace numora::worksheet
