#include "worksheet/worksheet_command.h"

#include "app/decimal_separator.h"
#include "app/dialogs.h"
#include "core/core.h"
#include "worksheet/fixed_settings.h"
#include "worksheet/worksheet_file.h"
#include "worksheet/worksheet_pages.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>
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

// The arguments after the program's name, as typed. On Windows `argv` holds them in the ANSI
// code page, which loses every character outside it (a Chinese file name): they are read from the
// wide command line instead, as Qt reads them.
QStringList ProgramArguments([[maybe_unused]] int argc, [[maybe_unused]] char* argv[])
{
    QStringList arguments;
#ifdef Q_OS_WIN
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            arguments.append(QString::fromWCharArray(wide[i]));
        LocalFree(wide);
    }
#else
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
#endif
    return arguments;
}

constexpr int MaximumPages = 1000;
constexpr int CommandLineError = 2;
constexpr int Failure = 1;

const char* const Usage = "Usage: numora --worksheet FILE.pdf [--pages N] [--min A] [--max B] "
                          "[--all-operations] [--seed S]";

const char* const Help
    = "Without options, numora opens its practice window.\n"
      "\n"
      "  --worksheet FILE.pdf  write printable sheets of 30 problems to FILE.pdf (A4), each\n"
      "                        composed as the window's \"出题\" does, then one answer page\n"
      "                        per sheet\n"
      "  --pages N             number of sheets, 1 to 1000 (default 1)\n"
      "  --min A               smallest operand (default 1)\n"
      "  --max B               largest operand (default 30)\n"
      "  --all-operations      all four operations (default: addition and subtraction)\n"
      "  --seed S              the same seed and settings give the same problems\n"
      "                        (default: seeded from the clock)\n"
      "  --help                show this help and exit\n"
      "  --version             show the version and exit\n"
      "\n"
      "Exit status: 0 on success, 1 when the sheets cannot be composed or the file cannot be\n"
      "written, 2 for a command-line error.\n";

struct Options
{
    bool help = false;
    bool version = false;
    QString path;
    QString pages = QStringLiteral("1");
    QString minimum = QStringLiteral("1");
    QString maximum = QStringLiteral("30");
    bool allOperations = false;
    std::optional<QString> seed;
};

// A mistake in the command line itself; the usage line follows its message when `showUsage`.
struct CommandLineMistake
{
    QString message;
    bool showUsage = true;
};

void PrintError(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

Options Parse(const QStringList& arguments)
{
    Options options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments[i];
        std::optional<QString> inlineValue;
        if (const qsizetype equals = name.indexOf(u'='); name.startsWith(u"--") && equals > 0) {
            inlineValue = name.mid(equals + 1);
            name.truncate(equals);
        }
        const auto value = [&]() -> QString {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= arguments.size())
                throw CommandLineMistake { QStringLiteral("Option '%1' needs a value.").arg(name) };
            return arguments[++i];
        };
        const auto flag = [&](bool& target) {
            if (inlineValue)
                throw CommandLineMistake {
                    QStringLiteral("Option '%1' takes no value.").arg(name)
                };
            target = true;
        };

        if (name == u"--help" || name == u"-h")
            flag(options.help);
        else if (name == u"--version")
            flag(options.version);
        else if (name == u"--all-operations")
            flag(options.allOperations);
        else if (name == u"--worksheet")
            options.path = value();
        else if (name == u"--pages")
            options.pages = value();
        else if (name == u"--min")
            options.minimum = value();
        else if (name == u"--max")
            options.maximum = value();
        else if (name == u"--seed")
            options.seed = value();
        else
            throw CommandLineMistake { QStringLiteral("Unknown option '%1'.").arg(name) };
    }
    if (!options.help && !options.version && options.path.isEmpty())
        throw CommandLineMistake { QStringLiteral("No file given: use --worksheet FILE.pdf.") };
    return options;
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

// Qt's own warnings (a missing runtime folder, font substitutions) are no business of the
// command line's user: standard error carries only the program's messages.
void DropQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

int WriteWorksheet(int argc, char* argv[], const Options& options)
{
    const int pages = PageCount(options.pages);
    numora::ClockSeededRandom random = options.seed
        ? numora::ClockSeededRandom(numora::CountingClock(Seed(*options.seed)))
        : numora::ClockSeededRandom();

#ifndef Q_OS_WIN
    // No display is needed. Windows' own platform needs none either, and it is the only one
    // that the Windows packages carry.
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    qInstallMessageHandler(DropQtMessages);
    QGuiApplication application(argc, argv);

    const FixedSettings settings(options.minimum.toStdString(), options.maximum.toStdString(),
        options.allOperations ? numora::Mode::FourOperations : numora::Mode::AddSubtract);
    try {
        // Everything is composed before the file is opened, so a failure leaves no file.
        const auto sheets = ComposeSheets(settings, random, pages);
        WriteWorksheetPdf(options.path, WorksheetPages(sheets, DecimalSeparator()));
    } catch (const numora::Error& failure) {
        PrintError(ErrorReportText(QString::fromUtf8(failure.what())));
        return Failure;
    }
    return 0;
}

} // namespace

bool IsWorksheetCommandLine(int argc, char* argv[])
{
    return argc > 1
        && (QByteArrayView(argv[1]).startsWith("--") || QByteArrayView(argv[1]) == "-h");
}

int RunWorksheetCommand(int argc, char* argv[])
{
    UseStartingConsole();
    const QStringList arguments = ProgramArguments(argc, argv);
    try {
        const Options options = Parse(arguments);
        if (options.help) {
            std::printf("%s\n\n%s", Usage, Help);
            return 0;
        }
        if (options.version) {
            std::printf("Numora %s\n", NUMORA_VERSION);
            return 0;
        }
        return WriteWorksheet(argc, argv, options);
    } catch (const CommandLineMistake& mistake) {
        PrintError(mistake.message);
        if (mistake.showUsage)
            PrintError(QString::fromLatin1(Usage));
        return CommandLineError;
    }
}
