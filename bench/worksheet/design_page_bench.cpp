// SPDX-License-Identifier: GPL-3.0-or-later
// Lays out and paints one designed page of 100 口算 problems, against the reference of one of 20
// problems of the same kind, into an A4 image at 150 dpi as a preview or a print does. Runs
// alternate, and the median of each is reported with their ratio.

#include "core/worksheet_engine.h"
#include "worksheet/design_pages.h"
#include "worksheet/worksheet_painter.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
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

// Lays the page out from the composed sheet and paints it; returns the time in milliseconds.
double LayOutAndPaint(const Design& design, const ComposedSheet& sheet, QImage& image)
{
    QElapsedTimer timer;
    timer.start();
    const std::vector<WorksheetPage> pages = DesignWorksheetPages(design, { sheet });
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintWorksheetPage(painter, image.rect(), pages.front());
    painter.end();
    return timer.nsecsElapsed() / 1e6;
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
    LayOutAndPaint(reference, referenceSheet, image);
    LayOutAndPaint(full, fullSheet, image);
    std::vector<double> twenty;
    std::vector<double> hundred;
    for (int run = 0; run < Runs; ++run) {
        twenty.push_back(LayOutAndPaint(reference, referenceSheet, image));
        hundred.push_back(LayOutAndPaint(full, fullSheet, image));
    }
    std::printf("20 problems:  %6.2f ms to lay out and paint\n", Median(twenty));
    std::printf("100 problems: %6.2f ms to lay out and paint\n", Median(hundred));
    std::printf("ratio (100 over 20): %.2f\n", Median(hundred) / Median(twenty));
    return 0;
}
