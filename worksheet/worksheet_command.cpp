// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/worksheet_command.h"

#include "app/decimal_separator.h"
#include "app/dialogs.h"
#include "core/core.h"
#include "worksheet/command_line.h"
#include "worksheet/design_command.h"
#include "worksheet/fixed_settings.h"
#include "worksheet/worksheet_file.h"
#include "worksheet/worksheet_pages.h"
#include "worksheet/worksheet_presets.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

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

constexpr int MaximumPages = 1000;
constexpr int CommandLineError = 2;
constexpr int Failure = 1;

const char* const Usage
    = "Usage: numora --worksheet FILE.pdf [--pages N] [--min A] [--max B] [--all-operations] "
      "[--seed S]\n"
      "       numora --worksheet FILE.pdf --preset NAME [--pages N] [--seed S] [--no-answers]\n"
      "       numora --worksheet FILE.pdf --design DESIGN.json [--pages N] [--seed S] "
      "[--no-answers]\n"
      "       numora --list-presets\n"
      "       numora --show-preset NAME";

const char* const Introduction
    = "Without options, numora opens its practice window. Qt's own options, such as\n"
      "-platform NAME or -style NAME, are taken as in every Qt program.\n";

const char* const ExitStatus
    = "Exit status: 0 on success, 1 when the sheets cannot be composed or the file cannot be\n"
      "written, 2 for a mistake in the command line or in the design file.\n";

// The program's options in the order the help lists them. A line break in a description
// continues it in the description's column.
QList<QCommandLineOption> ProgramOptions()
{
    return {
        { "worksheet",
            "write printable sheets of 30 problems to FILE.pdf (A4), each\n"
            "composed as the window's \"出题\" does, then one answer page\n"
            "per sheet; with --preset or --design, sheets of that design",
            "FILE.pdf" },
        { "pages", "number of sheets, 1 to 1000 (default 1)", "N", "1" },
        { "min", "smallest operand (default 1)", "A", "1" },
        { "max", "largest operand (default 30)", "B", "30" },
        { "all-operations", "all four operations (default: addition and subtraction)" },
        { "preset", "sheets of the built-in design NAME (see --list-presets)", "NAME" },
        { "design",
            "sheets of the design in the file DESIGN.json (the README\n"
            "describes the format)",
            "DESIGN.json" },
        { "no-answers", "leave out the answer pages" },
        { "seed",
            "the same seed and settings give the same problems\n"
            "(default: seeded from the clock)",
            "S" },
        { "list-presets", "list the built-in designs and what each practises, and exit" },
        { "show-preset",
            "print the built-in design NAME as a design file, to start\n"
            "a design of your own from, and exit",
            "NAME" },
        { QStringList { "h", "help" }, "show this help and exit" },
        { "version", "show the version and exit" },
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

QString HelpText(const QList<QCommandLineOption>& options)
{
    qsizetype width = 0;
    for (const QCommandLineOption& option : options)
        width = std::max(width, OptionSynopsis(option).size());
    QString help = QString::fromUtf8(Usage) + QStringLiteral("\n\n")
        + QString::fromUtf8(Introduction) + u'\n';
    for (const QCommandLineOption& option : options) {
        const QStringList lines = option.description().split(u'\n');
        help += QStringLiteral("  ") + OptionSynopsis(option).leftJustified(width)
            + QStringLiteral("  ") + lines.first() + u'\n';
        for (const QString& line : lines.mid(1))
            help += QString(width + 4, u' ') + line + u'\n';
    }
    return help + u'\n' + QString::fromUtf8(ExitStatus);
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
void RefuseOptionsAsValues(const QStringList& arguments, const QList<QCommandLineOption>& options)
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
                QStringLiteral("Missing value after '%1': '%2' looks like an option.")
                    .arg(argument, arguments[i + 1]),
            };
        ++i;
    }
}

// Reads the program's own arguments, Qt's options already set apart.
void Parse(QCommandLineParser& parser, const QStringList& arguments)
{
    const QList<QCommandLineOption> options = ProgramOptions();
    RefuseOptionsAsValues(arguments, options);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(options);
    // The parser skips the first argument, the program's name.
    if (!parser.parse(QStringList { QString() } + arguments))
        throw CommandLineMistake { parser.errorText() };
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty())
        throw CommandLineMistake { QStringLiteral("Unexpected argument '%1'.").arg(extra.first()) };
}

int PageCount(const QString& text)
{
    std::int32_t pages = 0;
    if (!numora::TryStrToInt(text.toStdString(), pages) || pages < 1 || pages > MaximumPages)
        throw CommandLineMistake {
            QStringLiteral("The number of pages must be from 1 to %1, not '%2'.")
                .arg(MaximumPages)
                .arg(text),
            false,
        };
    return pages;
}

std::uint32_t Seed(const QString& text)
{
    std::int32_t seed = 0;
    if (!numora::TryStrToInt(text.toStdString(), seed))
        throw CommandLineMistake {
            QStringLiteral("The seed must be a whole number, not '%1'.").arg(text),
            false,
        };
    return static_cast<std::uint32_t>(seed);
}

// The built-in design's file, exactly as built in; a name that is none is the command line's
// mistake.
QByteArray PresetText(const QString& name)
{
    try {
        return numora::worksheet::PresetDesignText(name);
    } catch (const numora::Error& mistake) {
        throw CommandLineMistake { QString::fromUtf8(mistake.what()), false };
    }
}

// Qt's own warnings (a missing runtime folder, font substitutions) are no business of the
// command line's user: standard error carries only the program's messages.
void DropQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}

// The design that --preset or --design names; none for sheets as "出题" composes them. A
// mistake in either is the command line's.
std::optional<numora::worksheet::Design> ChosenDesign(const QCommandLineParser& parser)
{
    const bool preset = parser.isSet(QStringLiteral("preset"));
    const bool design = parser.isSet(QStringLiteral("design"));
    if (!preset && !design)
        return std::nullopt;
    if (preset && design)
        throw CommandLineMistake { QStringLiteral("Give --preset or --design, not both.") };
    for (const char* setting : { "min", "max", "all-operations" }) {
        if (parser.isSet(QString::fromLatin1(setting)))
            throw CommandLineMistake { QStringLiteral(
                "--%1 sets the sheets of 30 problems: a preset or a design sets its own problems.")
                                           .arg(QString::fromLatin1(setting)) };
    }
    try {
        return preset ? PresetDesign(parser.value(QStringLiteral("preset")))
                      : DesignFromFile(parser.value(QStringLiteral("design")));
    } catch (const numora::Error& mistake) {
        throw CommandLineMistake { QString::fromUtf8(mistake.what()), false };
    }
}

// The seed of a design's sheets: the one given, or one from the clock.
std::uint64_t DesignSeed(const QCommandLineParser& parser)
{
    if (parser.isSet(QStringLiteral("seed")))
        return Seed(parser.value(QStringLiteral("seed")));
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

int WriteWorksheet(char* programName, const QCommandLineParser& parser)
{
    const auto value
        = [&parser](const char* name) { return parser.value(QString::fromLatin1(name)); };
    const int pages = PageCount(value("pages"));
    const std::optional<numora::worksheet::Design> design = ChosenDesign(parser);
    const bool withAnswers = !parser.isSet(QStringLiteral("no-answers"));
    numora::ClockSeededRandom random = parser.isSet(QStringLiteral("seed"))
        ? numora::ClockSeededRandom(numora::CountingClock(Seed(value("seed"))))
        : numora::ClockSeededRandom();
    const std::uint64_t designSeed = design ? DesignSeed(parser) : 0;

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
            WriteDesignWorksheet(value("worksheet"), *design, pages, designSeed, withAnswers);
            return 0;
        }
        const FixedSettings settings(value("min").toStdString(), value("max").toStdString(),
            parser.isSet(QStringLiteral("all-operations")) ? numora::Mode::FourOperations
                                                           : numora::Mode::AddSubtract);
        const auto sheets = ComposeSheets(settings, random, pages);
        std::vector<WorksheetPage> printed = WorksheetPages(sheets, DecimalSeparator());
        if (!withAnswers)
            printed.resize(sheets.size());
        WriteWorksheetPdf(value("worksheet"), printed);
    } catch (const numora::Error& failure) {
        PrintError(ErrorReportText(QString::fromUtf8(failure.what())));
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
    try {
        QCommandLineParser parser;
        Parse(parser, WithoutQtOptions(ProgramArguments(argc, argv)));
        if (parser.isSet(QStringLiteral("help"))) {
            std::printf("%s", HelpText(ProgramOptions()).toUtf8().constData());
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
            const QByteArray design = PresetText(parser.value(QStringLiteral("show-preset")));
            std::fwrite(design.constData(), 1, static_cast<std::size_t>(design.size()), stdout);
            return 0;
        }
        if (!parser.isSet(QStringLiteral("worksheet")))
            throw CommandLineMistake { QStringLiteral("No file given: use --worksheet FILE.pdf.") };
        return WriteWorksheet(argv[0], parser);
    } catch (const CommandLineMistake& mistake) {
        PrintError(mistake.message);
        if (mistake.showUsage)
            PrintError(QString::fromLatin1(Usage));
        return CommandLineError;
    }
}
