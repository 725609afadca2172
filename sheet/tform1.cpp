// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/tform1.h"

#include "app/dialogs.h"
#include "app/handler_guard.h"
#include "app/window_font.h"
#include "app/window_placement.h"
#include "core/core.h"
#include "grading/photo_suffixes.h"
#include "sheet/indicator_panel.h"
#include "sheet/sheet_actions.h"
#include "sheet/sheet_layout.h"
#include "worksheet/system_print_dialogs.h"
#include "worksheet/worksheet_file.h"
#include "worksheet/worksheet_pages.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QUrl>

#include <limits>

namespace {

QString NumberedName(const char* prefix, int number)
{
    return QString::fromLatin1(prefix) + QString::number(number);
}

// Shared by the answer boxes and the settings boxes, so both take the same keys.
void SetUpBox(QLineEdit* box, QObject* keyFilter)
{
    // The boxes take text of any length, as far as a QString goes.
    box->setMaxLength(std::numeric_limits<int>::max());
    // Keys must reach the filter as typed characters, so no input method composes text here.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    // The filter object sees a key press before the box does and can swallow it.
    box->installEventFilter(keyFilter);
}

// The dropped files that are pictures by their names: photos or scans of sheets to grade.
QStringList DroppedPictures(const QMimeData* data)
{
    QStringList pictures;
    // An empty list stands for "nothing to grade here"; both drag handlers test for that.
    if (data == nullptr || !data->hasUrls())
        return pictures;
    for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        // A remote address has no local path, so it is left out. The name alone decides; the file
        // is not opened here.
        if (url.isLocalFile() && numora::grading::NamedLikeAPhoto(QFileInfo(path).fileName()))
            pictures << path;
    }
    return pictures;
}

} // namespace

// The random source and the dialogs are kept as references, so both must outlive the window. The
// openers and the game starter are set later, which is why their users test them first.
TForm1::TForm1(
    numora::RandomSource& random, Dialogs& dialogs, std::string decimalSeparator, QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_random(random)
    , m_dialogs(dialogs)
    , m_decimalSeparator(std::move(decimalSeparator))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Numora"));
    // The controls stand at absolute pixel positions without a layout, so the window must not be
    // resized.
    setFixedSize(sheet_layout::ClientSize);
    setFont(WindowFont(sheet_layout::WindowFontPixels));
    // The window's background takes the button colour; auto-fill below makes the widget paint it.
    QPalette buttonFace = palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);
    setAutoFillBackground(true);

    // The order matters: setTabOrder links widgets that the two create methods have stored in the
    // members.
    createRows();
    createOtherControls();
    setTabOrder();
    // The boxes' key filter drops Ctrl+letter as typed text only: the shortcut comes first.
    auto* print = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(print, &QShortcut::activated, this, &TForm1::printSheet);
    auto* designer = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), this);
    // The opener is looked up when the keys are pressed, so one set after construction works, and
    // without one the shortcut does nothing.
    connect(designer, &QShortcut::activated, this, [this] {
        if (m_openDesigner)
            RunGuarded(m_dialogs, m_openDesigner);
    });
    auto* marking = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this);
    connect(marking, &QShortcut::activated, this, [this] {
        // The empty list opens the window without any photos, as the menu entry does.
        if (m_openMarking)
            RunGuarded(m_dialogs, [this] { m_openMarking({}); });
    });
    FormCreate();
}

// Defined here and not in the header, because destroying the owned PrintDialogs needs its complete
// type, which the header only declares.
TForm1::~TForm1() = default;

void TForm1::createRows()
{
    // Object names and geometry count rows from 1, the member arrays from 0; hence the row - 1
    // below. The window, as parent, owns the widgets.
    for (int row = 1; row <= sheet_actions::RowCount; ++row) {
        auto* label = new QLabel(QStringLiteral("题目"), this);
        label->setObjectName(NumberedName("Label", row));
        label->setGeometry(sheet_layout::ProblemLabelRect(row));
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setFont(WindowFont(sheet_layout::ProblemFontPixels));
        m_problemLabels[row - 1] = label;

        auto* box = new QLineEdit(this);
        box->setObjectName(NumberedName("Edit", row));
        box->setGeometry(sheet_layout::AnswerBoxRect(row));
        box->setFont(WindowFont(sheet_layout::AnswerFontPixels));
        SetUpBox(box, this);
        // The signal comes for typed and for programmatic changes alike, so a changed answer makes
        // the last grading void. The panels keep their colours until the next grading.
        connect(box, &QLineEdit::textChanged, this, [this] { m_grades.reset(); });
        m_answerBoxes[row - 1] = box;

        auto* panel = new IndicatorPanel(this);
        panel->setObjectName(NumberedName("Panel", row));
        panel->setGeometry(sheet_layout::PanelRect(row));
        m_panels[row - 1] = panel;
        // Comes last because it reads the label and writes to the box, both of which must already
        // be in the arrays.
        nameAnswerBox(row);
    }
}

// Builds the widgets from the OtherControls table, then picks out by object name the ones the code
// needs later.
void TForm1::createOtherControls()
{
    using sheet_layout::Kind;
    for (const sheet_layout::Control& control : sheet_layout::OtherControls) {
        const QString text = QString::fromUtf8(control.text);
        QWidget* widget = nullptr;
        switch (control.kind) {
        case Kind::Label:
        case Kind::RightAlignedLabel: {
            auto* label = new QLabel(text, this);
            label->setAlignment(
                (control.kind == Kind::Label ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop);
            widget = label;
            break;
        }
        case Kind::Box: {
            auto* box = new QLineEdit(text, this);
            SetUpBox(box, this);
            // The setting's enumerator value is the index, the same one settingBox() uses. A
            // setting without a box in the table would leave a null pointer there.
            if (control.setting)
                m_settingBoxes[static_cast<std::size_t>(*control.setting)] = box;
            widget = box;
            break;
        }
        case Kind::RadioButton:
            widget = new QRadioButton(text, this);
            break;
        case Kind::Button:
            widget = new QPushButton(text, this);
            break;
        }
        widget->setObjectName(QString::fromLatin1(control.name));
        if (control.accessibleName)
            widget->setAccessibleName(QString::fromUtf8(control.accessibleName));
        widget->setGeometry(control.rect);
    }

    // The three-line caption sizes itself to its text.
    findChild<QLabel*>(QStringLiteral("Label34"))->adjustSize();

    // The names must match those in the OtherControls table: findChild returns null for an unknown
    // name, and the pointers are used below without a test.
    m_button1 = findChild<QPushButton*>(QStringLiteral("Button1"));
    m_button2 = findChild<QPushButton*>(QStringLiteral("Button2"));
    m_button4 = findChild<QPushButton*>(QStringLiteral("Button4"));
    m_radioButton1 = findChild<QRadioButton*>(QStringLiteral("RadioButton1"));
    m_radioButton2 = findChild<QRadioButton*>(QStringLiteral("RadioButton2"));
    // The two buttons share a parent, so Qt makes them exclusive: checking one unchecks the other.
    m_radioButton1->setChecked(true);
    // Of the two mode buttons only the selected one is a tab stop; the other is still clickable.
    for (QRadioButton* radio : { m_radioButton1, m_radioButton2 }) {
        // StrongFocus takes the focus by Tab and by click, ClickFocus by click alone.
        const auto followSelection = [radio](bool checked) {
            radio->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
        };
        // Called once by hand, because the first button was checked before the signal was
        // connected.
        followSelection(radio->isChecked());
        connect(radio, &QRadioButton::toggled, radio, followSelection);
    }

    connect(m_button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(m_button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(m_button4, &QPushButton::clicked, this, &TForm1::Button4Click);
}

// Gives the box a spoken name made of the row number, from 1, and the problem's text. It must be
// called again whenever the label's text changes.
void TForm1::nameAnswerBox(int row)
{
    m_answerBoxes[row - 1]->setAccessibleName(
        QStringLiteral("第%1题的答案：%2").arg(row).arg(m_problemLabels[row - 1]->text()));
}

void TForm1::setTabOrder()
{
    // Tab goes through the two sheet buttons, the answer boxes row by row, the game button, the
    // settings and last the mode buttons.
    QList<QWidget*> order { m_button1, m_button2 };
    for (QLineEdit* box : m_answerBoxes)
        order.append(box);
    order.append(m_button4);
    for (numora::Setting setting : { numora::Setting::Speed, numora::Setting::Count,
             numora::Setting::Time, numora::Setting::Minimum, numora::Setting::Maximum })
        order.append(settingBox(setting));
    order.append(m_radioButton1);
    order.append(m_radioButton2);
    // Each call links one neighbouring pair, so the loop starts at 1 and the pairs must be linked
    // from front to back to form one chain.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    m_button1->setFocus();
}

void TForm1::FormCreate()
{
    // A first placement before the window is shown; showEvent corrects it once the frame's size
    // can be known.
    CentreOnPrimaryScreen(this);
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window can be shown more than once. Only the first showing recentres it, so a later one
    // leaves it where the user has moved it.
    if (m_centredByFrame)
        return;
    m_centredByFrame = true;
    RecentreWhenFrameKnown(this);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program, whatever other window is open, once no work
    // would be lost.
    if (m_mayClose && !m_mayClose()) {
        // Ignoring the event keeps the window open, and the return skips the quit below.
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

// Valid for settings that have a box in the table; the enumerator's value is the array index.
QLineEdit* TForm1::settingBox(numora::Setting setting) const
{
    return m_settingBoxes[static_cast<std::size_t>(setting)];
}

// Reads the box at each call and checks nothing, so the caller gets whatever text stands there,
// even an empty one.
std::string TForm1::text(numora::Setting setting) const
{
    return settingBox(setting)->text().toStdString();
}

bool TForm1::isSelected(numora::Mode mode) const
{
    // Any mode other than AddSubtract is answered by the second button.
    return (mode == numora::Mode::AddSubtract ? m_radioButton1 : m_radioButton2)->isChecked();
}

void TForm1::Button1Click()
{
    // The window passes itself as the settings view, so composing reads the boxes as they are now.
    RunGuarded(m_dialogs, [this] {
        // Compose the whole sheet first: a failure leaves every box and label as it was.
        const sheet_actions::Texts problems = numora::ComposeSheet(*this, m_random);
        for (int row = 0; row < sheet_actions::RowCount; ++row) {
            // Old answers go together with the old problems, so none is left beside a problem it
            // was not typed for.
            m_answerBoxes[row]->clear();
            m_problemLabels[row]->setText(QString::fromStdString(problems[row]));
            nameAnswerBox(row + 1);
        }
        // Needed although clearing a box also resets the grading: a box that was already empty
        // sends no change signal, so a sheet graded with all boxes blank would keep its old marks.
        m_grades.reset();
        // Taken only after composing has succeeded, so the range keeps belonging to the problems
        // on show.
        m_sheetRange = { text(numora::Setting::Minimum), text(numora::Setting::Maximum) };
    });
}

void TForm1::Button2Click()
{
    RunGuarded(m_dialogs, [this] {
        sheet_actions::Texts problems;
        sheet_actions::Texts answers;
        // The problems are read back from the labels, so what is graded is exactly what the user
        // sees.
        for (int row = 0; row < sheet_actions::RowCount; ++row) {
            answers[row] = m_answerBoxes[row]->text().toStdString();
            problems[row] = m_problemLabels[row]->text().toStdString();
        }
        const sheet_actions::Grades grades
            = sheet_actions::GradeSheet(problems, answers, m_decimalSeparator);
        for (int row = 0; row < sheet_actions::RowCount; ++row)
            m_panels[row]->showGrade(grades.right[row]);
        // Stored before the throw below, so the marks count even when a problem could not be
        // evaluated; such a row is simply wrong.
        m_grades = grades.right;
        // GradeSheet goes on past a failing row and keeps the first message. Throwing it here,
        // after the panels are painted, lets RunGuarded report it once.
        if (grades.failure)
            throw numora::Error(*grades.failure);
    });
}

void TForm1::Button4Click()
{
    RunGuarded(m_dialogs, [this] {
        if (m_startGame)
            m_startGame();
    });
}

// A refused character is replaced by the null character, and that is what the return value tests.
// For example '7' stays and gives true, 'a' becomes null and gives false.
bool TForm1::Edit1KeyPress(QChar& key)
{
    if (!sheet_actions::PassesKeyFilter(key.unicode()))
        key = QChar(u'\0');
    return !key.isNull();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // The window is installed as filter on its line edits; anything but a key press in one of them
    // gets the default treatment.
    if (event->type() != QEvent::KeyPress || !qobject_cast<QLineEdit*>(watched))
        return QWidget::eventFilter(watched, event);
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    // Only typed characters are filtered; moving keys and Delete work as usual.
    switch (keyEvent->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    // These keys can carry a control character as their text, which the filter would refuse, so
    // they are let through before the text is looked at.
    case Qt::Key_Delete:
        return false;
    default:
        break;
    }
    // Clipboard and editing shortcuts (Ctrl+V, Ctrl+X, Ctrl+A, ...) are dropped like the control
    // characters they type, also where a platform sends them without text.
    const bool letter = keyEvent->key() >= Qt::Key_A && keyEvent->key() <= Qt::Key_Z;
    // Windows reports AltGr as Ctrl+Alt. Such a key is no shortcut, so it goes on to the check of
    // the character it types.
    const bool alt = keyEvent->modifiers().testFlag(Qt::AltModifier);
    if (letter && !alt && keyEvent->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return true;
    // Arrow keys, Home, End and the like type no text and go on to the box.
    const QString text = keyEvent->text();
    if (text.isEmpty())
        return false;
    bool passes = true;
    // The loop variable is a copy, which Edit1KeyPress may overwrite without touching the event's
    // text.
    for (QChar typed : text) {
        if (!Edit1KeyPress(typed))
            passes = false;
    }
    // True swallows the key press. One refused character drops the whole text: "1a" enters
    // nothing, not even the 1.
    return !passes;
}

WorksheetPage TForm1::sheetAsItStands() const
{
    WorksheetPage page;
    page.title = WorksheetTitle();
    // The rows are filled before the sheet code is asked for, since the code is made from this
    // page. Without a grading the marks keep their default value.
    for (int row = 0; row < sheet_actions::RowCount; ++row) {
        page.problems[row] = m_problemLabels[row]->text();
        page.answers[row] = m_answerBoxes[row]->text();
        if (m_grades)
            page.marks[row]
                = (*m_grades)[row] ? WorksheetPage::Mark::Right : WorksheetPage::Mark::Wrong;
    }
    // A sheet printed to be done on paper carries the code that grading a photo of it needs.
    if (!m_grades)
        page.sheetCode = RowsSheetCode(page, 1);
    return page;
}

std::vector<std::string> TForm1::wrongProblems() const
{
    std::vector<std::string> wrong;
    // Empty both for an ungraded sheet and for one with all rows right; callers cannot tell the
    // two apart.
    if (!m_grades)
        return wrong;
    for (int row = 0; row < sheet_actions::RowCount; ++row) {
        if (!(*m_grades)[row])
            wrong.push_back(m_problemLabels[row]->text().toStdString());
    }
    return wrong;
}

PrintDialogs& TForm1::printDialogs()
{
    // The system's dialogs are created at first use, and not at all if others were set before. The
    // unique_ptr owns them, while m_printDialogs merely points, so dialogs set from outside stay
    // the caller's and must outlive their use.
    if (!m_printDialogs) {
        m_systemPrintDialogs = std::make_unique<SystemPrintDialogs>();
        m_printDialogs = m_systemPrintDialogs.get();
    }
    return *m_printDialogs;
}

bool TForm1::canOpenPrintDialog() const
{
    // One dialog at a time: never a print dialog over a message box or over another one.
    return !m_printDialogOpen && !m_dialogs.isBoxOpen();
}

void TForm1::printSheet()
{
    if (!canOpenPrintDialog())
        return;
    // Set while the dialog is up, since Ctrl+P or a right click could otherwise ask for a second
    // one. A failure that RunGuarded reports still reaches the line that clears the flag.
    m_printDialogOpen = true;
    RunGuarded(m_dialogs, [this] { printDialogs().print(this, { sheetAsItStands() }); });
    m_printDialogOpen = false;
}

void TForm1::exportSheetPdf()
{
    if (!canOpenPrintDialog())
        return;
    m_printDialogOpen = true;
    const QString path = printDialogs().choosePdfPath(this);
    // The flag covers the file dialog only; the export runs after it has been cleared.
    m_printDialogOpen = false;
    // An empty path means that no file was chosen, and nothing is written.
    if (!path.isEmpty())
        RunGuarded(m_dialogs, [this, &path] { ExportWorksheetPdf(path, { sheetAsItStands() }); });
}

bool TForm1::offersPrintMenuAt(const QPoint& position) const
{
    // Only the window's empty area offers the menu; the boxes keep their own.
    return rect().contains(position) && !childAt(position) && canOpenPrintDialog();
}

void TForm1::contextMenuEvent(QContextMenuEvent* event)
{
    if (!offersPrintMenuAt(event->pos())) {
        QWidget::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    const QAction* print = menu.addAction(QStringLiteral("打印…"));
    const QAction* exportPdf = menu.addAction(QStringLiteral("导出为 PDF…"));
    // These stay null when their entry is not offered. A menu closed without a choice also gives
    // null, so the comparisons below test chosen first; otherwise a dismissed menu would match a
    // missing entry and call an empty opener.
    const QAction* designer = nullptr;
    QAction* mistakes = nullptr;
    const QAction* marking = nullptr;
    if (m_openDesigner || m_openMistakes || m_openMarking)
        menu.addSeparator();
    if (m_openDesigner)
        designer = menu.addAction(QStringLiteral("练习卷…"));
    if (m_openMistakes) {
        mistakes = menu.addAction(QStringLiteral("错题重练…"));
        // The entry stays visible but greyed while there is no wrong row to practise, as on an
        // ungraded sheet.
        mistakes->setEnabled(!wrongProblems().empty());
    }
    if (m_openMarking)
        marking = menu.addAction(QStringLiteral("批改…"));
    // The chosen dialog opens once the menu has closed.
    const QAction* chosen = menu.exec(event->globalPos());
    if (chosen == print)
        printSheet();
    else if (chosen == exportPdf)
        exportSheetPdf();
    else if (chosen && chosen == designer)
        RunGuarded(m_dialogs, m_openDesigner);
    else if (chosen && chosen == mistakes)
        RunGuarded(m_dialogs, [this] { m_openMistakes(wrongProblems()); });
    else if (chosen && chosen == marking)
        RunGuarded(m_dialogs, [this] { m_openMarking({}); });
}

void TForm1::setMarkingOpener(std::function<void(QStringList)> openMarking)
{
    m_openMarking = std::move(openMarking);
    // Drops are accepted only while there is an opener to hand them to; setting an empty one turns
    // them off again.
    setAcceptDrops(m_openMarking != nullptr);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag that is not accepted here shows as refused and brings no drop. One picture among
    // other files is enough.
    if (m_openMarking && !DroppedPictures(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    // The list is built anew from the drop's own data, so files that are not pictures are left out
    // of a mixed drop.
    const QStringList pictures = DroppedPictures(event->mimeData());
    if (!m_openMarking || pictures.isEmpty())
        return;
    event->acceptProposedAction();
    RunGuarded(m_dialogs, [this, &pictures] { m_openMarking(pictures); });
}
