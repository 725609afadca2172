// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

// Printing through the system's print dialog lives in a module of its own, loaded at the first
// print (worksheet/printing_module.cpp): Qt's print support, which only it needs, would otherwise
// be loaded at every start of the program, and cost that start time and memory.

// What the module prints: it sets the printer up, shows the dialog, then paints.
struct PrintJob
{
    QString documentName;
    std::function<void(QPagedPaintDevice&)> setUp;
    std::function<bool(QPagedPaintDevice&)> paint; // false when the printer fails
};

enum class PrintOutcome {
    Cancelled,
    Printed,
    Failed,
    NoPrinter, // no printer is installed, so there was no dialog to show
};

// The module's one function, exported under PrintJobFunctionName.
using PrintJobFunction = PrintOutcome (*)(QWidget* parent, const PrintJob& job);
inline constexpr const char* PrintJobFunctionName = "NumoraPrintJob";
