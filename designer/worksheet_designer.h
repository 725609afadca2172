// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class DesignFileDialogs;
class DesignPreview;
class Dialogs;
class PrintDialogs;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class SectionEditor;
struct PaperNumber;
struct WorksheetPage;

// The teacher's window "练习卷": a design on the left (a preset to start from, the sheet's own
// settings and its sections), on the right the first sheet and its answer page as they print.
// It is owned by the main window, in front of it and not modal.
class WorksheetDesigner : public QWidget
{
    Q_OBJECT

public:
    /// `drawSeed` gives the seed of a new batch of problems when the seed box is empty; a listed
    /// problem's decimal answer is written with `decimalSeparator`, as the sheet grades it.
    WorksheetDesigner(QWidget* owner, Dialogs& dialogs, PrintDialogs& printDialogs,
        DesignFileDialogs& fileDialogs, std::function<std::uint64_t()> drawSeed,
        std::string decimalSeparator = ".");
    ~WorksheetDesigner() override;

    /// Shows the window in front of its owner, or brings it back to the front.
    void open();

    /// Fills the window with the preset called `name`.
    void choosePreset(const QString& name);
    /// Fills the window with `design`, which is then the teacher's own.
    void setDesign(const numora::worksheet::Design& design);
    /// The design as the controls hold it. Throws numora::Error, naming the section, when a
    /// field cannot be read.
    numora::worksheet::Design design() const;

    /// Composes and draws the preview now rather than after the pending changes settle.
    void updatePreview();
    /// Whether the design as it stands can be printed and exported.
    bool canPrint() const;
    /// Why the design cannot be composed, naming the section; empty when it can.
    QString problemText() const;
    const DesignPreview& preview() const { return *m_preview; }

    void print();
    void exportPdf();
    void openDesignFile();
    void saveDesignFile();
    /// New problems from a new seed ("换一批"); the seed box stays empty.
    void drawAgain();

signals:
    /// The preview shows the design as it stands (or why it cannot).
    void previewUpdated();

private:
    void createControls();
    void addSection(const numora::worksheet::Section& section);
    void removeSection(SectionEditor* editor);
    void moveSection(SectionEditor* editor, int by);
    void renumberSections();
    void setTabOrder();
    void designChanged();
    void settingsChanged();
    /// The 卷号 of the first sheet: the one typed, or the drawn batch's. Throws numora::Error
    /// when the box holds none.
    PaperNumber seed() const;
    std::vector<WorksheetPage> pages(int sheets) const;
    bool canOpenDialog() const;

    Dialogs& m_dialogs;
    PrintDialogs& m_printDialogs;
    DesignFileDialogs& m_fileDialogs;
    std::function<std::uint64_t()> m_drawSeed;
    std::uint64_t m_drawnSeed = 0;
    std::string m_decimalSeparator;
    bool m_filling = false;
    bool m_dialogOpen = false;
    bool m_canPrint = false;
    QTimer m_previewTimer;

    QComboBox* m_presets = nullptr;
    QLineEdit* m_title = nullptr;
    QSpinBox* m_sheets = nullptr;
    QComboBox* m_columns = nullptr;
    QCheckBox* m_answers = nullptr;
    QLineEdit* m_seed = nullptr;
    QPushButton* m_drawAgain = nullptr;
    QVBoxLayout* m_sectionList = nullptr;
    std::vector<SectionEditor*> m_sections;
    QPushButton* m_addSection = nullptr;
    QLabel* m_problem = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_export = nullptr;
    DesignPreview* m_preview = nullptr;
};
