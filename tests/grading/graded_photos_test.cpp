// SPDX-License-Identifier: GPL-3.0-or-later
// Photos of filled-in sheets as the program prints them, graded by the program itself
// (numora --grade), as a parent would run it.

#include "filled_sheet.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <map>
#include <string>
#include <vector>

using filled_sheet::Truth;

namespace {

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome Grade(const QStringList& photos)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("zh_CN.UTF-8"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(
        QStringLiteral(NUMORA_BINARY), QStringList { QStringLiteral("--grade") } + photos);
    if (!process.waitForFinished(300000))
        return {};
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

std::string Save(const QTemporaryDir& folder, const char* name, const cv::Mat& picture)
{
    const std::string path = QDir(folder.path()).filePath(QString::fromUtf8(name)).toStdString();
    EXPECT_TRUE(cv::imwrite(path, picture, { cv::IMWRITE_JPEG_QUALITY, 90 }));
    return path;
}

// One graded problem as the program lists it.
struct Listed
{
    std::size_t section = 0;
    std::size_t index = 0;
    QString read;
    QString verdict;
};

struct GradedPage
{
    QString heading;
    std::vector<Listed> problems;
    QString score;
};

// The lines printed for the photo `path`, up to its score.
GradedPage PageOf(const QString& out, const QString& path)
{
    GradedPage page;
    const QStringList lines = out.split('\n');
    const QRegularExpression problem(
        QStringLiteral("^  (\\d+)\\.(\\d+)  .*  读到 (.*)  (对|错|请核对)$"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(path + QStringLiteral("：")))
            continue;
        page.heading = lines[i];
        for (++i; i < lines.size(); ++i) {
            if (lines[i].startsWith(QStringLiteral("  得分 "))) {
                page.score = lines[i].trimmed();
                break;
            }
            const QRegularExpressionMatch match = problem.match(lines[i]);
            if (!match.hasMatch())
                break;
            page.problems.push_back({ match.captured(1).toULongLong() - 1,
                match.captured(2).toULongLong() - 1, match.captured(3), match.captured(4) });
        }
        break;
    }
    return page;
}

std::map<QString, QByteArray> Hashes(const QDir& folder)
{
    std::map<QString, QByteArray> hashes;
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        QFile file(folder.filePath(name));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (file.open(QIODevice::ReadOnly))
            hash.addData(&file);
        hashes[name] = hash.result();
    }
    return hashes;
}

struct Kind
{
    const char* name;
    const char* preset;
    std::uint64_t seed;
};

void PrintTo(const Kind& kind, std::ostream* out)
{
    *out << kind.name;
}

class GradedPhoto : public testing::TestWithParam<Kind>
{
};

} // namespace

// A photo of a filled-in sheet of each kind: the sheet is found and named, every problem is
// listed in order, no wrong answer is marked right, a right one is marked wrong rarely if ever,
// a quarter at least get a verdict (the reader leaves many digits of these fonts to the user),
// and the score counts those marked right.
TEST_P(GradedPhoto, EveryProblemListedAndNoWrongAnswerMarkedRight)
{
    const Kind& kind = GetParam();
    const filled_sheet::PrintedPaper printed
        = filled_sheet::Print(filled_sheet::Preset(QString::fromUtf8(kind.preset)), kind.seed);
    const filled_sheet::FilledSheet filled = filled_sheet::FillIn(
        printed, { .seed = kind.seed, .wrongShare = 0.2, .emptyShare = 0.1 });
    QTemporaryDir folder;
    const QString path = QString::fromStdString(Save(folder, "sheet.jpg",
        filled_sheet::Photograph(
            filled.printed.paper, printed.pixelsPerMm, filled_sheet::RandomShot(kind.seed))));

    const Outcome run = Grade({ path });
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const GradedPage page = PageOf(run.out, path);
    EXPECT_TRUE(page.heading.contains(QStringLiteral("卷号 %1-1").arg(kind.seed)))
        << run.out.toStdString();
    ASSERT_EQ(page.problems.size(), filled.problems.size()) << run.out.toStdString();
    int right = 0;
    int given = 0;
    int rightMarkedWrong = 0;
    for (std::size_t i = 0; i < page.problems.size(); ++i) {
        const Listed& listed = page.problems[i];
        const filled_sheet::FilledSheet::Problem& truth = filled.problems[i];
        SCOPED_TRACE(QStringLiteral("problem %1.%2 read %3")
                         .arg(truth.section + 1)
                         .arg(truth.index + 1)
                         .arg(listed.read)
                         .toStdString());
        EXPECT_EQ(listed.section, truth.section);
        EXPECT_EQ(listed.index, truth.index);
        if (listed.verdict == QStringLiteral("对")) {
            EXPECT_EQ(truth.truth, Truth::Right);
            ++right;
        }
        rightMarkedWrong += listed.verdict == QStringLiteral("错") && truth.truth == Truth::Right;
        given += listed.verdict != QStringLiteral("请核对");
    }
    EXPECT_LE(rightMarkedWrong, 1);
    EXPECT_GE(given * 4, int(page.problems.size()));
    EXPECT_EQ(page.score, QStringLiteral("得分 %1/%2").arg(right).arg(page.problems.size()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, GradedPhoto,
    testing::Values(Kind { "Mental", "100以内进位加法和退位减法", 2024 },
        Kind { "Blanks", "10以内填空", 31 }, Kind { "Column", "100以内进位加法竖式", 7 },
        Kind { "Remainder", "有余数除法", 515 }),
    [](const testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

// A blank's printed brackets are not writing: a sheet of blanks left empty reads empty in every
// place, surely, so every problem is wrong rather than left to the user.
TEST(GradedPhotos, ABlankSheetLeftEmptyIsAllWrong)
{
    const filled_sheet::PrintedPaper printed
        = filled_sheet::Print(filled_sheet::Preset(QStringLiteral("10以内填空")), 46);
    const filled_sheet::FilledSheet empty
        = filled_sheet::FillIn(printed, { .seed = 46, .wrongShare = 0, .emptyShare = 1 });
    QTemporaryDir folder;
    const QString path = QString::fromStdString(Save(folder, "empty.jpg",
        filled_sheet::Photograph(
            empty.printed.paper, printed.pixelsPerMm, filled_sheet::RandomShot(46))));
    const Outcome run = Grade({ path });
    const GradedPage page = PageOf(run.out, path);
    ASSERT_EQ(page.problems.size(), empty.problems.size()) << run.out.toStdString();
    for (const Listed& listed : page.problems) {
        EXPECT_EQ(listed.read, QStringLiteral("（空）")) << run.out.toStdString();
        EXPECT_EQ(listed.verdict, QStringLiteral("错"));
    }
}

// Photos that hold no sheet that can be graded, among two that do: each is named with what is
// wrong with it, the others are graded still, the exit code says that not every photo was
// graded, and no photo is changed.
TEST(GradedPhotos, NamesEachPhotoThatCannotBeGraded)
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const filled_sheet::PrintedPaper printed
        = filled_sheet::Print(filled_sheet::Preset(QStringLiteral("20以内加减混合")), 88);
    const filled_sheet::FilledSheet filled = filled_sheet::FillIn(printed, { .seed = 88 });
    const double perMm = printed.pixelsPerMm;
    const drawn_page::Shot shot = filled_sheet::RandomShot(88);
    const cv::Mat photo = filled_sheet::Photograph(filled.printed.paper, perMm, shot);
    Save(folder, "good.jpg", photo);

    // The others of 3 MP, which say as much and take less time to make and to look at.
    const drawn_page::Shot small = filled_sheet::RandomShot(88, { 1536, 2048 });
    Save(folder, "table.jpg", cv::Mat(small.picture, CV_8UC3, cv::Scalar(60, 75, 95)));
    Save(folder, "no-code.jpg",
        filled_sheet::Photograph(
            filled_sheet::Print(
                filled_sheet::Preset(QStringLiteral("20以内加减混合")), 88, perMm, false)
                .paper,
            perMm, small));
    drawn_page::Shot half = small;
    half.fill = 1;
    half.centre = { 0.5, 0 };
    Save(folder, "half.jpg", filled_sheet::Photograph(filled.printed.paper, perMm, half));
    drawn_page::Shot blurred = small;
    blurred.blurSigma = 9;
    Save(folder, "blurred.jpg", filled_sheet::Photograph(filled.printed.paper, perMm, blurred));
    drawn_page::Shot dark = small;
    dark.light = 0.08;
    Save(folder, "dark.jpg", filled_sheet::Photograph(filled.printed.paper, perMm, dark));
    // Two sheets side by side, in a landscape photo.
    {
        cv::Mat two(1536, 2048, CV_8UC3, cv::Scalar(60, 75, 95));
        for (const double centre : { 0.27, 0.73 })
            drawn_page::PlaceOnto(two, filled.printed.paper, perMm,
                { .picture = two.size(), .fill = 0.9, .centre = { centre, 0.5 } }, nullptr);
        Save(folder, "two.jpg", two);
    }
    // 100 MP: decoded reduced, and graded.
    {
        cv::Mat huge;
        cv::cvtColor(photo, huge, cv::COLOR_BGR2GRAY);
        cv::resize(huge, huge, cv::Size(), 3.5, 3.5, cv::INTER_LINEAR);
        Save(folder, "huge.jpg", huge);
    }
    dir.mkdir(QStringLiteral("folder.jpg"));
    QFile text(dir.filePath(QStringLiteral("notes.jpg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a photo\n");
    text.close();
    const std::map<QString, QByteArray> before = Hashes(dir);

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
        { "no-code.jpg", "没有批改码" },
        { "half.jpg", "只有半张卷子" },
        { "blurred.jpg", "太模糊或太暗" },
        { "dark.jpg", "太模糊或太暗" },
        { "two.jpg", "照片里有两张卷子" },
    };
    QStringList photos { dir.filePath(QStringLiteral("good.jpg")) };
    for (const Case& c : cases)
        photos << dir.filePath(QString::fromUtf8(c.file));
    photos << dir.filePath(QStringLiteral("huge.jpg"));
    const Outcome run = Grade(photos);
    EXPECT_EQ(run.exitCode, 3);
    const QStringList complaints = run.err.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(complaints.size(), std::size(cases)) << run.err.toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(QString::fromUtf8(c.file));
        const QStringList said = complaints.filter(path);
        ASSERT_EQ(said.size(), 1) << run.err.toStdString();
        EXPECT_TRUE(said.front().contains(QString::fromUtf8(c.says))) << run.err.toStdString();
    }
    for (const char* graded : { "good.jpg", "huge.jpg" }) {
        SCOPED_TRACE(graded);
        const GradedPage page = PageOf(run.out, dir.filePath(QString::fromUtf8(graded)));
        EXPECT_EQ(page.problems.size(), filled.problems.size()) << run.out.toStdString();
        EXPECT_FALSE(page.score.isEmpty());
    }
    EXPECT_EQ(Hashes(dir), before);
}

int main(int argc, char** argv)
{
    // The sheets are painted in their fonts, with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
