// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/marking_window.h"

#include "app/dialogs.h"
#include "app/handler_guard.h"
#include "app/owned_window.h"
#include "app/window_font.h"
#include "core/error.h"
#include "marking/marked_page.h"
#include "marking/marked_page_view.h"
#include "marking/marking_dialogs.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

#include <cstddef>
#include <utility>

using numora::grading::AnswerReading;
using numora::grading::GradedPhoto;
using numora::grading::GradingOutcome;
using numora::grading::ProblemOnPhoto;

namespace {

// Grades photos into pages, shows one at a time, and lets the teacher correct a reading or verdict
// before exporting, printing or practising the mistakes. The pages live in m_pages; m_current is
// the index of the shown one, or -1, and the view holds a pointer to that page together with the
// selected problem. Whatever changes a page ends in refreshList and refreshPage, which derive the
// texts and enabled buttons afresh. File and print dialogs go through canOpenDialog and
// m_dialogOpen.
constexpr QSize WindowSize(900, 700);

QPushButton* Button(QWidget* parent, const QString& text, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

// What was read, a doubtful reading with a question mark, an empty place as such.
QString ReadText(const AnswerReading& reading)
{
    // An empty text has two meanings: read with certainty it is a place left blank, otherwise the
    // reading gave nothing. A doubtful 42 shows as "42?".
    if (reading.text.empty())
        return reading.sure ? QStringLiteral("（空）") : QStringLiteral("?");
    return QString::fromStdString(reading.text) + (reading.sure ? "" : "?");
}

// The local files among dropped things.
QStringList DroppedFiles(const QMimeData* data)
{
    QStringList files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        // A drop may mix files with web addresses; only the files are kept.
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

// A typed reading as the grader writes one: digits with a decimal point where one is written;
// full-width digits as typed by a Chinese input method count as well. Empty for an empty place;
// nothing when the text is no such number.
std::optional<std::string> TypedReading(const QString& typed)
{
    // The characters are brought to plain ASCII before the check: "４２。５" becomes "42.5".
    QString text;
    for (const QChar character : typed.trimmed()) {
        if (character.unicode() >= u'０' && character.unicode() <= u'９')
            text += QChar(u'0' + (character.unicode() - u'０'));
        else if (character == u'．' || character == u'。')
            text += u'.';
        else
            text += character;
    }
    // The outer group is optional, so an empty text passes and stands for an empty place. "3.",
    // ".5", "-4" and "1,000" do not pass.
    static const QRegularExpression number(QStringLiteral("^([0-9]+(\\.[0-9]+)?)?$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    return text.toStdString();
}

} // namespace

MarkingWindow::MarkingWindow(
    QWidget* owner, Dialogs& dialogs, MarkingDialogs& markingDialogs, Grader grade)
    : QWidget(owner, OwnedWindowFlags())
    , m_dialogs(dialogs)
    , m_markingDialogs(markingDialogs)
    , m_grade(std::move(grade))
{
    setObjectName(QStringLiteral("MarkingWindow"));
    setWindowTitle(QStringLiteral("批改"));
    setFont(WithCarriedFonts(font()));
    setAcceptDrops(true);
    // The controls must exist before refreshList and refreshPage below, which write to them.
    createControls();
    // The shortcuts call the same methods as the buttons but do not depend on a button being
    // enabled, so those methods check for themselves that there is something to print or export.
    const std::array<std::pair<QKeySequence, void (MarkingWindow::*)()>, 3> keys { {
        { QKeySequence::Print, &MarkingWindow::printMarked },
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), &MarkingWindow::exportMarked },
        { QKeySequence::Open, &MarkingWindow::chooseAndAddPhotos },
    } };
    for (const auto& [sequence, action] : keys)
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, action);
    resize(WindowSize);
    // With no pages yet, these two calls disable the buttons that need graded work and show the
    // invitation to add photos.
    refreshList();
    refreshPage();
}

MarkingWindow::~MarkingWindow() = default;

void MarkingWindow::createControls()
{
    m_pageList = new QListWidget(this);
    m_pageList->setObjectName(QStringLiteral("pages"));
    m_pageList->setWordWrap(true);
    m_pageList->setMaximumWidth(260);
    // showPage sets m_current before it moves the row, so the comparison ends the round here; only
    // a row changed from the list itself leads to showPage.
    connect(m_pageList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row != m_current)
            showPage(row);
    });

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("title"));
    m_score = new QLabel(this);
    m_score->setObjectName(QStringLiteral("score"));
    QFont scoreFont = m_score->font();
    scoreFont.setBold(true);
    // A font sized in points reports a pixel size of -1, hence the fixed 20. A font of 14 pixels
    // gives 21.
    scoreFont.setPixelSize(scoreFont.pixelSize() > 0 ? scoreFont.pixelSize() * 3 / 2 : 20);
    m_score->setFont(scoreFont);
    m_score->setStyleSheet(QStringLiteral("color: #d71920"));

    m_view = new MarkedPageView(this);
    m_view->setObjectName(QStringLiteral("page"));
    // The view does not select by itself: selectProblem checks the index and hands it back through
    // setSelected.
    connect(m_view, &MarkedPageView::problemClicked, this, &MarkingWindow::selectProblem);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);

    // The correction of one reading, under the page: no dialog over the window.
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_answer = new QLineEdit(this);
    m_answer->setObjectName(QStringLiteral("answer"));
    m_remainderLabel = new QLabel(QStringLiteral("余"), this);
    m_remainder = new QLineEdit(this);
    m_remainder->setObjectName(QStringLiteral("remainder"));
    m_apply = Button(this, QStringLiteral("改正"), "apply");
    m_editorMessage = new QLabel(this);
    m_editorMessage->setObjectName(QStringLiteral("editorMessage"));
    m_editorMessage->setStyleSheet(QStringLiteral("color: #d71920"));
    // Both fields are passed even when the remainder is hidden; correctReading takes only as many
    // texts as the problem has parts.
    const auto apply = [this] { correctReading({ m_answer->text(), m_remainder->text() }); };
    connect(m_apply, &QPushButton::clicked, this, apply);
    connect(m_answer, &QLineEdit::returnPressed, this, apply);
    connect(m_remainder, &QLineEdit::returnPressed, this, apply);
    m_markRight = Button(this, QStringLiteral("判对"), "markRight");
    m_markWrong = Button(this, QStringLiteral("判错"), "markWrong");
    connect(m_markRight, &QPushButton::clicked, this,
        [this] { judgeByHand(numora::grading::Verdict::Right); });
    connect(m_markWrong, &QPushButton::clicked, this,
        [this] { judgeByHand(numora::grading::Verdict::Wrong); });

    m_add = Button(this, QStringLiteral("添加照片…"), "addPhotos");
    m_mistakes = Button(this, QStringLiteral("错题重练…"), "mistakes");
    m_export = Button(this, QStringLiteral("导出批改…"), "exportMarked");
    m_print = Button(this, QStringLiteral("打印…"), "print");
    // These tips name the shortcuts set up in the constructor; the two must be changed together.
    m_add->setToolTip(QStringLiteral("Ctrl+O"));
    m_export->setToolTip(QStringLiteral("Ctrl+Shift+E"));
    m_print->setToolTip(QStringLiteral("Ctrl+P"));
    connect(m_add, &QPushButton::clicked, this, &MarkingWindow::chooseAndAddPhotos);
    connect(m_mistakes, &QPushButton::clicked, this, &MarkingWindow::openMistakes);
    connect(m_export, &QPushButton::clicked, this, &MarkingWindow::exportMarked);
    connect(m_print, &QPushButton::clicked, this, &MarkingWindow::printMarked);

    auto* heading = new QHBoxLayout;
    heading->addWidget(m_title, 1);
    heading->addWidget(m_score);
    auto* editor = new QHBoxLayout;
    editor->addWidget(m_problem, 1);
    editor->addWidget(m_answer);
    editor->addWidget(m_remainderLabel);
    editor->addWidget(m_remainder);
    editor->addWidget(m_apply);
    editor->addWidget(m_markRight);
    editor->addWidget(m_markWrong);
    auto* page = new QVBoxLayout;
    page->addLayout(heading);
    page->addWidget(m_view, 1);
    page->addWidget(m_message);
    page->addLayout(editor);
    page->addWidget(m_editorMessage);
    auto* side = new QVBoxLayout;
    side->addWidget(m_pageList, 1);
    for (QPushButton* button : { m_add, m_mistakes, m_export, m_print })
        side->addWidget(button);
    auto* whole = new QHBoxLayout(this);
    whole->addLayout(side);
    whole->addLayout(page, 1);
}

void MarkingWindow::open(const QStringList& photos)
{
    // Showing a minimised window does not restore it, so the minimised state is removed first. The
    // window is shown before the photos are graded, and an empty list just brings it to the front.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    KeepOffTaskBar(this);
    show();
    raise();
    activateWindow();
    addPhotos(photos);
}

// Paths are made absolute before they are compared, so one photo reached by a relative and an
// absolute path is listed once. Duplicates are looked for both among the pages and within the new
// paths.
void MarkingWindow::addPhotos(const QStringList& paths)
{
    std::vector<QString> added;
    for (const QString& path : paths) {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        bool listed = false;
        for (const GradedPhoto& page : m_pages)
            listed = listed || page.path == absolute;
        for (const QString& other : added)
            listed = listed || other == absolute;
        if (!listed)
            added.push_back(absolute);
    }
    // With nothing new, the shown page and its selection stay as they are.
    if (added.empty())
        return;
    // The old size is the index of the first new page: with two pages listed, index 2 is shown
    // after grading.
    const int first = int(m_pages.size());
    // The view shows a page of the list, which is about to grow.
    m_view->setPhoto(nullptr);
    {
        // Reading a photo takes a moment; the window shows that it is busy.
        struct BusyCursor
        {
            // The destructor restores the cursor even when grading throws; an override left in
            // place would keep the whole application on the wait cursor.
            BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
            ~BusyCursor() { QApplication::restoreOverrideCursor(); }
        } busy;
        for (const QString& path : added) {
            m_pages.push_back(m_grade(path));
            // The absolute path is stored whatever the grader filled in, because the duplicate
            // check above and the check in exportMarked compare against it.
            m_pages.back().path = path;
        }
    }
    // The list gets its new rows before showPage, which could not select a row that does not exist
    // yet.
    refreshList();
    showPage(first);
}

// An index outside the pages becomes -1, meaning no page. The view receives a pointer into
// m_pages, so it must be set again whenever the vector grows; setting it also drops the selection.
void MarkingWindow::showPage(int page)
{
    m_current = page >= 0 && std::size_t(page) < m_pages.size() ? page : -1;
    m_view->setPhoto(m_current >= 0 ? &m_pages[std::size_t(m_current)] : nullptr);
    if (m_pageList->currentRow() != m_current)
        m_pageList->setCurrentRow(m_current);
    refreshPage();
}

// An index that does not exist on the current page, such as -1, removes the selection. Other
// methods index the problems with the view's selection unchecked, so it has to pass through here.
void MarkingWindow::selectProblem(int problem)
{
    const bool valid = m_current >= 0 && problem >= 0
        && std::size_t(problem) < m_pages[std::size_t(m_current)].problems.size();
    m_view->setSelected(valid ? problem : -1);
    m_editorMessage->clear();
    refreshEditor();
    // The teacher can type the correction at once and apply it with Enter.
    if (valid)
        m_answer->setFocus();
}

// Replaces the readings of the selected problem and judges it anew. Returns false, with the
// problem unchanged, when nothing is selected or a text is not a number.
bool MarkingWindow::correctReading(const QStringList& parts)
{
    const int selected = m_view->selected();
    if (m_current < 0 || selected < 0)
        return false;
    ProblemOnPhoto& problem = m_pages[std::size_t(m_current)].problems[std::size_t(selected)];
    // All parts are checked before the first is stored, so a bad remainder cannot leave a new
    // quotient beside an old verdict.
    std::vector<AnswerReading> readings;
    for (std::size_t part = 0; part < problem.parts.size(); ++part) {
        // A part without a text counts as an empty place, which TypedReading accepts. A failure
        // therefore always comes from a text that exists, and the message below can index it.
        const std::optional<std::string> typed
            = TypedReading(part < std::size_t(parts.size()) ? parts[qsizetype(part)] : QString());
        if (!typed) {
            m_editorMessage->setText(QStringLiteral("“%1”不是数字：请只输入数字，例如 42 或 3.5。")
                                         .arg(parts[qsizetype(part)]));
            return false;
        }
        // What the teacher typed counts as sure, so no question mark follows it any more.
        readings.push_back({ *typed, true });
    }
    std::vector<std::string> expected;
    for (std::size_t part = 0; part < problem.parts.size(); ++part) {
        problem.parts[part].reading = readings[part];
        expected.push_back(problem.parts[part].expected);
    }
    // Expected values and readings go in the same part order. The result also replaces a verdict
    // given earlier by hand.
    problem.verdict = numora::grading::Judge(expected, readings);
    m_editorMessage->clear();
    // The view points at this same page, so a repaint is enough. The list and heading hold copies
    // of the score and must be written again.
    m_view->update();
    refreshList();
    refreshPage();
    return true;
}

// Changes the verdict alone and leaves the readings as they are. It holds until correctReading
// judges the problem again.
void MarkingWindow::judgeByHand(numora::grading::Verdict verdict)
{
    const int selected = m_view->selected();
    if (m_current < 0 || selected < 0)
        return;
    m_pages[std::size_t(m_current)].problems[std::size_t(selected)].verdict = verdict;
    m_editorMessage->clear();
    m_view->update();
    refreshList();
    refreshPage();
}

// Collects the texts in page order, repeated ones included. Problems judged Unsure are left out.
std::vector<std::string> MarkingWindow::wrongProblems() const
{
    std::vector<std::string> wrong;
    for (const GradedPhoto& page : m_pages) {
        for (const ProblemOnPhoto& problem : page.problems) {
            if (problem.verdict == numora::grading::Verdict::Wrong)
                wrong.push_back(problem.text);
        }
    }
    return wrong;
}

// Returns copies, so an export or print works on the pages as they were when it began. Copying a
// QImage shares its pixels until one side changes them, which keeps this cheap.
std::vector<GradedPhoto> MarkingWindow::gradedPages() const
{
    std::vector<GradedPhoto> graded;
    for (const GradedPhoto& page : m_pages) {
        if (page.outcome == GradingOutcome::Graded)
            graded.push_back(page);
    }
    return graded;
}

// Each method that runs a file or print dialog asks here first, then keeps m_dialogOpen set while
// its dialog runs.
bool MarkingWindow::canOpenDialog() const
{
    // One dialog at a time: never a file or print dialog over a message box or another dialog.
    return !m_dialogOpen && !m_dialogs.isBoxOpen();
}

void MarkingWindow::chooseAndAddPhotos()
{
    if (!canOpenDialog())
        return;
    m_dialogOpen = true;
    const QStringList photos = m_markingDialogs.choosePhotos(this);
    // The flag is cleared before grading starts, since the dialog is closed by then. A cancelled
    // dialog gives an empty list, for which addPhotos does nothing.
    m_dialogOpen = false;
    RunGuarded(m_dialogs, [this, &photos] { addPhotos(photos); });
}

void MarkingWindow::exportMarked()
{
    // Checked before the dialog opens, so the teacher is not asked for a file name when no page is
    // graded.
    const std::vector<GradedPhoto> graded = gradedPages();
    if (graded.empty() || !canOpenDialog())
        return;
    m_dialogOpen = true;
    const QString path = m_markingDialogs.chooseMarkedPdfPath(this);
    m_dialogOpen = false;
    if (path.isEmpty())
        return;
    RunGuarded(m_dialogs, [this, &path, &graded] {
        // The photos are only read: a PDF is never written over one of them.
        for (const GradedPhoto& page : m_pages) {
            // Compared with every listed page, including those that could not be graded. Both
            // sides are absolute paths, as addPhotos stores them.
            if (QFileInfo(path).absoluteFilePath() == page.path)
                throw numora::Error(QStringLiteral("不能把批改写到照片“%1”上：请另选一个文件名。")
                                        .arg(QFileInfo(page.path).fileName())
                                        .toStdString());
        }
        WriteMarkedPdf(path, graded);
    });
}

void MarkingWindow::printMarked()
{
    const std::vector<GradedPhoto> graded = gradedPages();
    if (graded.empty() || !canOpenDialog())
        return;
    // Unlike in exportMarked, the flag stays set for the whole guarded call, because the system's
    // dialog runs inside print().
    m_dialogOpen = true;
    RunGuarded(m_dialogs, [this, &graded] {
        switch (m_markingDialogs.print(this, graded)) {
        case PrintOutcome::Failed:
            // Thrown so that this outcome takes the same way as an error thrown by print() itself.
            throw numora::Error("无法打印批改");
        case PrintOutcome::NoPrinter:
            m_dialogs.showMessage(
                QStringLiteral("没有安装打印机，无法打印。可以用“导出批改…”把批改存为 PDF 文件。"));
            break;
        // Neither outcome needs a message: the teacher cancelled, or the pages were handed over.
        case PrintOutcome::Cancelled:
        case PrintOutcome::Printed:
            break;
        }
    });
    m_dialogOpen = false;
}

void MarkingWindow::openMistakes()
{
    const std::vector<std::string> wrong = wrongProblems();
    // The opener is set from outside after construction and may still be empty; calling an empty
    // std::function would throw.
    if (wrong.empty() || !m_openMistakes)
        return;
    RunGuarded(m_dialogs, [this, &wrong] { m_openMistakes(wrong); });
}

void MarkingWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Without acceptance here Qt sends no drop, so things other than local files are refused while
    // still being dragged.
    if (!DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MarkingWindow::dropEvent(QDropEvent* event)
{
    const QStringList files = DroppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    RunGuarded(m_dialogs, [this, &files] { addPhotos(files); });
}

void MarkingWindow::refreshList()
{
    // Clearing and filling the list moves its current row. Unblocked, those signals would reach
    // showPage and lose m_current and the selection.
    const QSignalBlocker quiet(m_pageList);
    m_pageList->clear();
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        const GradedPhoto& page = m_pages[i];
        const QString name = QFileInfo(page.path).fileName();
        // The arg() taking several texts replaces all places in one pass, so a file name that
        // contains "%3" is not filled in by mistake. A page that was not graded shows its message
        // in place of name and score.
        m_pageList->addItem(page.outcome == GradingOutcome::Graded
                ? QStringLiteral("%1. %2\n%3").arg(QString::number(i + 1), name, ScoreText(page))
                : QStringLiteral("%1. %2").arg(QString::number(i + 1), page.message));
    }
    // Puts back the row that clearing lost; -1 leaves none chosen.
    m_pageList->setCurrentRow(m_current);
    // Corrections change these answers too: judging the last wrong problem right disables the
    // button for the mistakes.
    const bool anyGraded = !gradedPages().empty();
    m_export->setEnabled(anyGraded);
    m_print->setEnabled(anyGraded);
    m_mistakes->setEnabled(!wrongProblems().empty() && m_openMistakes != nullptr);
}

void MarkingWindow::refreshPage()
{
    const GradedPhoto* page = m_current >= 0 ? &m_pages[std::size_t(m_current)] : nullptr;
    // Three states follow from here: no page, a page that was not graded, shown with its file name
    // and message, and a graded page with title and score.
    const bool graded = page && page->outcome == GradingOutcome::Graded;
    if (graded) {
        QString title = page->title;
        // The sheet number and the paper number are added only when present: a number of 0 or an
        // empty text adds nothing.
        if (page->sheetNumber > 0)
            title += QStringLiteral("　第%1张").arg(page->sheetNumber);
        if (!page->paperNumber.isEmpty())
            title += QStringLiteral("　卷号 %1").arg(page->paperNumber);
        m_title->setText(title);
        m_score->setText(ScoreText(*page));
    } else {
        m_title->setText(page ? QFileInfo(page->path).fileName() : QString());
        m_score->clear();
    }
    if (!page)
        m_message->setText(
            QStringLiteral("把卷子的照片或扫描图拖到这里，或者点“添加照片…”。每张照片批改一页。"));
    else if (!graded)
        m_message->setText(page->message);
    else
        m_message->setText(QStringLiteral("点一道题的答案，可以改正读到的数。"));
    refreshEditor();
}

void MarkingWindow::refreshEditor()
{
    const int selected = m_view->selected();
    // Indexing is within range because selectProblem checked the selection against this page, and
    // showPage resets it on every change of page.
    const ProblemOnPhoto* problem = m_current >= 0 && selected >= 0
        ? &m_pages[std::size_t(m_current)].problems[std::size_t(selected)]
        : nullptr;
    for (QWidget* control : std::initializer_list<QWidget*> {
             m_answer, m_remainder, m_apply, m_markRight, m_markWrong })
        control->setEnabled(problem != nullptr);
    // Only a problem with a second part, a division with remainder, shows the second field.
    const bool remainder = problem && problem->parts.size() > 1;
    m_remainderLabel->setVisible(remainder);
    m_remainder->setVisible(remainder);
    if (!problem) {
        m_problem->clear();
        m_answer->clear();
        m_remainder->clear();
        return;
    }
    // The parts are joined for display: a quotient read as 3 and a doubtful remainder 2 show as "3
    // 余 2?".
    QStringList read;
    for (const auto& part : problem->parts)
        read << ReadText(part.reading);
    m_problem->setText(
        QStringLiteral("第 %1 题　%2　读到 %3")
            .arg(QString::number(selected + 1), QString::fromStdString(problem->text),
                read.join(QStringLiteral(" 余 "))));
    // The fields take the bare reading without the question mark, which TypedReading would refuse.
    // After a correction they show the stored form, so a typed "４２" turns into "42". front() needs
    // a problem with at least one part.
    m_answer->setText(QString::fromStdString(problem->parts.front().reading.text));
    m_remainder->setText(
        remainder ? QString::fromStdString(problem->parts[1].reading.text) : QString());
}
