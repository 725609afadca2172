// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/worksheet_page.h"

#include <QWidget>

#include <vector>

// The first sheet of a design and its answer page side by side, drawn by the code that prints
// them, scaled to the widget.
class DesignPreview : public QWidget
{
    Q_OBJECT

public:
    explicit DesignPreview(QWidget* parent = nullptr);

    /// Shows `pages` (the sheet, then its answer page if printed) from the next paint on.
    void setPages(std::vector<WorksheetPage> pages);
    const std::vector<WorksheetPage>& pages() const { return m_pages; }

    /// Where each page stands in the widget, as A4 portrait scaled to fit side by side.
    std::vector<QRectF> pageRects() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<WorksheetPage> m_pages;
};
