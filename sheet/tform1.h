// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings.h"
#include "sheet/sheet_actions.h"
#include "worksheet/worksheet_page.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Dialogs;
class IndicatorPanel;
class PrintDialogs;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace numora {
class RandomSource;
}

// The main window: the practice sheet of 30 rows, the settings and the buttons. It is also the
// live view of the settings that the sheet and the game read at each use.
class TForm1 : public QWidget, public numora::SettingsView
{
    Q_OBJECT

public:
    TForm1(numora::RandomSource& random, Dialogs& dialogs, std::string decimalSeparator,
        QWidget* parent = nullptr);
    ~TForm1() override;

    /// What "轻松一课" runs; a failure it throws is reported like any other.
    void setGameStarter(std::function<void()> startGame) { m_startGame = std::move(startGame); }

    /// What "练习卷…" in the right-click menu and Ctrl+Shift+P open: the teacher's window.
    void setDesignerOpener(std::function<void()> openDesigner)
    {
        m_openDesigner = std::move(openDesigner);
    }

    /// Asked before the window closes and the program ends; returning false keeps both open.
    void setCloseGuard(std::function<bool()> mayClose) { m_mayClose = std::move(mayClose); }

    /// What "错题重练…" in the right-click menu opens, given wrongProblems().
    void setMistakesOpener(std::function<void(std::vector<std::string>)> openMistakes)
    {
        m_openMistakes = std::move(openMistakes);
    }
    /// What "批改…" in the right-click menu and Ctrl+G open, with no photos, and what image files
    /// dropped on the window open with them: the 批改 window.
    void setMarkingOpener(std::function<void(QStringList)> openMarking);
    /// The problems of the rows the last "阅卷" marked wrong, in row order, as long as the sheet
    /// is as graded; none otherwise.
    std::vector<std::string> wrongProblems() const;
    /// The texts of the minimum and maximum boxes when "出题" last set the sheet: the range its
    /// problems were drawn from, whatever the boxes hold since.
    const std::pair<std::string, std::string>& sheetRangeTexts() const { return m_sheetRange; }

    /// Replaces the system's print and file dialogs, which the window uses until then.
    void setPrintDialogs(PrintDialogs* printDialogs) { m_printDialogs = printDialogs; }

    std::string text(numora::Setting setting) const override;
    bool isSelected(numora::Mode mode) const override;

    void Button1Click();
    void Button2Click();
    void Button4Click();
    /// The key filter of every box: returns whether the typed character reaches the box.
    bool Edit1KeyPress(QChar& key);

    /// The sheet as it stands, as a printed page: the problems shown, the answers typed so far
    /// and, when the sheet has been graded since it last changed, the marks of that grading.
    WorksheetPage sheetAsItStands() const;
    /// Prints the sheet as it stands through the print dialog (Ctrl+P); the sheet is unchanged.
    void printSheet();
    /// Saves the sheet as it stands as a PDF file chosen in a file dialog.
    void exportSheetPdf();
    /// Whether a right click at `position` offers printing: on the window's empty area, while no
    /// other box or dialog is open.
    bool offersPrintMenuAt(const QPoint& position) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createRows();
    void createOtherControls();
    void setTabOrder();
    void nameAnswerBox(int row);
    void FormCreate();
    QLineEdit* settingBox(numora::Setting setting) const;
    PrintDialogs& printDialogs();
    bool canOpenPrintDialog() const;

    numora::RandomSource& m_random;
    Dialogs& m_dialogs;
    std::string m_decimalSeparator;
    std::function<void()> m_startGame;
    std::function<void()> m_openDesigner;
    std::function<bool()> m_mayClose;
    std::function<void(std::vector<std::string>)> m_openMistakes;
    std::function<void(QStringList)> m_openMarking;
    bool m_centredByFrame = false;
    std::unique_ptr<PrintDialogs> m_systemPrintDialogs;
    PrintDialogs* m_printDialogs = nullptr;
    bool m_printDialogOpen = false;
    // The last grading, as long as no problem and no answer has changed since.
    std::optional<std::array<bool, sheet_actions::RowCount>> m_grades;
    std::pair<std::string, std::string> m_sheetRange;

    std::array<QLabel*, sheet_actions::RowCount> m_problemLabels {};
    std::array<QLineEdit*, sheet_actions::RowCount> m_answerBoxes {};
    std::array<IndicatorPanel*, sheet_actions::RowCount> m_panels {};
    std::array<QLineEdit*, numora::SettingCount> m_settingBoxes {}; // in the order of Setting
    QPushButton* m_button1 = nullptr;
    QPushButton* m_button2 = nullptr;
    QPushButton* m_button4 = nullptr;
    QRadioButton* m_radioButton1 = nullptr;
    QRadioButton* m_radioButton2 = nullptr;
};
