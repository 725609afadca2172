// SPDX-License-Identifier: GPL-3.0-or-later
// Lays out and paints one designed page of 100 口算 problems, against the reference of one of 20
// problems of the same kind, into an A4 image at 150 dpi as a preview or a print does. Runs
// alternate, and the median of each is reported with their ratio, in elapsed time and in the
// processor time of the thread: on a machine shared with other work the elapsed time of the
// longer page takes more of the others' turns.

#include "core/worksheet_engine.h"
#include "worksheet/design_pages.h"
#include "worksheet/worksheet_painter.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

using namespace numora::worksheet;

constexpr int Runs = 41;

Design MentalSheet(int count)
{
    Section section;
    section.operations = { Operation::Add, Operation::Subtract };
    section.operands = { { 0, 20 } };
    section.result = { 0, 20 };
    section.count = count;
    return Design { "20以内加减", 0, { section } };
}

struct Times
{
    std::vector<double> elapsed;
    std::vector<double> processor;
};

// The thread's processor time where the system counts it (not in a Windows build), else 0.
double ThreadMilliseconds()
{
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
#else
    return 0;
#endif
}

// Lays the page out from the composed sheet and paints it; adds the times in milliseconds.
void LayOutAndPaint(const Design& design, const ComposedSheet& sheet, QImage& image, Times* times)
{
    QElapsedTimer timer;
    timer.start();
    const double start = ThreadMilliseconds();
    const std::vector<WorksheetPage> pages = DesignWorksheetPages(design, { sheet });
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintWorksheetPage(painter, image.rect(), pages.front());
    painter.end();
    const double processor = ThreadMilliseconds() - start;
    if (times) {
        times->elapsed.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        times->processor.push_back(processor);
    }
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
    const Design reference = MentalSheet(20);
    const Design full = MentalSheet(100);
    const ComposedSheet referenceSheet = ComposeWorksheets(reference, 1, 1).front();
    const ComposedSheet fullSheet = ComposeWorksheets(full, 1, 1).front();
    // A4 at 150 dpi.
    QImage image(1240, 1754, QImage::Format_RGB32);
    LayOutAndPaint(reference, referenceSheet, image, nullptr);
    LayOutAndPaint(full, fullSheet, image, nullptr);
    Times twenty;
    Times hundred;
    for (int run = 0; run < Runs; ++run) {
        LayOutAndPaint(reference, referenceSheet, image, &twenty);
        LayOutAndPaint(full, fullSheet, image, &hundred);
    }
    std::printf("20 problems:  %6.2f ms to lay out and paint\n", Median(twenty.elapsed));
    std::printf("100 problems: %6.2f ms to lay out and paint\n", Median(hundred.elapsed));
    std::printf("ratio (100 over 20): %.2f\n", Median(hundred.elapsed) / Median(twenty.elapsed));
    if (Median(twenty.processor) > 0)
        std::printf("processor time: %.2f ms against %.2f ms, ratio %.2f\n",
            Median(hundred.processor), Median(twenty.processor),
            Median(hundred.processor) / Median(twenty.processor));
    return 0;
}
