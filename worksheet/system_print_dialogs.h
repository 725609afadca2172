#pragma once

#include "worksheet/print_dialogs.h"

// The print and file dialogs of the system.
class SystemPrintDialogs : public PrintDialogs
{
public:
    void print(QWidget* parent, const std::vector<WorksheetPage>& pages) override;
    QString choosePdfPath(QWidget* parent) override;
};
