// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/worksheet_command.h"

#include "app/decimal_separator.h"
#include "app/dialogs.h"
#include "core/core.h"
#include "core/worksheet_limits.h"
#include "core/worksheet_refusal.h"
#include "worksheet/command_line.h"
#include "worksheet/design_command.h"
#include "worksheet/fixed_settings.h"
#include "worksheet/message_language.h"
#include "worksheet/paper_number.h"
#include "worksheet/refusal_words.h"
#include "worksheet/typed_text.h"
#include "worksheet/worksheet_file.h"
#include "worksheet/worksheet_pages.h"
#include "worksheet/worksheet_presets.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

namespace limits = numora::worksheet::limits;

// On Windows the program has no console of its own: its messages go to the console it was
// started from, unless its output is already redirected to a file or a pipe.
void UseStartingConsole()
{
#ifdef Q_OS_WIN
    const auto redirected
        = [](DWORD handle) { return GetFileType(GetStdHandle(handle)) != FILE_TYPE_UNKNOWN; };
    if (redirected(STD_OUTPUT_HANDLE) || redirected(STD_ERROR_HANDLE))
        return;
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
#endif
}

constexpr int CommandLineError = 2;
constexpr int Failure = 1;

// Every text the command line prints, in one language.
struct Texts
{
    const char* usage;
    const char* introduction;
    const char* exitStatus;
    // The options' descriptions in the order of ProgramOptions; a line break continues a
    // description in its column.
    std::array<const char*, 15> descriptions;
    // The options' value names: FILE.pdf, NAME, DESIGN.json, S, PHOTO..., OUT.pdf.
    std::array<const char*, 6> valueNames;
};

const Texts EnglishTexts {
    "Usage: numora --worksheet FILE.pdf [--pages N] [--min A] [--max B] [--all-operations] "
    "[--seed S]\n"
    "       numora --worksheet FILE.pdf --preset NAME [--pages N] [--seed S] [--no-answers]\n"
    "       numora --worksheet FILE.pdf --design DESIGN.json [--pages N] [--seed S] "
    "[--no-answers]\n"
    "       numora --list-presets\n"
    "       numora --show-preset NAME\n"
    "       numora --grade PHOTO... [--marked OUT.pdf]",
    "Without options, numora opens its practice window. Qt's own options, such as\n"
    "-platform NAME or -style NAME, are taken as in every Qt program.\n",
    "Exit status: 0 on success, 1 when the sheets cannot be composed or the file cannot be\n"
    "written, 2 for a mistake in the command line or in the design file; with --grade, 0 when\n"
    "every photo was graded, 2 for a mistake in the command line, 3 when a photo holds no\n"
    "sheet that can be graded.\n",
    {
        "write printable sheets of 30 problems to FILE.pdf (A4), each\n"
        "composed as the window's \"出题\" does, then one answer page\n"
        "per sheet; with --preset or --design, sheets of that design",
        "number of sheets, 1 to 1000 (default 1)",
        "smallest operand (default 1)",
        "largest operand (default 30)",
        "all four operations (default: addition and subtraction)",
        "sheets of the built-in design NAME (see --list-presets)",
        "sheets of the design in the file DESIGN.json (the README\n"
        "describes the format)",
        "leave out the answer pages",
        "the same seed and settings give the same problems, 0 to\n"
        "4294967295 (default: seeded from the clock); the number\n"
        "printed on a designed sheet (卷号), such as 2024-3, gives\n"
        "that sheet again as the first",
        "list the built-in designs and what each practises, and exit",
        "print the built-in design NAME as a design file, to start\n"
        "a design of your own from, and exit",
        "grade photos or scans (PNG, JPEG) of filled-in sheets that\n"
        "numora printed: each problem with what was read and its\n"
        "verdict, and the score; nothing leaves this computer",
        "with --grade, also write each graded photo with its marks\n"
        "and score to OUT.pdf, a page for each",
        "show this help and exit",
        "show the version and exit",
    },
    { "FILE.pdf", "NAME", "DESIGN.json", "S", "PHOTO...", "OUT.pdf" },
};

const Texts ChineseTexts {
    "用法：numora --worksheet 文件.pdf [--pages N] [--min A] [--max B] [--all-operations] "
    "[--seed 卷号]\n"
    "      numora --worksheet 文件.pdf --preset 名称 [--pages N] [--seed 卷号] [--no-answers]\n"
    "      numora --worksheet 文件.pdf --design 设计.json [--pages N] [--seed 卷号] "
    "[--no-answers]\n"
    "      numora --list-presets\n"
    "      numora --show-preset 名称\n"
    "      numora --grade 照片… [--marked 批改.pdf]",
    "不带选项时，numora 打开练习窗口。Qt 自己的选项，如 -platform 名称、-style 名称，\n"
    "和所有 Qt 程序一样照常使用。\n",
    "退出状态：0 表示成功；1 表示出不了题或写不了文件；2 表示命令行或设计文件有误。\n"
    "批改（--grade）时：0 表示每张照片都批改了；2 表示命令行有误；3 表示有照片里没有\n"
    "能批改的卷。\n",
    {
        "把可以打印的练习卷写到 文件.pdf（A4），每张 30 道题，\n"
        "和窗口里的“出题”一样出题，后面每张卷各有一页答案；\n"
        "加 --preset 或 --design 时，按那个设计出卷",
        "张数，1 到 1000（默认 1）",
        "最小的运算数（默认 1）",
        "最大的运算数（默认 30）",
        "四则运算都出（默认只出加法和减法）",
        "按内置的设计“名称”出卷（见 --list-presets）",
        "按设计文件 设计.json 出卷（格式见 README）",
        "不要答案页",
        "同样的卷号和设置出同样的题，0 到 4294967295（默认按时钟\n"
        "取）；印在卷上的卷号，如 2024-3，再出一次那张卷",
        "列出内置的设计和各自练什么，然后退出",
        "把内置的设计“名称”按设计文件的格式打印出来，可以在它的\n"
        "基础上做自己的设计，然后退出",
        "批改 numora 印出、已经写好答案的卷的照片或扫描件\n"
        "（PNG、JPEG）：列出每道题读到的答案和对错，还有得分；\n"
        "什么都不发出这台电脑",
        "和 --grade 一起用：把批改过的每张照片连同红笔批改和得分\n"
        "写到 批改.pdf，一张照片一页",
        "显示这份说明，然后退出",
        "显示版本，然后退出",
    },
    { "文件.pdf", "名称", "设计.json", "卷号", "照片…", "批改.pdf" },
};

const Texts& TextsIn(MessageLanguage language)
{
    return language == MessageLanguage::Chinese ? ChineseTexts : EnglishTexts;
}

// Chooses between the English and the Chinese wording of a message.
QString Say(MessageLanguage language, const char* english, const char* chinese)
{
    return QString::fromUtf8(language == MessageLanguage::Chinese ? chinese : english);
}

// The width of a text in a terminal's columns: Chinese characters take two.
qsizetype DisplayWidth(const QString& text)
{
    return std::ranges::count_if(text, [](QChar c) { return c.unicode() >= 0x2E80; }) + text.size();
}

// The program's options in the order the help lists them.
QList<QCommandLineOption> ProgramOptions(MessageLanguage language)
{
    const Texts& texts = TextsIn(language);
    const auto says = [&texts](std::size_t i) { return QString::fromUtf8(texts.descriptions[i]); };
    const auto value = [&texts](std::size_t i) { return QString::fromUtf8(texts.valueNames[i]); };
    return {
        { "worksheet", says(0), value(0) },
        { "pages", says(1), "N", "1" },
        { "min", says(2), "A", "1" },
        { "max", says(3), "B", "30" },
        { "all-operations", says(4) },
        { "preset", says(5), value(1) },
        { "design", says(6), value(2) },
        { "no-answers", says(7) },
        { "seed", says(8), value(3) },
        { "list-presets", says(9) },
        { "show-preset", says(10), value(1) },
        { "grade", says(11), value(4) },
        { "marked", says(12), value(5) },
        { QStringList { "h", "help" }, says(13) },
        { "version", says(14) },
    };
}

QString OptionSynopsis(const QCommandLineOption& option)
{
    QStringList names;
    for (const QString& name : option.names())
        names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    QString synopsis = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        synopsis += u' ' + option.valueName();
    return synopsis;
}

QString HelpText(MessageLanguage language)
{
    const Texts& texts = TextsIn(language);
    const QList<QCommandLineOption> options = ProgramOptions(language);
    qsizetype width = 0;
    for (const QCommandLineOption& option : options)
        width = std::max(width, DisplayWidth(OptionSynopsis(option)));
    QString help = QString::fromUtf8(texts.usage) + QStringLiteral("\n\n")
        + QString::fromUtf8(texts.introduction) + u'\n';
    for (const QCommandLineOption& option : options) {
        const QStringList lines = option.description().split(u'\n');
        const QString synopsis = OptionSynopsis(option);
        help += QStringLiteral("  ") + synopsis + QString(width - DisplayWidth(synopsis), u' ')
            + QStringLiteral("  ") + lines.first() + u'\n';
        for (const QString& line : lines.mid(1))
            help += QString(width + 4, u' ') + line + u'\n';
    }
    return help + u'\n' + QString::fromUtf8(texts.exitStatus);
}

// A mistake in the command line itself; the usage line follows its message when `showUsage`.
struct CommandLineMistake
{
    QString message;
    bool showUsage = true;
};

// Standard output and error carry UTF-8 on every platform, the help as the messages: on Windows
// the console companion turns it into the console's own characters, and a file name such as
// 练习.pdf reaches the user whole rather than as the code page's question marks.
void PrintError(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}

// Whether an argument reads as an option rather than a value: "-5" is a number.
bool LooksLikeOption(const QString& argument)
{
    return argument.size() > 1 && argument.startsWith(u'-') && !argument.at(1).isDigit();
}

// "--worksheet --all-operations" has forgotten the file's name; the option is not taken for it.
// A value that starts with "-" can still be given as "--worksheet=-sheets.pdf".
void RefuseOptionsAsValues(const QStringList& arguments, const QList<QCommandLineOption>& options,
    MessageLanguage language)
{
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--")
            return;
        if (!LooksLikeOption(argument) || argument.contains(u'='))
            continue;
        const QString name = argument.mid(argument.startsWith(u"--") ? 2 : 1);
        const bool takesValue = std::any_of(
            options.cbegin(), options.cend(), [&name](const QCommandLineOption& option) {
                return option.names().contains(name) && !option.valueName().isEmpty();
            });
        if (!takesValue)
            continue;
        if (LooksLikeOption(arguments[i + 1]))
            throw CommandLineMistake {
                Say(language, "Missing value after '%1': '%2' looks like an option.",
                    "“%1”后面少了值：“%2”是一个选项。")
                    .arg(argument, arguments[i + 1]),
            };
        ++i;
    }
}

// The parser's complaint in Chinese: it words its own in English only.
QString ParserMistake(const QCommandLineParser& parser, MessageLanguage language)
{
    if (language == MessageLanguage::English)
        return parser.errorText();
    if (!parser.unknownOptionNames().isEmpty())
        return QStringLiteral("没有“%1”这个选项。").arg(parser.unknownOptionNames().first());
    static const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
    const QString option = quoted.match(parser.errorText()).captured(1);
    if (parser.errorText().startsWith(QLatin1String("Missing value")))
        return QStringLiteral("“%1”后面少了值。").arg(option);
    if (parser.errorText().startsWith(QLatin1String("Unexpected value")))
        return QStringLiteral("“%1”后面不用写值。").arg(option);
    return parser.errorText();
}

// Reads the program's own arguments, Qt's options already set apart.
void Parse(QCommandLineParser& parser, const QStringList& arguments, MessageLanguage language)
{
    const QList<QCommandLineOption> options = ProgramOptions(language);
    RefuseOptionsAsValues(arguments, options, language);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(options);
    // The parser skips the first argument, the program's name.
    if (!parser.parse(QStringList { QString() } + arguments))
        throw CommandLineMistake { ParserMistake(parser, language) };
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty())
        throw CommandLineMistake {
            Say(language, "Unexpected argument '%1'.", "多了一个参数“%1”。").arg(extra.first())
        };
}

int PageCount(const QString& text, MessageLanguage language)
{
    std::int32_t pages = 0;
    if (!numora::TryStrToInt(HalfWidth(text).toStdString(), pages) || pages < 1
        || pages > limits::LargestSheets)
        throw CommandLineMistake {
            Say(language, "The number of pages must be from 1 to %1, not '%2'.",
                "张数要在 1 到 %1 之间，“%2”不行。")
                .arg(limits::LargestSheets)
                .arg(text),
            false,
        };
    return pages;
}

PaperNumber Seed(const QString& text, MessageLanguage language)
{
    if (const std::optional<PaperNumber> seed = PaperNumber::read(text))
        return *seed;
    // A negative seed, which earlier versions took as its 32 bits, still gives the same sheets.
    std::int32_t negative = 0;
    if (numora::TryStrToInt(HalfWidth(text).trimmed().toStdString(), negative) && negative < 0)
        return { static_cast<std::uint32_t>(negative), 1 };
    throw CommandLineMistake { PaperNumber::mistake(text, language), false };
}

// The built-in design's file, exactly as built in; a name that is none is the command line's
// mistake.
QByteArray PresetText(const QString& name, MessageLanguage language)
{
    try {
        return numora::worksheet::PresetDesignText(name);
    } catch (const numora::Error& mistake) {
        if (language == MessageLanguage::English)
            throw CommandLineMistake { QString::fromUtf8(mistake.what()), false };
        QStringList names;
        for (const numora::worksheet::Preset& preset : numora::worksheet::Presets())
            names << preset.name;
        throw CommandLineMistake {
            QStringLiteral("没有叫“%1”的预设，预设有：%2")
                .arg(name, names.join(QStringLiteral("、"))),
            false,
        };
    }
}

// The design that --preset or --design names and the 卷号 a design file keeps, if any; none
// for sheets as "出题" composes them. A mistake in either is the command line's.
std::optional<numora::worksheet::DesignFile> ChosenDesign(
    const QCommandLineParser& parser, MessageLanguage language)
{
    const bool preset = parser.isSet(QStringLiteral("preset"));
    const bool design = parser.isSet(QStringLiteral("design"));
    if (!preset && !design)
        return std::nullopt;
    if (preset && design)
        throw CommandLineMistake { Say(language, "Give --preset or --design, not both.",
            "--preset 和 --design 只能给一个。") };
    for (const char* setting : { "min", "max", "all-operations" }) {
        if (parser.isSet(QString::fromLatin1(setting)))
            throw CommandLineMistake { Say(language,
                "--%1 sets the sheets of 30 problems: a preset or a design sets its own "
                "problems.",
                "--%1 是给 30 道题的练习卷用的：预设和设计有自己的题。")
                                           .arg(QString::fromLatin1(setting)) };
    }
    try {
        if (preset)
            return numora::worksheet::DesignFile {
                numora::worksheet::ReadDesign(
                    PresetText(parser.value(QStringLiteral("preset")), language)),
                std::nullopt,
            };
        return DesignFileAt(parser.value(QStringLiteral("design")), language);
    } catch (const numora::Error& mistake) {
        throw CommandLineMistake { QString::fromUtf8(mistake.what()), false };
    }
}

// The 卷号 of a design's first sheet: the one given, the design file's, or one from the clock.
PaperNumber DesignSeed(const QCommandLineParser& parser, const numora::worksheet::DesignFile& file,
    MessageLanguage language)
{
    if (parser.isSet(QStringLiteral("seed")))
        return Seed(parser.value(QStringLiteral("seed")), language);
    if (file.paperNumber)
        return *file.paperNumber;
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    return { static_cast<std::uint64_t>(now) % (limits::LargestSeed + 1), 1 };
}

// The window's messages for its settings, in Chinese for a Chinese locale.
QString SettingsMistake(const QString& message, MessageLanguage language)
{
    if (language == MessageLanguage::English)
        return ErrorReportText(message);
    static const QRegularExpression notInteger(
        QStringLiteral("^'(.*)' is not a valid integer value$"));
    if (const QRegularExpressionMatch match = notInteger.match(message); match.hasMatch())
        return QStringLiteral("“%1”不是整数。").arg(match.captured(1));
    const std::string text = message.toStdString();
    if (text == numora::message::DivisionByZero)
        return QStringLiteral("出不了题：最小的运算数比最大的还大（除以零）。");
    if (text == numora::message::FloatDivisionByZero)
        return QStringLiteral("有一道题的除数是 0，算不出答案（浮点数除以零）。");
    if (text == numora::message::InvalidFloatOperation)
        return QStringLiteral("有一道题是 0÷0，算不出答案（无效的浮点运算）。");
    return message;
}

int WriteWorksheet(char* programName, const QCommandLineParser& parser, MessageLanguage language)
{
    const auto value
        = [&parser](const char* name) { return parser.value(QString::fromLatin1(name)); };
    const int pages = PageCount(value("pages"), language);
    const std::optional<numora::worksheet::DesignFile> design = ChosenDesign(parser, language);
    const bool withAnswers = !parser.isSet(QStringLiteral("no-answers"));
    const std::optional<PaperNumber> seed = parser.isSet(QStringLiteral("seed"))
        ? std::optional(Seed(value("seed"), language))
        : std::nullopt;
    // Without a seed the sheets' numbers are never printed: only the first sheet counts.
    const PaperNumber first = seed.value_or(PaperNumber {});
    numora::ClockSeededRandom random = seed
        ? numora::ClockSeededRandom(numora::CountingClock(static_cast<std::uint32_t>(first.seed)))
        : numora::ClockSeededRandom();
    const PaperNumber designSeed = design ? DesignSeed(parser, *design, language) : PaperNumber {};

#ifndef Q_OS_WIN
    // No display is needed. Windows' own platform needs none either, and it is the only one
    // that the Windows packages carry.
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    qInstallMessageHandler(DropQtMessages);
    // Qt's own options concern windows and the display, which a worksheet has none of.
    int qtArgumentCount = 1;
    char* qtArguments[] = { programName, nullptr };
    QGuiApplication application(qtArgumentCount, qtArguments);

    try {
        // Everything is composed before the file is opened, so a failure leaves no file.
        if (design) {
            WriteDesignWorksheet(
                value("worksheet"), design->design, pages, designSeed, withAnswers, language);
            return 0;
        }
        const FixedSettings settings(value("min").toStdString(), value("max").toStdString(),
            parser.isSet(QStringLiteral("all-operations")) ? numora::Mode::FourOperations
                                                           : numora::Mode::AddSubtract);
        // A later sheet's number gives the sheets from that one on.
        const int skipped = first.sheet - 1;
        auto sheets = ComposeSheets(settings, random, skipped + pages);
        sheets.erase(sheets.begin(), sheets.begin() + skipped);
        std::vector<WorksheetPage> printed = WorksheetPages(sheets, DecimalSeparator());
        if (!withAnswers)
            printed.resize(sheets.size());
        if (language == MessageLanguage::Chinese)
            ExportWorksheetPdf(value("worksheet"), printed);
        else
            WriteWorksheetPdf(value("worksheet"), printed);
    } catch (const numora::worksheet::SectionRefusal& refusal) {
        PrintError(language == MessageLanguage::Chinese
                ? ChineseRefusalText(refusal)
                : ErrorReportText(QString::fromUtf8(refusal.what())));
        return Failure;
    } catch (const numora::Error& failure) {
        PrintError(SettingsMistake(QString::fromUtf8(failure.what()), language));
        return Failure;
    }
    return 0;
}

} // namespace

bool IsWorksheetCommandLine(int argc, char* argv[])
{
    return argc > 1 && !WithoutQtOptions(ProgramArguments(argc, argv)).isEmpty();
}

int RunWorksheetCommand(int argc, char* argv[])
{
    UseStartingConsole();
    const MessageLanguage language = CommandLineLanguage();
    try {
        QCommandLineParser parser;
        Parse(parser, WithoutQtOptions(ProgramArguments(argc, argv)), language);
        if (parser.isSet(QStringLiteral("help"))) {
            std::printf("%s", HelpText(language).toUtf8().constData());
            return 0;
        }
        if (parser.isSet(QStringLiteral("version"))) {
            std::printf("Numora %s\n", NUMORA_VERSION);
            return 0;
        }
        if (parser.isSet(QStringLiteral("list-presets"))) {
            std::printf("%s", PresetList().toUtf8().constData());
            return 0;
        }
        if (parser.isSet(QStringLiteral("show-preset"))) {
            const QByteArray design
                = PresetText(parser.value(QStringLiteral("show-preset")), language);
            std::fwrite(design.constData(), 1, static_cast<std::size_t>(design.size()), stdout);
            return 0;
        }
        // A build that grades photos takes --grade before this command; this one cannot.
        if (parser.isSet(QStringLiteral("grade")))
            throw CommandLineMistake {
                Say(language, "This build of numora cannot grade photos.",
                    "这个版本的 numora 不能批改照片。"),
                false,
            };
        if (parser.isSet(QStringLiteral("marked")))
            throw CommandLineMistake { Say(
                language, "Use --marked with --grade.", "--marked 要和 --grade 一起用。") };
        if (!parser.isSet(QStringLiteral("worksheet")))
            throw CommandLineMistake { Say(language, "No file given: use --worksheet FILE.pdf.",
                "没有给文件：请用 --worksheet 文件.pdf。") };
        return WriteWorksheet(argv[0], parser, language);
    } catch (const CommandLineMistake& mistake) {
        PrintError(mistake.message);
        if (mistake.showUsage)
            PrintError(QString::fromUtf8(TextsIn(language).usage));
        return CommandLineError;
    }
}
