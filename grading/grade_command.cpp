// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/grade_command.h"

#include "grading/answer_reader.h"
#include "grading/page_finder.h"
#include "grading/photo_file.h"
#include "grading/sheet_grader.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QImage>

#include <cstddef>
#include <utility>
#include <vector>

using namespace numora::grading;

namespace {

// Grades photographed sheets, for the command line through GradePhotos and for the window through
// GradePhoto. Both run GradePage, which reads the photo, finds the page, rebuilds the sheet from
// the page's code and grades the answers, and returns at the first of these steps that reports a
// failure, with an outcome and a finished message. The order is fixed by the data: the code comes
// from the found page, the answer places from the rebuilt sheet, and the page's paperToImage puts
// those places on the picture. GradePhotos checks the whole command line before it reads a photo.
constexpr int CannotWrite = 1;
constexpr int CommandLineError = 2;
// The same value as GradeModuleFailure in grade_entry.h, so an exit code of 3 alone does not tell
// a photo that failed from a module that did not load.
constexpr int NotGraded = 3;

// Returns the chosen text with its %1, %2 still in place. Callers fill either language with the
// same arg() call, so both texts must use the same placeholder numbers for the same values.
QString Say(MessageLanguage language, const char* english, const char* chinese)
{
    return QString::fromUtf8(language == MessageLanguage::Chinese ? chinese : english);
}

// The text goes through "%s" rather than as the format itself, because a path in it may contain a
// percent sign. The bytes are UTF-8 whatever the locale.
void Print(std::FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", text.toUtf8().constData());
}

// Why a photo could not be graded, naming it.
QString PhotoMistake(PhotoProblem problem, const QString& path, MessageLanguage language)
{
    switch (problem) {
    case PhotoProblem::Missing:
        return Say(language, "%1: no such file.", "%1：找不到这个文件。").arg(path);
    case PhotoProblem::Folder:
        return Say(language, "%1 is a folder, not a photo.", "%1 是文件夹，不是照片。").arg(path);
    case PhotoProblem::Unreadable:
        return Say(language, "%1: the file cannot be read.", "%1：无法读取这个文件。").arg(path);
    case PhotoProblem::NotAnImage:
    // GradePage asks only when there is a problem, so None is listed just to complete the switch;
    // it shares the general message below.
    case PhotoProblem::None:
        break;
    }
    return Say(language, "%1 is not a photo or a scan (JPEG, PNG and the like).",
        "%1 不是照片或扫描图（JPEG、PNG 等）。")
        .arg(path);
}

QString PageMistake(PageOutcome outcome, const QString& path, MessageLanguage language)
{
    switch (outcome) {
    case PageOutcome::NoSheet:
        return Say(language, "%1: no sheet found in the photo.", "%1：照片里没有找到卷子。")
            .arg(path);
    case PageOutcome::NoCode:
        return Say(language,
            "%1: this sheet has no grading code: it was printed by an older version of the "
            "program, or it is not one of its sheets.",
            "%1：这张卷子没有批改码：它是旧版打印的，或者不是本程序的卷子。")
            .arg(path);
    case PageOutcome::HalfPage:
        return Say(language,
            "%1: only part of the sheet is in the photo; take the whole sheet, all four corner "
            "squares.",
            "%1：照片里只有半张卷子；请把整张卷子拍进去，四个角上的黑方块都要拍到。")
            .arg(path);
    case PageOutcome::TwoPages:
        return Say(language, "%1: there are two sheets in the photo; take one sheet at a time.",
            "%1：照片里有两张卷子；请一张一张地拍。")
            .arg(path);
    case PageOutcome::Unclear:
    // Found is not a mistake and GradePage does not pass it here; it is listed to complete the
    // switch.
    case PageOutcome::Found:
        break;
    }
    return Say(language, "%1: the photo is too blurred or too dark to read the sheet's code.",
        "%1：照片太模糊或太暗，读不出卷子的批改码。")
        .arg(path);
}

QString VerdictWord(Verdict verdict, MessageLanguage language)
{
    switch (verdict) {
    case Verdict::Right:
        return Say(language, "right", "对");
    case Verdict::Wrong:
        return Say(language, "wrong", "错");
    case Verdict::Unsure:
        break;
    }
    return Say(language, "please check", "请核对");
}

// What was read, a doubtful reading with a question mark, an empty place as such.
QString ReadText(const AnswerReading& reading, MessageLanguage language)
{
    // An empty text has two meanings: a sure one is a place left blank, an unsure one is something
    // that could not be read and prints as a bare question mark. A doubtful 12 prints as "12?".
    if (reading.text.empty())
        return reading.sure ? Say(language, "(empty)", "（空）") : QStringLiteral("?");
    return QString::fromStdString(reading.text) + (reading.sure ? "" : "?");
}

// The entries of problem.places are indexes into both sheet.places and graded.readings, so the two
// must stay parallel. Paths and titles are filled in by a single arg() call with several values,
// which does not search inserted text for placeholders; chained calls would trip over a path
// containing "%2".
void PrintGradedSheet(std::FILE* out, const QString& path, const PrintedSheet& sheet,
    const GradedSheet& graded, MessageLanguage language)
{
    // A sheet of 30 problems has no 卷号.
    Print(out,
        sheet.paperNumber.isEmpty()
            ? Say(language, "%1: %2, sheet %3", "%1：%2，第%3张")
                  .arg(path, sheet.title, QString::number(sheet.sheetNumber))
            : Say(language, "%1: %2, sheet %3, paper number %4", "%1：%2，第%3张，卷号 %4")
                  .arg(path, sheet.title, QString::number(sheet.sheetNumber), sheet.paperNumber));
    for (const GradedProblem& problem : graded.problems) {
        // A problem may have several places; the first one supplies the printed text, so places
        // must not be empty.
        const AnswerPlace& first = sheet.places[problem.places.front()];
        QStringList read;
        // The order of the places is the order of printing: a quotient read as 3 and a remainder
        // read as 2 come out as "3 remainder 2".
        for (const std::size_t place : problem.places)
            read << ReadText(graded.readings[place], language);
        // Section and index count from 0 and are printed from 1, so section 0, index 4 appears as
        // "1.5".
        Print(out,
            QStringLiteral("  %1.%2  %3  %4 %5  %6")
                .arg(QString::number(problem.section + 1), QString::number(problem.index + 1),
                    QString::fromStdString(numora::worksheet::ProblemText(first.problem)),
                    Say(language, "read", "读到"), read.join(Say(language, " remainder ", " 余 ")),
                    VerdictWord(problem.verdict, language)));
    }
    // The total counts problems, not places: a quotient with its remainder adds one.
    Print(out,
        Say(language, "  Score %1/%2", "  得分 %1/%2")
            .arg(QString::number(graded.right), QString::number(graded.problems.size())));
}

// The picture as Qt holds it, copied: the decoded one is gone once the photo is graded.
QImage ToImage(const cv::Mat& picture)
{
    // This QImage constructor only wraps the Mat's memory, so copy() is needed for the result to
    // outlive the Mat. The step is passed because rows may be longer than their pixels, and BGR888
    // matches OpenCV's channel order.
    if (picture.type() == CV_8UC3)
        return QImage(
            picture.data, picture.cols, picture.rows, int(picture.step), QImage::Format_BGR888)
            .copy();
    if (picture.type() == CV_8UC1)
        return QImage(
            picture.data, picture.cols, picture.rows, int(picture.step), QImage::Format_Grayscale8)
            .copy();
    // Any other pixel type gives a null image; the grading itself does not depend on it.
    return {};
}

// Where a rectangle of the paper lies in the picture.
QPolygonF OnPicture(const QRectF& millimetres, const cv::Matx33d& paperToImage)
{
    QPolygonF polygon;
    // The corners are taken in order around the rectangle, so that the outline does not cross
    // itself.
    for (const QPointF& corner : { millimetres.topLeft(), millimetres.topRight(),
             millimetres.bottomRight(), millimetres.bottomLeft() }) {
        // The mapping is a perspective one, so the result must be divided by its third component:
        // (200, 100, 2) is the point (100, 50). A rectangle may therefore become an uneven
        // quadrilateral, which is why a polygon is returned.
        const cv::Vec3d mapped = paperToImage * cv::Vec3d(corner.x(), corner.y(), 1);
        polygon << QPointF(mapped[0] / mapped[2], mapped[1] / mapped[2]);
    }
    return polygon;
}

// Translates the page finder's outcome for GradedPhoto. GradePage calls it only for a page that
// was not found; a value without a case of its own counts as Unclear.
GradingOutcome Outcome(PageOutcome outcome)
{
    switch (outcome) {
    case PageOutcome::Found:
        return GradingOutcome::Graded;
    case PageOutcome::NoSheet:
        return GradingOutcome::NoSheet;
    case PageOutcome::NoCode:
        return GradingOutcome::NoCode;
    case PageOutcome::HalfPage:
        return GradingOutcome::HalfPage;
    case PageOutcome::TwoPages:
        return GradingOutcome::TwoPages;
    case PageOutcome::Unclear:
        break;
    }
    return GradingOutcome::Unclear;
}

// A photo graded, with the sheet it was printed from and the grading as the command line prints
// it; `name` names the photo in a message. Without `withImage` the photo is not kept.
struct GradedPage
{
    GradedPhoto photo;
    // Filled only once the code has been rebuilt, and the result only after grading, so check that
    // photo.outcome is Graded before using either.
    PrintedSheet sheet;
    GradedSheet result;
};

// Each return leaves the path set and either Graded or a failure outcome with its message in
// photo. The path opens the file; the name appears only in messages.
GradedPage GradePage(const QString& path, const QString& name, MessageLanguage language,
    bool withImage, const SheetRebuilder& rebuild, const AnswerReader& reader)
{
    GradedPage graded;
    graded.photo.path = path;
    const Photo photo = ReadPhoto(path, withImage);
    if (photo.problem != PhotoProblem::None) {
        graded.photo.outcome = GradingOutcome::NotAPhoto;
        graded.photo.message = PhotoMistake(photo.problem, name, language);
        return graded;
    }
    // Stored before the page is looked for, so a photo in which no sheet is found still comes back
    // with its picture. Grey stands in where there is no colour version.
    if (withImage)
        graded.photo.image = ToImage(photo.colour.empty() ? photo.grey : photo.colour);
    const FoundPage page = FindPage(photo.grey);
    if (page.outcome != PageOutcome::Found) {
        graded.photo.outcome = Outcome(page.outcome);
        graded.photo.message = PageMistake(page.outcome, name, language);
        return graded;
    }
    try {
        graded.sheet = rebuild(page.code);
    } catch (const SheetCodeError& error) {
        graded.photo.outcome = GradingOutcome::UnknownCode;
        graded.photo.message = QStringLiteral("%1：%2").arg(name, QString::fromUtf8(error.what()));
        return graded;
    }
    // A reference into graded, not a copy, so graded.sheet must stay in place until the loop below
    // is done.
    const PrintedSheet& sheet = graded.sheet;
    graded.result = GradeSheet(page, sheet, reader);
    graded.photo.outcome = GradingOutcome::Graded;
    graded.photo.title = sheet.title;
    graded.photo.sheetNumber = sheet.sheetNumber;
    graded.photo.paperNumber = sheet.paperNumber;
    for (const GradedProblem& problem : graded.result.problems) {
        ProblemOnPhoto onPhoto;
        onPhoto.text = numora::worksheet::ProblemText(sheet.places[problem.places.front()].problem);
        onPhoto.verdict = problem.verdict;
        // One part for each answer place, in the problem's order, joining the expected answer, the
        // reading and the outline on the picture through the same index.
        for (const std::size_t place : problem.places)
            onPhoto.parts.push_back({ sheet.places[place].expected, graded.result.readings[place],
                OnPicture(sheet.places[place].millimetres, page.paperToImage) });
        graded.photo.problems.push_back(std::move(onPhoto));
    }
    return graded;
}

// Whether two paths name one file, as far as can be told before it is written.
bool SameFile(const QString& one, const QString& other)
{
    const QFileInfo first(one);
    const QFileInfo second(other);
    // Canonical paths resolve symbolic links, so a link to a photo counts as that photo. They are
    // empty for a file that does not exist, hence the test that both do; otherwise two missing
    // files would compare equal.
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

} // namespace

// Keeps the full path in the result but names the photo by its file name alone in messages, and
// asks for the picture as well.
GradedPhoto GradePhoto(
    const QString& path, const SheetRebuilder& rebuild, const AnswerReader& reader)
{
    return GradePage(
        path, QFileInfo(path).fileName(), MessageLanguage::Chinese, true, rebuild, reader)
        .photo;
}

int GradePhotos(const QStringList& arguments, MessageLanguage language,
    const SheetRebuilder& rebuild, const AnswerReader& reader, std::FILE* out, std::FILE* err,
    const MarkedPdfWriter& writeMarked)
{
    QCommandLineParser parser;
    // Makes "-grade" mean the same as "--grade" instead of a run of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Takes no value, so the photos after it are positional arguments. In "--grade a.jpg b.jpg
    // --marked out.pdf" the photos are a.jpg and b.jpg, and out.pdf belongs to --marked.
    parser.addOption(QCommandLineOption(QStringLiteral("grade")));
    const QCommandLineOption markedOption(QStringLiteral("marked"), {}, QStringLiteral("file"));
    parser.addOption(markedOption);
    // The parser skips the first entry as the program's name, which the arguments arrive without,
    // so one is put in front. parse() reports a mistake by returning false, where process() would
    // end the program.
    if (!parser.parse(QStringList { QStringLiteral("numora") } + arguments)
        || !parser.isSet(QStringLiteral("grade"))) {
        // The error text is empty when parsing succeeded but --grade is absent; the usage line is
        // shown then.
        Print(err,
            parser.errorText().isEmpty() ? Say(language, "Use: --grade PHOTO... [--marked OUT.pdf]",
                "用法：--grade 照片… [--marked 输出.pdf]")
                                         : parser.errorText());
        return CommandLineError;
    }
    const QStringList photos = parser.positionalArguments();
    if (photos.isEmpty()) {
        Print(err,
            Say(language, "No photo given: use --grade PHOTO...",
                "没有给照片：请用 --grade 照片…"));
        return CommandLineError;
    }
    const QString marked = parser.value(markedOption);
    if (parser.isSet(markedOption)) {
        // The writer is empty by default, and calling an empty std::function throws.
        if (!writeMarked) {
            Print(err, Say(language, "--marked is not available here.", "这里不能用 --marked。"));
            return CommandLineError;
        }
        // Further down an empty name means that no marked file was asked for, so "--marked=" has
        // to be turned away here.
        if (marked.isEmpty()) {
            Print(err,
                Say(language, "--marked needs the PDF file to write: --marked OUT.pdf",
                    "--marked 后面要写 PDF 文件名：--marked 输出.pdf"));
            return CommandLineError;
        }
        // The photos are only read.
        for (const QString& path : photos) {
            if (SameFile(marked, path)) {
                Print(err,
                    Say(language, "--marked %1 would write over the photo; choose another file.",
                        "--marked %1 会覆盖照片；请换一个文件名。")
                        .arg(marked));
                return CommandLineError;
            }
        }
    }

    int exitCode = 0;
    std::vector<GradedPhoto> markedPages;
    for (const QString& path : photos) {
        // Pictures are kept only when they will be painted into the PDF, which saves holding every
        // decoded photo in memory.
        GradedPage page = GradePage(path, path, language, !marked.isEmpty(), rebuild, reader);
        if (page.photo.outcome != GradingOutcome::Graded) {
            Print(err, page.photo.message);
            // One failed photo is enough for exit code 3, even when the others are graded and
            // printed.
            exitCode = NotGraded;
            continue;
        }
        PrintGradedSheet(out, path, page.sheet, page.result, language);
        // The move comes last because it empties page.photo; the printing above needs only the
        // sheet and the result.
        if (!marked.isEmpty())
            markedPages.push_back(std::move(page.photo));
    }
    // With no graded page nothing is written, and the exit code is already 3 from the loop.
    if (!marked.isEmpty() && !markedPages.empty()) {
        try {
            writeMarked(marked, markedPages, language);
        } catch (const std::exception& error) {
            Print(err, QString::fromUtf8(error.what()));
            // Takes precedence over NotGraded: if one photo failed and the PDF cannot be written
            // either, the code is 1.
            return CannotWrite;
        }
    }
    return exitCode;
}
