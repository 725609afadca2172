// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a worksheet of 100 sheets (100 pages of problems and 100 answer pages) to a PDF, and,
// as the reference, the same texts on the same number of pages as plain lines with QPdfWriter and
// the same font: what any PDF of this text costs. Prints pages per second and bytes per page for
// both, and their ratios. Runs alternate, and the median of each is reported.

#include "app/decimal_separator.h"
#include "app/window_font.h"
#include "core/core.h"
#include "worksheet/fixed_settings.h"
#include "worksheet/worksheet_file.h"
#include "worksheet/worksheet_layout.h"
#include "worksheet/worksheet_pages.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Sheets = 100;
constexpr int Runs = 5;

// The reference: every text of a page as one line under the other, nothing else.
void WritePlainText(const QString& path, const std::vector<WorksheetPage>& pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    painter.setFont(WindowFont(writer.resolution() / 6));
    const int line = writer.height() / 64;
    bool first = true;
    for (const WorksheetPage& page : pages) {
        if (!first)
            writer.newPage();
        first = false;
        int y = line;
        painter.drawText(0, y, page.title);
        for (std::size_t row = 0; row < page.problems.size(); ++row)
            painter.drawText(0, y += line, page.problems[row] + u' ' + page.answers[row]);
        painter.drawText(0, y += line, QString::number(page.pageNumber));
    }
}

template <typename Write> double Seconds(Write write)
{
    QElapsedTimer timer;
    timer.start();
    write();
    return timer.nsecsElapsed() / 1e9;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QGuiApplication application(argc, argv);
    QTemporaryDir folder;
    const QString worksheet = folder.filePath(QStringLiteral("worksheet.pdf"));
    const QString reference = folder.filePath(QStringLiteral("reference.pdf"));

    const FixedSettings settings("1", "100", numora::Mode::FourOperations);
    numora::ClockSeededRandom random(numora::CountingClock(1));
    const std::vector<WorksheetPage> pages
        = WorksheetPages(ComposeSheets(settings, random, Sheets), DecimalSeparator());
    const auto pageCount = static_cast<double>(pages.size());

    // One unrecorded run of each, so that both start with the font loaded.
    WriteWorksheetPdf(worksheet, pages);
    WritePlainText(reference, pages);
    std::vector<double> ours;
    std::vector<double> plain;
    for (int run = 0; run < Runs; ++run) {
        ours.push_back(Seconds([&] { WriteWorksheetPdf(worksheet, pages); }));
        plain.push_back(Seconds([&] { WritePlainText(reference, pages); }));
    }
    const double oursRate = pageCount / Median(ours);
    const double plainRate = pageCount / Median(plain);
    const double oursBytes = QFileInfo(worksheet).size() / pageCount;
    const double plainBytes = QFileInfo(reference).size() / pageCount;
    std::printf("worksheet  %4.0f pages: %7.1f pages/s, %7.0f bytes/page\n", pageCount, oursRate,
        oursBytes);
    std::printf("plain text %4.0f pages: %7.1f pages/s, %7.0f bytes/page\n", pageCount, plainRate,
        plainBytes);
    std::printf("ratio (worksheet over plain text): speed %.2f, size %.2f\n", oursRate / plainRate,
        oursBytes / plainBytes);
    return 0;
}
