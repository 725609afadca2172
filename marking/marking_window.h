// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "grading/graded_photo.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class Dialogs;
class MarkedPageView;
class MarkingDialogs;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The 批改 window: photographed sheets graded, each shown as photographed with a teacher's marks
// and its score. A reading can be corrected by hand; the problems marked wrong go on to a sheet of
// mistakes; the marked pages are exported or printed.
class MarkingWindow : public QWidget
{
    Q_OBJECT

public:
    /// Grades one photo; never throws (a photo that cannot be graded says why).
    using Grader = std::function<numora::grading::GradedPhoto(const QString& path)>;

    /// `owner` is the main window, which the window stays in front of.
    MarkingWindow(QWidget* owner, Dialogs& dialogs, MarkingDialogs& markingDialogs, Grader grade);
    ~MarkingWindow() override;

    /// What "错题重练…" opens, given wrongProblems().
    void setMistakesOpener(std::function<void(std::vector<std::string>)> openMistakes)
    {
        m_openMistakes = std::move(openMistakes);
    }

    /// Shows the window and grades `photos`, if any, as further pages.
    void open(const QStringList& photos = {});
    /// Grades photos as further pages, one a photo; a photo listed already is not graded again.
    void addPhotos(const QStringList& paths);

    const std::vector<numora::grading::GradedPhoto>& pages() const { return m_pages; }
    int currentPage() const { return m_current; }
    void showPage(int page);
    /// Chooses a problem of the page shown, for its reading to be corrected; -1 for none.
    void selectProblem(int problem);
    /// Takes `parts` (the answer, then any remainder, as typed) for the chosen problem's reading
    /// and judges it again; false, with a message in the window, when a text is not a number.
    bool correctReading(const QStringList& parts);

    /// Marks the chosen problem right or wrong whatever was read: for an answer not written in
    /// digits (a comparison's sign, a fraction), or a reading that cannot be put right.
    void judgeByHand(numora::grading::Verdict verdict);

    /// The problems marked wrong on every graded page, page by page.
    std::vector<std::string> wrongProblems() const;

    void chooseAndAddPhotos();
    void exportMarked();
    void printMarked();
    void openMistakes();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createControls();
    void refreshPage();
    void refreshEditor();
    void refreshList();
    std::vector<numora::grading::GradedPhoto> gradedPages() const;
    bool canOpenDialog() const;

    Dialogs& m_dialogs;
    MarkingDialogs& m_markingDialogs;
    Grader m_grade;
    std::function<void(std::vector<std::string>)> m_openMistakes;
    std::vector<numora::grading::GradedPhoto> m_pages;
    int m_current = -1;
    bool m_dialogOpen = false;

    QListWidget* m_pageList = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_score = nullptr;
    MarkedPageView* m_view = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_problem = nullptr;
    QLineEdit* m_answer = nullptr;
    QLabel* m_remainderLabel = nullptr;
    QLineEdit* m_remainder = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_markRight = nullptr;
    QPushButton* m_markWrong = nullptr;
    QLabel* m_editorMessage = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_mistakes = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_print = nullptr;
};
