// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/sheet_code.h"

#include "core/compose_sheet.h"
#include "core/error.h"
#include "core/worksheet_limits.h"
#include "worksheet/design_file.h"
#include "worksheet/printed_sheet.h"
#include "worksheet/worksheet_pages.h"
#include "worksheet/worksheet_presets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <regex>
#include <string_view>
#include <utility>
#include <vector>

namespace sheet_code {

namespace {

using numora::worksheet::Design;

// Writes what a sheet needs to be rebuilt into one line of text, and reads it back. Code puts the
// prefix, version, seed and sheet number before a part made by DesignPart (P for a preset's name,
// D for a design file's text) or RowsPart (W for plain rows). Decode takes the fields off in the
// same order and, at the first that does not hold, throws SheetCodeError. Colons part the fields,
// but Base45 text may hold colons too, so it comes last and splitting stops before it.
constexpr std::string_view Prefix = "NUMORA";
// How the design file's text is held: compressed with qCompress, or as it is.
constexpr char Compressed = 'Z';
// The mark is the first byte of the data under the checksum, and Decode accepts no other than
// these two.
constexpr char Plain = 'J';
// A character's position is its digit's value: "A" is 10, the space 36, ":" 44. These are the
// characters of a QR code's alphanumeric mode; another order would make sheets already printed
// unreadable.
constexpr std::string_view Alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
// A design file is a few kilobytes at most; a code claiming more is not one of ours.
constexpr int LargestDesignText = 64 * 1024;
// Sheets are numbered on from a 卷号's, past limits::LargestSheets when several are printed.
constexpr int LargestSheetNumber = 9999;

// NotOurs is for a text without the prefix or a readable version, Later for a version, kind or
// preset name this program does not know, and Damaged for the other failures.
const char* NotOurs = "这个二维码不是本程序打印在练习卷上的，批改不了这张卷子。";
const char* Damaged = "这张卷子的二维码读出来不完整，请把卷子拍清楚或重新扫描。";
const char* Later = "这张卷子是用更新版本的本程序打印的，请先更新本程序再批改。";

[[noreturn]] void Refuse(const char* message)
{
    throw SheetCodeError(message);
}

// Every preset's design with its code name, read once.
const std::vector<std::pair<std::string, Design>>& PresetDesigns()
{
    static const std::vector<std::pair<std::string, Design>> designs = [] {
        std::vector<std::pair<std::string, Design>> list;
        // Names are put in upper case because the alphanumeric mode has no small letters; Decode
        // compares with the same upper-case form.
        for (const auto& preset : numora::worksheet::Presets())
            list.emplace_back(preset.file.toUpper().toStdString(),
                numora::worksheet::ReadDesign(numora::worksheet::PresetDesignText(preset.name)));
        return list;
    }();
    return designs;
}

// Cuts at the first `fields` - 1 separators and leaves later ones in the last part: "7:2:D:0:AB"
// in 4 fields gives "7", "2", "D" and "0:AB". There is at least one part, even for an empty text,
// so front() can be read. The parts are views into `text`, whose characters must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator, std::size_t fields)
{
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < fields) {
        const auto at = text.find(separator);
        if (at == std::string_view::npos)
            break;
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    parts.push_back(text);
    return parts;
}

template <typename Number> bool ReadNumber(std::string_view text, Number& number)
{
    // Takes a number only as std::to_string writes it, so "007" is refused, as is "7x", where
    // reading stops early. A number too large for its type fails in from_chars.
    if (text.empty() || text.size() > 12 || (text.size() > 1 && text.front() == '0'))
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

// A listed problem in the QR code's alphanumeric characters: × and ÷ as % and $, the "=" at its
// end left out; none for a problem with other characters, which then stays in the design file.
std::optional<std::string> ListedInCode(const std::string& problem)
{
    // Only a closing "=" can be left out, because ListedFromCode puts one back without asking.
    // "12×3=" is written "12%3".
    if (!problem.ends_with('=') || problem.size() < 2)
        return std::nullopt;
    // As a QString, × and ÷ are one character each; in UTF-8 they take two bytes.
    const QString text = QString::fromStdString(problem.substr(0, problem.size() - 1));
    std::string written;
    for (const QChar c : text) {
        // "%" and "$" are not accepted as characters of a problem, so reading them back as × and ÷
        // is unambiguous. A space is not accepted either, since it parts the problems in a field.
        if (c == QChar(0x00D7))
            written.push_back('%');
        else if (c == QChar(0x00F7))
            written.push_back('$');
        else if (c.isDigit() && c.unicode() < 128)
            written.push_back(static_cast<char>(c.unicode()));
        else if (QStringLiteral("+-*/.").contains(c))
            written.push_back(static_cast<char>(c.unicode()));
        else
            return std::nullopt;
    }
    return written;
}

std::string ListedFromCode(std::string_view written)
{
    // Undoes ListedInCode but checks nothing: other characters pass through as they are. Rows are
    // tested with IsRowProblem afterwards.
    std::string problem;
    for (const char c : written) {
        if (c == '%')
            problem += "×";
        else if (c == '$')
            problem += "÷";
        else
            problem.push_back(c);
    }
    problem.push_back('=');
    return problem;
}

// A problem of two whole numbers as a sheet of 30 problems prints it, "12+5=" or "-3--5=".
bool IsRowProblem(const std::string& problem)
{
    // × and ÷ stand outside the character class because each is two bytes here, and a class would
    // match a single byte. In "-3--5=" the second minus is the operator and the third the sign.
    // Numbers have at most ten digits, and a decimal point does not match.
    static const std::regex form(R"((-?\d{1,10})([-+*/]|×|÷)(-?\d{1,10})=)");
    return std::regex_match(problem, form);
}

// The design file's text without what a design file may leave out, the values a design takes
// when they are not given, and without spaces; the listed problems of each section whose
// problems all can be written in the code's own characters are taken out into `listed`, one
// field "section problem problem ..." each.
QByteArray CompactDesignText(const Design& design, std::vector<std::string>& listed)
{
    // Designs are compared as the file writes them, so a field counts as usual when its written
    // value is the same.
    const auto object = [](const Design& of) {
        return QJsonDocument::fromJson(numora::worksheet::WriteDesign(of)).object();
    };
    // A design with the default title and one default section shows which values can go.
    const QJsonObject usual = object(Design { Design {}.title, 0, { {} }, {} });
    const QJsonObject usualSection
        = usual.value(QStringLiteral("sections")).toArray().at(0).toObject();
    QJsonObject root = object(design);
    if (root.value(QStringLiteral("title")) == usual.value(QStringLiteral("title")))
        root.remove(QStringLiteral("title"));
    QJsonArray sections;
    std::size_t index = 0;
    for (const QJsonValue& value : root.value(QStringLiteral("sections")).toArray()) {
        QJsonObject section = value.toObject();
        // The loop walks the default section's fields while removing from another object, so its
        // iterators stay valid.
        for (auto field = usualSection.begin(); field != usualSection.end(); ++field)
            if (section.value(field.key()) == field.value())
                section.remove(field.key());
        std::string field = std::to_string(index);
        // Starts false for a section that lists nothing. One problem that cannot be written turns
        // it false for good, and the half-built field is then dropped.
        bool written = !design.sections[index].listed.empty();
        for (const std::string& problem : design.sections[index].listed) {
            const auto inCode = ListedInCode(problem);
            written = written && inCode;
            if (inCode) {
                field += ' ';
                field += *inCode;
            }
        }
        // The second section with "12+5=" and "12×3=" gives the field "1 12+5 12%3" and loses its
        // "problems" in the file; otherwise the list stays there whole.
        if (written) {
            section.remove(QStringLiteral("problems"));
            listed.push_back(field);
        }
        sections.append(section);
        ++index;
    }
    root.insert(QStringLiteral("sections"), sections);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Puts the listed problems back into the design file's text.
std::optional<QByteArray> WithListed(
    const QByteArray& json, const std::vector<std::string_view>& listed)
{
    QJsonParseError error;
    QJsonObject root = QJsonDocument::fromJson(json, &error).object();
    // Text that is not JSON is refused here; whether it makes a design is left to ReadDesign.
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    QJsonArray sections = root.value(QStringLiteral("sections")).toArray();
    for (const std::string_view field : listed) {
        const auto words = Split(field, ' ', std::numeric_limits<std::size_t>::max());
        std::size_t index = 0;
        // A field needs an index and at least one problem, and the index must be of a section in
        // the file.
        if (words.size() < 2 || !ReadNumber(words.front(), index)
            || index >= std::size_t(sections.size()))
            return std::nullopt;
        QJsonArray problems;
        for (std::size_t i = 1; i < words.size(); ++i)
            problems.append(QString::fromStdString(ListedFromCode(words[i])));
        QJsonObject section = sections.at(qsizetype(index)).toObject();
        section.insert(QStringLiteral("problems"), problems);
        // toObject gave a copy, so the changed section has to be put back into the array.
        sections.replace(qsizetype(index), section);
    }
    root.insert(QStringLiteral("sections"), sections);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

} // namespace

std::string Base45(const std::string& bytes)
{
    // Two bytes become three digits, the lowest first: "AB" is 65 × 256 + 66 = 16706, with the
    // digits 11, 11 and 8, so "BB8". A last single byte takes two digits.
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        // Without the cast a byte above 127 could come out negative and spoil the value.
        unsigned value = static_cast<unsigned char>(bytes[i]);
        const bool pair = i + 1 < bytes.size();
        if (pair)
            value = value * 256 + static_cast<unsigned char>(bytes[i + 1]);
        for (int digit = 0; digit < (pair ? 3 : 2); ++digit) {
            text.push_back(Alphabet[value % 45]);
            value /= 45;
        }
    }
    return text;
}

std::string FromBase45(const std::string& text, bool& ok)
{
    // Stays false until the whole text has been read, so that an early return is told from an
    // empty result.
    ok = false;
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 3) {
        const std::size_t digits = std::min<std::size_t>(3, text.size() - i);
        // A byte takes at least two digits, so one left over means that characters are missing.
        if (digits == 1)
            return {};
        unsigned value = 0;
        unsigned scale = 1;
        for (std::size_t d = 0; d < digits; ++d) {
            const auto at = Alphabet.find(text[i + d]);
            if (at == std::string_view::npos)
                return {};
            value += static_cast<unsigned>(at) * scale;
            scale *= 45;
        }
        // Three digits can reach 91124 and two 2024, more than two bytes or one can hold.
        if (value > (digits == 3 ? 0xFFFFu : 0xFFu))
            return {};
        if (digits == 3)
            bytes.push_back(static_cast<char>(value >> 8));
        bytes.push_back(static_cast<char>(value & 0xFF));
    }
    ok = true;
    return bytes;
}

std::string DesignPart(const Design& design)
{
    // A design equal to a preset needs just the name, by far the shortest part; its title and
    // sections must all match what the preset's file gives.
    for (const auto& [name, preset] : PresetDesigns())
        if (preset == design) {
            std::string part = "P:";
            part += name;
            return part;
        }
    std::vector<std::string> listed;
    const QByteArray json = CompactDesignText(design, listed);
    // Short texts are left as they are, where compressing them would only add to them.
    const QByteArray packed = qCompress(json, 9);
    // True when the packed text is no longer than the plain one; a tie goes to the packed text.
    const bool compressed = packed.size() < json.size() + 1;
    QByteArray data(1, compressed ? Compressed : Plain);
    data += compressed ? packed : json;
    // A checksum first, so that a damaged code is refused before it is unpacked.
    const quint16 check = qChecksum(data);
    std::string bytes;
    // The checksum covers the mark and the text, high byte first, as Decode puts it together
    // again.
    bytes.push_back(static_cast<char>(check >> 8));
    bytes.push_back(static_cast<char>(check & 0xFF));
    bytes.append(data.constData(), static_cast<std::size_t>(data.size()));
    std::string part = "D:";
    // The count tells Decode how many fields to cut off before the Base45 text: "D:1:0 12+5 7%8:"
    // and then the digits. It is written even when it is 0.
    part += std::to_string(listed.size());
    for (const std::string& field : listed) {
        part += ':';
        part += field;
    }
    part += ':';
    part += Base45(bytes);
    return part;
}

std::optional<std::string> RowsPart(const std::vector<std::string>& problems)
{
    std::string part = "W:";
    for (const std::string& problem : problems) {
        const auto inCode = ListedInCode(problem);
        // The test is made on the problem as read back, the same one Decode makes, so that an
        // accepted row can be read again. One row that fails gives up the whole part; the number
        // of rows is not tested here.
        if (!inCode || !IsRowProblem(ListedFromCode(*inCode)))
            return std::nullopt;
        // More than the two characters of "W:" means that a problem is already there and needs a
        // space after it.
        if (part.size() > 2)
            part += ' ';
        part += *inCode;
    }
    return part;
}

std::string Code(const std::string& designPart, std::uint64_t seed, int sheetNumber)
{
    // The version follows the prefix with no colon between. Ranges are not checked here: Decode
    // refuses a sheet number outside 1 to 9999 or a seed above the limit.
    std::string code(Prefix);
    code += std::to_string(Version);
    code += ':';
    code += std::to_string(seed);
    code += ':';
    code += std::to_string(sheetNumber);
    code += ':';
    code += designPart;
    return code;
}

std::string LongestCode(const std::string& designPart)
{
    // The largest seed and sheet number have the most digits, so within those limits no code with
    // this part is longer.
    return Code(designPart, numora::worksheet::limits::LargestSeed, LargestSheetNumber);
}

Decoded Decode(const std::string& code)
{
    std::string_view text(code);
    // Drops line ends and spaces after the code. No Base45 text loses a digit by it: the last
    // digit of a group is at most 32 for two bytes and 5 for one, while the space is 36.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    if (!text.starts_with(Prefix))
        Refuse(NotOurs);
    text.remove_prefix(Prefix.size());
    // The fifth field keeps its colons, which the D kind splits further.
    const auto fields = Split(text, ':', 5);
    int version = 0;
    if (!ReadNumber(fields.front(), version))
        Refuse(NotOurs);
    // Tested before the number of fields, so that a later version with another layout is reported
    // as later and not as damaged.
    if (version > Version)
        Refuse(Later);
    if (version < 1 || fields.size() < 5)
        Refuse(Damaged);
    Decoded decoded;
    if (!ReadNumber(fields[1], decoded.seed) || !ReadNumber(fields[2], decoded.sheetNumber)
        || decoded.seed > numora::worksheet::limits::LargestSeed || decoded.sheetNumber < 1
        || decoded.sheetNumber > LargestSheetNumber)
        Refuse(Damaged);
    const std::string_view kind = fields[3];
    const std::string body(fields[4]);
    if (kind == "P") {
        // `rows` stays empty here, which tells RebuildPrintedSheet to compose the sheet from the
        // design.
        for (const auto& [name, preset] : PresetDesigns())
            if (name == body) {
                decoded.design = preset;
                return decoded;
            }
        // A preset added after this version.
        Refuse(body.empty() ? Damaged : Later);
    }
    if (kind == "W") {
        // One part more than a sheet has rows, so that a surplus row shows in the count below.
        for (const std::string_view word : Split(body, ' ', numora::SheetProblemCount + 1)) {
            decoded.rows.push_back(ListedFromCode(word));
            if (!IsRowProblem(decoded.rows.back()))
                Refuse(Damaged);
        }
        // RebuildPrintedSheet copies the rows into an array of exactly this size, so more must not
        // get through.
        if (decoded.rows.size() != numora::SheetProblemCount)
            Refuse(Damaged);
        // Rows carry no design of their own, so one is made with a single section that lists them.
        decoded.design.title = WorksheetTitle().toStdString();
        numora::worksheet::Section section;
        section.listed = decoded.rows;
        section.count = numora::SheetProblemCount;
        decoded.design.sections = { section };
        return decoded;
    }
    if (kind != "D")
        Refuse(Later);
    // The listed sections' fields, then the design file's text.
    const auto head = Split(fields[4], ':', 2);
    std::size_t listedCount = 0;
    // The limit keeps a misread count from asking for a senseless number of fields.
    if (head.size() < 2 || !ReadNumber(head.front(), listedCount) || listedCount > 1000)
        Refuse(Damaged);
    const auto parts = Split(head.back(), ':', listedCount + 1);
    if (parts.size() != listedCount + 1)
        Refuse(Damaged);
    bool ok = false;
    const std::string bytes = FromBase45(std::string(parts.back()), ok);
    // Two bytes of checksum, one for the mark and two for the shortest JSON object, "{}". The
    // reads of bytes[0], bytes[1] and data[0] below rely on it.
    if (!ok || bytes.size() < 2 + 1 + 2)
        Refuse(Damaged);
    const QByteArray data(bytes.data() + 2, static_cast<qsizetype>(bytes.size() - 2));
    const quint16 check = static_cast<quint16>(
        (static_cast<unsigned char>(bytes[0]) << 8) | static_cast<unsigned char>(bytes[1]));
    if (qChecksum(data) != check || (data[0] != Compressed && data[0] != Plain))
        Refuse(Damaged);
    QByteArray json = data.mid(1);
    if (data[0] == Compressed) {
        if (json.size() < 4 + 6)
            Refuse(Damaged);
        // qCompress puts the unpacked length first, in four bytes with the highest first: 0, 0, 4,
        // 0 is 1024. It is checked before qUncompress makes room for that much.
        const auto unpackedSize = (static_cast<quint32>(static_cast<unsigned char>(json[0])) << 24)
            | (static_cast<quint32>(static_cast<unsigned char>(json[1])) << 16)
            | (static_cast<quint32>(static_cast<unsigned char>(json[2])) << 8)
            | static_cast<quint32>(static_cast<unsigned char>(json[3]));
        if (unpackedSize == 0 || unpackedSize > LargestDesignText)
            Refuse(Damaged);
        json = qUncompress(json);
        // qUncompress returns an empty array when the data cannot be unpacked.
        if (json.isEmpty())
            Refuse(Damaged);
    }
    // The last part is the Base45 text, so it is left out of the listed fields.
    const auto withListed = WithListed(json, { parts.begin(), parts.end() - 1 });
    if (!withListed)
        Refuse(Damaged);
    json = *withListed;
    try {
        decoded.design = numora::worksheet::ReadDesign(json);
    } catch (const numora::Error&) {
        // A design that cannot be read becomes a SheetCodeError, the kind RebuildPrintedSheet
        // promises its callers.
        Refuse(Damaged);
    }
    return decoded;
}

} // namespace sheet_code

std::string DesignedSheetCode(
    const numora::worksheet::Design& design, std::uint64_t seed, int sheetNumber)
{
    // The design part does not depend on the seed or the number, so sheets of one design differ in
    // those two fields alone.
    return sheet_code::Code(sheet_code::DesignPart(design), seed, sheetNumber);
}
