// SPDX-License-Identifier: GPL-3.0-or-later
// Grading photographed sheets. First how well: sheets of every kind as the program prints them,
// filled in by hand (handwriting fonts, some answers wrong on purpose, some left empty) and
// photographed, all from fixed seeds, are graded, and each problem's verdict is set against the
// truth. Then how fast: a 12-megapixel JPEG of a page of 100 problems graded from its file
// (decoded, the sheet found, rebuilt from its code, every answer read and judged), against decoding
// that JPEG whole alone; runs alternate, and the medians are reported with their ratio.
//
//   bench_grading [--list] [SHEETS_PER_KIND]
// --list names every wrong verdict: the kind, the sheet's seed, the problem, what was written in
// each of its places and what was read there.

#include "filled_sheet.h"
#include "grading/answer_reader.h"
#include "grading/page_finder.h"
#include "grading/photo_file.h"
#include "grading/sheet_grader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace numora::grading;
using filled_sheet::Truth;

namespace {

struct Kind
{
    const char* name;
    const char* preset;
};

const Kind Kinds[] = {
    { "口算", "100以内进位加法和退位减法" },
    { "填空", "10以内填空" },
    { "竖式", "100以内进位加法竖式" },
    { "有余数除法", "有余数除法" },
    { "小数", "小数加减" },
};

struct Tally
{
    int problems = 0;
    int verdictRight = 0;
    int unsure = 0;
    int wrongMarkedRight = 0;
    int rightMarkedWrong = 0;
    int notFound = 0;

    void add(const Tally& other)
    {
        problems += other.problems;
        verdictRight += other.verdictRight;
        unsure += other.unsure;
        wrongMarkedRight += other.wrongMarkedRight;
        rightMarkedWrong += other.rightMarkedWrong;
        notFound += other.notFound;
    }

    void print(const char* name) const
    {
        const int given = problems - unsure;
        std::printf("%5d problems  verdict right %5d  \"?\" %5d (%5.1f%%)  wrong marked right "
                    "%3d  right marked wrong %3d  right of those not \"?\" %6.2f%%  %s",
            problems, verdictRight, unsure, problems ? 100.0 * unsure / problems : 0.0,
            wrongMarkedRight, rightMarkedWrong, given ? 100.0 * verdictRight / given : 0.0, name);
        if (notFound)
            std::printf("  photos not found %d", notFound);
        std::printf("\n");
    }
};

void ListWrongVerdict(const Kind& kind, std::uint64_t seed, std::size_t problem,
    const filled_sheet::FilledSheet& filled, const GradedSheet& graded)
{
    std::printf("  %s seed %llu problem %zu: %s;", kind.name, static_cast<unsigned long long>(seed),
        problem,
        graded.problems[problem].verdict == Verdict::Right ? "wrong marked right"
                                                           : "right marked wrong");
    for (const std::size_t place : graded.problems[problem].places)
        std::printf(" place %zu written \"%s\" read \"%s\"", place, filled.written[place].c_str(),
            graded.readings[place].text.c_str());
    std::printf("\n");
}

Tally GradeKind(const Kind& kind, int sheets, const AnswerReader& reader, bool list)
{
    Tally tally;
    const numora::worksheet::Design design = filled_sheet::Preset(QString::fromUtf8(kind.preset));
    for (int i = 0; i < sheets; ++i) {
        const std::uint64_t seed = 1000 + std::uint64_t(i) * 37;
        const filled_sheet::PrintedPaper printed = filled_sheet::Print(design, seed);
        const filled_sheet::FilledSheet filled = filled_sheet::FillIn(
            printed, { .seed = seed, .wrongShare = 0.2, .emptyShare = 0.05 });
        const FoundPage page = FindPage(filled_sheet::Photograph(
            filled.printed.paper, printed.pixelsPerMm, filled_sheet::RandomShot(seed)));
        if (page.outcome != PageOutcome::Found) {
            ++tally.notFound;
            continue;
        }
        const GradedSheet graded = GradeSheet(page, printed.sheet, reader);
        for (std::size_t p = 0; p < graded.problems.size(); ++p) {
            const Truth truth = filled.problems[p].truth;
            const Verdict verdict = graded.problems[p].verdict;
            ++tally.problems;
            if (verdict == Verdict::Unsure)
                ++tally.unsure;
            else if ((verdict == Verdict::Right) == (truth == Truth::Right))
                ++tally.verdictRight;
            else {
                if (verdict == Verdict::Right)
                    ++tally.wrongMarkedRight;
                else
                    ++tally.rightMarkedWrong;
                if (list)
                    ListWrongVerdict(kind, seed, p, filled, graded);
            }
        }
    }
    return tally;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Milliseconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The 100 problems of 口算 that a designed page holds at most.
numora::worksheet::Design HundredProblems()
{
    using namespace numora::worksheet;
    Section section;
    section.operations = { Operation::Add, Operation::Subtract };
    section.operands = { { 0, 20 } };
    section.result = { 0, 20 };
    section.count = 100;
    return Design { "20以内加减", 0, { section } };
}

int Speed(const AnswerReader& reader)
{
    QTemporaryDir folder;
    const std::string path = QDir(folder.path()).filePath(QStringLiteral("page.jpg")).toStdString();
    const filled_sheet::PrintedPaper printed = filled_sheet::Print(HundredProblems(), 2024);
    const filled_sheet::FilledSheet filled = filled_sheet::FillIn(printed, { .seed = 2024 });
    drawn_page::Shot shot = filled_sheet::RandomShot(2024, { 3000, 4000 });
    shot.jpegQuality = 0;
    if (!cv::imwrite(path,
            filled_sheet::Photograph(filled.printed.paper, printed.pixelsPerMm, shot),
            { cv::IMWRITE_JPEG_QUALITY, 90 })) {
        std::fprintf(stderr, "bench_grading: cannot write %s\n", path.c_str());
        return 1;
    }
    const QString file = QString::fromStdString(path);
    // Each step's time in the last grading, in milliseconds.
    struct Steps
    {
        double decode = 0, find = 0, rebuild = 0, read = 0;
    };
    Steps steps;
    std::size_t problems = 0;
    // The reference: the whole JPEG decoded, in grey, as any program opening it would. The
    // grading decodes it at half its size, which is part of what it does faster.
    const auto decode = [&] { return cv::imread(path, cv::IMREAD_GRAYSCALE).cols; };
    const auto grade = [&] {
        QElapsedTimer timer;
        timer.start();
        const Photo photo = ReadPhoto(file);
        steps.decode = Milliseconds(timer);
        timer.restart();
        const FoundPage page = FindPage(photo.grey);
        steps.find = Milliseconds(timer);
        if (page.outcome != PageOutcome::Found)
            return false;
        timer.restart();
        const PrintedSheet sheet = RebuildPrintedSheet(page.code);
        steps.rebuild = Milliseconds(timer);
        timer.restart();
        problems = GradeSheet(page, sheet, reader).problems.size();
        steps.read = Milliseconds(timer);
        return true;
    };
    if (!grade()) {
        std::fprintf(stderr, "bench_grading: the page of 100 problems is not found\n");
        return 1;
    }
    decode();
    std::vector<double> decoding;
    std::vector<double> grading;
    std::vector<Steps> stepsOfRuns;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        timer.start();
        decode();
        decoding.push_back(Milliseconds(timer));
        timer.restart();
        grade();
        grading.push_back(Milliseconds(timer));
        stepsOfRuns.push_back(steps);
    }
    const auto median = [&](double Steps::*step) {
        std::vector<double> values;
        for (const Steps& run : stepsOfRuns)
            values.push_back(run.*step);
        return Median(values);
    };
    std::printf(
        "12 MP JPEG (3000x4000), %zu problems: decoding it whole %.0f ms, grading from the file "
        "%.0f ms, ratio %.2f\n",
        problems, Median(decoding), Median(grading), Median(grading) / Median(decoding));
    std::printf("  of which decoding (at half size) %.0f ms, finding the page and reading its code "
                "%.0f ms, "
                "rebuilding the sheet %.0f ms, reading and judging the answers %.0f ms\n",
        median(&Steps::decode), median(&Steps::find), median(&Steps::rebuild),
        median(&Steps::read));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QGuiApplication application(argc, argv);
    const bool list = argc > 1 && std::strcmp(argv[1], "--list") == 0;
    const int sheetsArgument = list ? 2 : 1;
    const int sheets = argc > sheetsArgument ? std::max(1, std::atoi(argv[sheetsArgument])) : 6;
    const AnswerReader reader(DigitClassifier::fromFile(NUMORA_DIGIT_MODEL));
    std::printf("%d photographed sheets of each kind, seeded:\n", sheets);
    Tally all;
    for (const Kind& kind : Kinds) {
        const Tally tally = GradeKind(kind, sheets, reader, list);
        tally.print(kind.name);
        all.add(tally);
    }
    all.print("all");
    return Speed(reader);
}
