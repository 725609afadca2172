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
class QScrollArea;
class QSpinBox;
class QVBoxLayout;
class SectionEditor;
struct PaperNumber;
struct WorksheetPage;

// The teacher's window "练习卷": a design on the left (a preset to start from, the sheet's own
// settings and its sections), on the right the first sheet and its answer page as they print.
// A window of its own, with its own task-bar entry, in front only when clicked: the pupil's sheet
// stays reachable beside it. Like a document window it asks before edits would be lost.
class WorksheetDesigner : public QWidget
{
    Q_OBJECT

public:
    /// The window first opens beside `mainWindow` (which may be null), where the screen allows.
    /// `drawSeed` gives the seed of a new batch of problems when the seed box is empty; a listed
    /// problem's decimal answer is written with `decimalSeparator`, as the sheet grades it.
    WorksheetDesigner(QWidget* mainWindow, Dialogs& dialogs, PrintDialogs& printDialogs,
        DesignFileDialogs& fileDialogs, std::function<std::uint64_t()> drawSeed,
        std::string decimalSeparator = ".");
    ~WorksheetDesigner() override;

    /// Shows the window, or brings it back to the front.
    void open();

    /// Fills the window with the preset called `name`, without asking.
    void choosePreset(const QString& name);
    /// Fills the window with `design`, which is then the teacher's own, as saved.
    void setDesign(const numora::worksheet::Design& design);
    /// Asks to save the edits first (see maybeSave); unless cancelled, fills the window with
    /// `design`, a new design not saved yet (错题重练). Shows the window either way; returns
    /// whether `design` is in it.
    bool openNewDesign(const numora::worksheet::Design& design);
    /// When the design has edits not saved, asks whether to save them (保存 / 不保存 / 取消), as
    /// before anything replaces the design or the program ends. Returns whether to go on:
    /// saved, not to be saved, or nothing to save; false when cancelled or the save failed.
    bool maybeSave();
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
    /// Asks to save the edits first, then opens a design file.
    void openDesignFile();
    /// Saves the design in a file chosen in a dialog; returns whether it was saved.
    bool saveDesignFile();
    /// New problems from a new seed ("换一批"); the seed box stays empty.
    void drawAgain();

signals:
    /// The preview shows the design as it stands (or why it cannot).
    void previewUpdated();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void placeBesideMainWindow();
    void applyPreset(int index);
    void browsePresets(int by);
    bool isTermLine(int index) const;
    std::vector<numora::worksheet::HeaderField> headerFields() const;
    std::optional<std::size_t> unreadableSection() const;
    void showRefusedSection(std::optional<std::size_t> section);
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

    QWidget* m_mainWindow;
    Dialogs& m_dialogs;
    PrintDialogs& m_printDialogs;
    DesignFileDialogs& m_fileDialogs;
    std::function<std::uint64_t()> m_drawSeed;
    std::uint64_t m_drawnSeed = 0;
    std::string m_decimalSeparator;
    bool m_filling = false;
    bool m_dialogOpen = false;
    bool m_canPrint = false;
    bool m_placed = false;
    int m_appliedPreset = 0; // the preset list's entry the design came from, unedited
    std::optional<std::size_t> m_refusedSection;
    QTimer m_previewTimer;

    QComboBox* m_presets = nullptr;
    QLineEdit* m_title = nullptr;
    QSpinBox* m_sheets = nullptr;
    QComboBox* m_columns = nullptr;
    QCheckBox* m_answers = nullptr;
    /// One box per header field, in the order of numora::worksheet::AllHeaderFields.
    std::vector<QCheckBox*> m_fields;
    /// The design's header fields in its own order, which the boxes keep.
    std::vector<numora::worksheet::HeaderField> m_fieldOrder;
    QLineEdit* m_seed = nullptr;
    QPushButton* m_drawAgain = nullptr;
    QScrollArea* m_sectionScroll = nullptr;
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
