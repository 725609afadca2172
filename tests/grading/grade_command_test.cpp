// SPDX-License-Identifier: GPL-3.0-or-later
#include "grading/grade_command.h"

#include "drawn_page.h"
#include "grading/answer_reader.h"
#include "grading/digit_classifier.h"
#include "grading/grade_entry.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <string>
#include <vector>

using namespace numora::grading;
using drawn_page::Shot;

namespace {

const std::string Code = "NUMORA1:grade-command";

const AnswerReader& Reader()
{
    static const AnswerReader reader(DigitClassifier::fromFile(NUMORA_DIGIT_MODEL));
    return reader;
}

// Two problems: one whose answer place is left empty, one with 45 written in it.
PrintedSheet TwoProblems(const std::string& code)
{
    if (code != Code)
        throw SheetCodeError("这个批改码不是本程序的卷子的。");
    PrintedSheet sheet;
    sheet.title = QStringLiteral("口算练习");
    sheet.sheetNumber = 2;
    sheet.paperNumber = QStringLiteral("2024-3");
    for (int i = 0; i < 2; ++i) {
        AnswerPlace place;
        place.millimetres = QRectF(30 + 60 * i, 262, 20, 10);
        place.index = std::size_t(i);
        place.expected = i == 0 ? "7" : "45";
        sheet.places.push_back(place);
    }
    return sheet;
}

cv::Mat SheetWithAnswers()
{
    cv::Mat paper = drawn_page::Paper(Code, 10);
    cv::Mat written
        = cv::imread(std::string(NUMORA_GRADING_FIXTURES) + "/00002.png", cv::IMREAD_GRAYSCALE);
    cv::resize(written, written, cv::Size(200, 100));
    cv::Mat place = paper(cv::Rect(900, 2620, 200, 100));
    place.setTo(255);
    cv::min(place, written, place);
    return paper;
}

struct Outcome
{
    int exitCode = 0;
    std::string out;
    std::string err;
};

std::string Contents(std::FILE* file)
{
    std::rewind(file);
    std::string text;
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, file))
        text.append(buffer, read);
    std::fclose(file);
    return text;
}

Outcome Grade(const QStringList& arguments, MessageLanguage language = MessageLanguage::Chinese)
{
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Outcome run;
    run.exitCode = GradePhotos(arguments, language, TwoProblems, Reader(), out, err);
    run.out = Contents(out);
    run.err = Contents(err);
    return run;
}

std::string Path(const QTemporaryDir& folder, const char* name)
{
    return QDir(folder.path()).filePath(QString::fromUtf8(name)).toStdString();
}

} // namespace

// A photo of a sheet: the sheet named as printed, each problem with what was read and its
// verdict, the score; an empty place is wrong, never asked about.
TEST(GradeCommand, PrintsEachProblemAndTheScore)
{
    QTemporaryDir folder;
    const std::string photo = Path(folder, "sheet.jpg");
    cv::imwrite(
        photo, drawn_page::Photograph(SheetWithAnswers(), 10, { .turnDegrees = 180 }, nullptr));
    const Outcome run = Grade({ "--grade", QString::fromStdString(photo) });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("口算练习，第2张，卷号 2024-3"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("读到 （空）  错"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("得分 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("/2"), std::string::npos) << run.out;
    const Outcome english
        = Grade({ "--grade", QString::fromStdString(photo) }, MessageLanguage::English);
    EXPECT_NE(english.out.find("read (empty)  wrong"), std::string::npos) << english.out;
    EXPECT_NE(english.out.find("Score "), std::string::npos) << english.out;
}

// Whatever a photo turns out to be, it is named with what is wrong with it, the other photos
// are graded still, nothing is written, and the exit code says that not every page was graded.
TEST(GradeCommand, NamesEachPhotoThatCannotBeGraded)
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    cv::imwrite(
        Path(folder, "good.jpg"), drawn_page::Photograph(SheetWithAnswers(), 10, {}, nullptr));
    cv::imwrite(Path(folder, "table.jpg"), cv::Mat(1200, 1600, CV_8UC3, cv::Scalar(60, 75, 95)));
    cv::imwrite(Path(folder, "old.jpg"),
        drawn_page::Photograph(drawn_page::Paper("", 10, false), 10, {}, nullptr));
    cv::imwrite(Path(folder, "half.jpg"),
        drawn_page::Photograph(
            drawn_page::Paper(Code, 10), 10, { .fill = 1.3, .centre = { 0.5, 0.05 } }, nullptr));
    cv::imwrite(Path(folder, "stranger.jpg"),
        drawn_page::Photograph(drawn_page::Paper("SOMEONE-ELSES-CODE", 10), 10, {}, nullptr));
    // 100 MP of white paper: decoded reduced, not whole.
    cv::imwrite(Path(folder, "huge.png"), cv::Mat(10000, 10000, CV_8U, cv::Scalar(255)));
    dir.mkdir(QStringLiteral("folder.jpg"));
    QFile text(dir.filePath(QStringLiteral("notes.jpg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a photo\n");
    text.close();
    const QStringList before = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    struct Case
    {
        const char* file;
        const char* says;
    };
    const Case cases[] = {
        { "missing.jpg", "找不到这个文件" },
        { "folder.jpg", "是文件夹，不是照片" },
        { "notes.jpg", "不是照片或扫描图" },
        { "table.jpg", "照片里没有找到卷子" },
        { "old.jpg", "没有批改码" },
        { "half.jpg", "只有半张卷子" },
        { "stranger.jpg", "不是本程序的卷子" },
        { "huge.png", "没有批改码" },
    };
    QStringList arguments { "--grade" };
    for (const Case& c : cases)
        arguments << dir.filePath(QString::fromUtf8(c.file));
    arguments << dir.filePath(QStringLiteral("good.jpg"));
    const Outcome run = Grade(arguments);
    EXPECT_EQ(run.exitCode, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string line = Path(folder, c.file) + "：";
        const std::size_t at = run.err.find(Path(folder, c.file));
        ASSERT_NE(at, std::string::npos) << run.err;
        const std::size_t end = run.err.find('\n', at);
        EXPECT_NE(run.err.substr(at, end - at).find(c.says), std::string::npos) << run.err;
    }
    EXPECT_NE(run.out.find("good.jpg"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("得分"), std::string::npos) << run.out;
    EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

// A mistake on the command line is told apart from a photo that cannot be graded.
TEST(GradeCommand, RefusesAMistakenCommandLine)
{
    const QStringList mistakes[] = {
        { "--grade" },
        { "--grade", "--frobnicate", "photo.jpg" },
    };
    for (const QStringList& arguments : mistakes) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Outcome run = Grade(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err, "");
        EXPECT_EQ(run.out, "");
    }
}

// The program grades through the module: it must load, carry its digit model and answer; a
// module whose model is missing or damaged would fail every photo.
TEST(GradeCommand, ModuleLoadsWithItsModel)
{
    QLibrary module(QStringLiteral(NUMORA_GRADING_MODULE_FILE));
    ASSERT_TRUE(module.load()) << module.errorString().toStdString();
    const auto grade = reinterpret_cast<GradeFunction>(module.resolve(GradeFunctionName));
    ASSERT_NE(grade, nullptr);
    // A command-line mistake is told only once the model is loaded.
    EXPECT_EQ(grade({ "--grade" }, MessageLanguage::English, TwoProblems), 2);
}
