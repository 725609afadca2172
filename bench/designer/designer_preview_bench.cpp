// SPDX-License-Identifier: GPL-3.0-or-later
// Times the designer's preview: from a change of a section's operand range to the first sheet and
// its answer page composed and painted again, 50 changes for a sheet of 30 problems and 50 for one
// of 100. The short wait that gathers quick changes into one preview comes before this work and
// is not counted. Prints the median and the worst change in milliseconds.

#include "app/dialogs.h"
#include "designer/design_file_dialogs.h"
#include "designer/design_preview.h"
#include "designer/worksheet_designer.h"
#include "worksheet/print_dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Being even, it gives each of the two alternating ranges the same share of the changes, 25 each.
constexpr int Changes = 50;

// Stands in for the real message boxes so that nothing waits for a click during the run; errors go
// to stderr, which keeps them out of the table on stdout.
struct NoDialogs : Dialogs
{
    void showError(const QString& message) override
    {
        std::fprintf(stderr, "error: %s\n", qPrintable(message));
    }
    void showMessage(const QString&) override { }
    bool isBoxOpen() const override { return false; }
};

struct NoPrintDialogs : PrintDialogs
{
    void print(QWidget*, const std::vector<WorksheetPage>&) override { }
    QString choosePdfPath(QWidget*) override { return {}; }
};

// Answers as a user who dismisses every dialog would: an empty path, or Cancel.
struct NoFileDialogs : DesignFileDialogs
{
    QString chooseDesignToOpen(QWidget*) override { return {}; }
    QString chooseDesignSavePath(QWidget*) override { return {}; }
    UnsavedAnswer askToSaveEdits(QWidget*) override { return UnsavedAnswer::Cancel; }
};

numora::worksheet::Section Section(numora::worksheet::ProblemKind kind,
    std::vector<numora::worksheet::Operation> operations, int count)
{
    numora::worksheet::Section section;
    section.kind = kind;
    section.operations = std::move(operations);
    section.operands = { { 10, 99 } };
    // Two operands of at most 99 add up to at most 198, so the upper bound excludes no sum; the
    // lower bound excludes differences such as 10 - 99.
    section.result = { 0, 200 };
    section.count = count;
    return section;
}

// A sheet of 30 problems, and one of 100 in two kinds.
std::vector<std::pair<const char*, numora::worksheet::Design>> Designs()
{
    using numora::worksheet::Operation;
    using numora::worksheet::ProblemKind;
    numora::worksheet::Design thirty;
    thirty.sections = { Section(ProblemKind::Result, { Operation::Add, Operation::Subtract }, 30) };
    numora::worksheet::Design hundred;
    hundred.sections = {
        Section(ProblemKind::Result, { Operation::Add, Operation::Subtract }, 76),
        Section(ProblemKind::Blank, { Operation::Add, Operation::Subtract }, 24),
    };
    return { { "30 problems", thirty }, { "100 problems", hundred } };
}

} // namespace

int main(int argc, char* argv[])
{
    // Has to come before the application is constructed, which is when Qt picks its platform. A
    // value already set is kept, so the run can also be made on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    NoDialogs dialogs;
    NoPrintDialogs printDialogs;
    NoFileDialogs fileDialogs;
    // Captured by reference, so it must outlive the designer. Counting up from 1 gives each
    // request a new seed while the sequence starts the same in every run.
    std::uint64_t seed = 1;
    WorksheetDesigner designer(
        nullptr, dialogs, printDialogs, fileDialogs, [&seed] { return seed++; });
    // Qt's repaint() does nothing on a hidden widget, so without this the painting would be
    // missing from the times.
    designer.show();
    auto* preview = designer.findChild<DesignPreview*>(QStringLiteral("preview"));
    std::printf("preview of %dx%d pixels\n", preview->width(), preview->height());
    std::printf("%-14s %10s %10s\n", "sheet", "median ms", "worst ms");
    for (const auto& [name, design] : Designs()) {
        designer.setDesign(design);
        QLineEdit* operands = nullptr;
        for (auto* box : designer.findChildren<QLineEdit*>()) {
            if (box->accessibleName() == QStringLiteral("运算数的范围")) {
                operands = box;
                break;
            }
        }
        std::vector<double> milliseconds;
        for (int change = 0; change < Changes; ++change) {
            // The design starts at 10-99, so change 0 sets 11-99 and every later change also
            // differs from the text before it.
            const QString range = change % 2 ? QStringLiteral("10-99") : QStringLiteral("11-99");
            QElapsedTimer timer;
            timer.start();
            operands->setText(range);
            // QLineEdit emits textEdited only for typing, not for setText, so the signal is sent
            // by hand.
            emit operands->textEdited(range);
            designer.updatePreview();
            // Paints before returning, where update() would only schedule it and leave the
            // painting outside the timer.
            preview->repaint();
            milliseconds.push_back(timer.nsecsElapsed() / 1e6);
        }
        // Times of a refused design would not measure a full preview, so the run fails with the
        // reason instead of printing them.
        if (!designer.canPrint()) {
            std::fprintf(stderr, "%s refused: %s\n", name, qPrintable(designer.problemText()));
            return 1;
        }
        std::sort(milliseconds.begin(), milliseconds.end());
        // With 50 sorted times, index 25 is the upper of the two middle values.
        std::printf("%-14s %10.2f %10.2f\n", name, milliseconds[milliseconds.size() / 2],
            milliseconds.back());
    }
    return 0;
}
