// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/worksheet_designer.h"

#include "app/dialogs.h"
#include "app/handler_guard.h"
#include "app/window_font.h"
#include "app/window_placement.h"
#include "core/error.h"
#include "core/worksheet_engine.h"
#include "core/worksheet_limits.h"
#include "core/worksheet_refusal.h"
#include "designer/design_file_dialogs.h"
#include "designer/design_preview.h"
#include "designer/refusal_text.h"
#include "designer/section_check.h"
#include "designer/section_editor.h"
#include "designer/typed_spin_box.h"
#include "designer/wheel_needs_focus.h"
#include "worksheet/design_command.h"
#include "worksheet/design_file.h"
#include "worksheet/design_pages.h"
#include "worksheet/header_fields.h"
#include "worksheet/paper_number.h"
#include "worksheet/print_dialogs.h"
#include "worksheet/worksheet_file.h"
#include "worksheet/worksheet_page.h"
#include "worksheet/worksheet_presets.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace {

// Changes that come quickly one after another are composed once: the preview follows within
// this time, and typing never waits for it.
constexpr int PreviewDelayMilliseconds = 120;
// createControls() must add this entry before the term lines and presets, since its index is
// compared and set directly.
constexpr int OwnDesign = 0; // the preset list's first entry: no preset
namespace limits = numora::worksheet::limits;
// 份数 takes more digits than it allows, so that a number past the limit is refused with a word
// rather than cut short as it is typed.
constexpr int SheetsTypable = 99999;
// The window's inside, and as much of it as the screen's free area leaves.
constexpr QSize DesignerSize { 1280, 680 };

QPushButton* Button(QWidget* parent, const QString& text, const char* objectName)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    // Enter in a box must never print or open anything by surprise.
    button->setAutoDefault(false);
    button->setDefault(false);
    // The ellipsis marks a button that opens a dialog and is not part of its name: 打印… is
    // announced as 打印.
    button->setAccessibleName(QString(text).remove(u'…'));
    return button;
}

// Returns the control with its own type, so that creating, naming and storing it fit in one
// expression.
template <typename Control>
Control* Named(Control* control, const char* objectName, const QString& accessibleName)
{
    control->setObjectName(QLatin1String(objectName));
    control->setAccessibleName(accessibleName);
    return control;
}

QLabel* Caption(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// A new batch's seed, in the range a 卷号 has, so that the number printed on its sheets can be
// typed back.
std::uint64_t DrawnSeed(const std::function<std::uint64_t()>& draw)
{
    // The remainder lies in 0 to LargestSeed, both included: a draw of LargestSeed + 1 gives 0.
    return draw() % (limits::LargestSeed + 1);
}

} // namespace

// The window has no parent widget, so its creator must delete it, and the dialog objects, held by
// reference, must outlive it. m_drawnSeed is drawn through m_drawSeed, so m_drawSeed has to be
// declared before it: members are initialized in the order of declaration.
WorksheetDesigner::WorksheetDesigner(QWidget* mainWindow, Dialogs& dialogs,
    PrintDialogs& printDialogs, DesignFileDialogs& fileDialogs,
    std::function<std::uint64_t()> drawSeed, std::string decimalSeparator)
    : QWidget(nullptr, Qt::Window)
    , m_mainWindow(mainWindow)
    , m_dialogs(dialogs)
    , m_printDialogs(printDialogs)
    , m_fileDialogs(fileDialogs)
    , m_drawSeed(std::move(drawSeed))
    , m_drawnSeed(DrawnSeed(m_drawSeed))
    , m_decimalSeparator(std::move(decimalSeparator))
{
    setObjectName(QStringLiteral("WorksheetDesigner"));
    // "*" after the title while the design has edits not saved.
    setWindowTitle(QStringLiteral("练习卷[*]"));
    // Its texts' characters are in the second carried font, registered with the first window
    // that needs it.
    setFont(WithCarriedFonts(font()));
    // Fires once for each start. settingsChanged() starts it when it is not running, so a preview
    // follows the first of a run of changes and does not wait for the last.
    m_previewTimer.setSingleShot(true);
    m_previewTimer.setInterval(PreviewDelayMilliseconds);
    connect(&m_previewTimer, &QTimer::timeout, this, &WorksheetDesigner::updatePreview);
    createControls();
    // The buttons' usual keys; Enter alone does none of these. Ctrl+E moves to the end of a box.
    const std::array<std::pair<QKeySequence, void (WorksheetDesigner::*)()>, 3> keys { {
        { QKeySequence::Print, &WorksheetDesigner::print },
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), &WorksheetDesigner::exportPdf },
        { QKeySequence::Open, &WorksheetDesigner::openDesignFile },
    } };
    // Each shortcut is a child of this window and goes with it.
    for (const auto& [sequence, action] : keys)
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, action);
    // Kept out of the table because saveDesignFile() returns a bool, which the table's member
    // pointers do not allow.
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this,
        [this] { saveDesignFile(); });
    // A design to start from: the first preset.
    choosePreset(numora::worksheet::Presets().front().name);
    // The size until open() first places the window, which may make it smaller to fit the screen.
    resize(DesignerSize);
}

WorksheetDesigner::~WorksheetDesigner() = default;

// Makes the controls, builds the left column and the preview, and connects the signals last, so
// that values set on the way, such as the ticked answer page, start neither a change mark nor a
// preview.
void WorksheetDesigner::createControls()
{
    m_presets = Named(new QComboBox(this), "presets", QStringLiteral("预设"));
    // Event filters run in the reverse order of installing. This window's filter, installed next,
    // sees the wheel first and lets it through when the list has no focus; this one then hands it
    // on to the form.
    WheelNeedsFocus::apply(m_presets);
    // Arrow keys and the wheel only browse the list; Enter or a click chooses.
    m_presets->installEventFilter(this);
    m_presets->addItem(QStringLiteral("（自己的设计）"));
    // The presets under their terms; a term's line can be neither chosen nor browsed to.
    auto* presetItems = qobject_cast<QStandardItemModel*>(m_presets->model());
    QString term;
    // A term's line is added whenever the term differs from the one before, so presets of one term
    // must stand together. Because of these lines a row's index is not the preset's number: rows
    // are looked up with findData().
    for (const auto& preset : numora::worksheet::Presets()) {
        if (preset.term != term) {
            term = preset.term;
            auto* line = new QStandardItem(QStringLiteral("—— %1 ——").arg(term));
            // Having no flags is how isTermLine() tells such a line from a preset.
            line->setFlags(Qt::NoItemFlags);
            QFont bold = line->font();
            bold.setBold(true);
            line->setFont(bold);
            presetItems->appendRow(line);
        }
        // The name is both the text shown and the data that choosePreset() finds the row by. Term
        // lines and the first entry carry no data.
        m_presets->addItem(preset.name, preset.name);
        m_presets->setItemData(m_presets->count() - 1, preset.description, Qt::ToolTipRole);
    }
    m_title = Named(new QLineEdit(this), "title", QStringLiteral("标题"));
    m_sheets = Named(new TypedSpinBox(this), "sheets", QStringLiteral("份数"));
    // The real limit, LargestSheets, is checked by updatePreview().
    m_sheets->setRange(1, SheetsTypable);
    m_sheets->setToolTip(QStringLiteral("1 到 %1").arg(limits::LargestSheets));
    WheelNeedsFocus::apply(m_sheets);
    m_columns = Named(new QComboBox(this), "columns", QStringLiteral("列数"));
    // The value 0 is stored in design.columns and means that the number is chosen automatically.
    m_columns->addItem(QStringLiteral("自动"), 0);
    for (int columns = 1; columns <= limits::LargestColumns; ++columns)
        m_columns->addItem(QString::number(columns), columns);
    WheelNeedsFocus::apply(m_columns);
    m_answers
        = Named(new QCheckBox(QStringLiteral("答案页"), this), "answers", QStringLiteral("答案页"));
    m_answers->setChecked(true);
    // The 卷号 printed on a sheet, such as 2024-3, typed back gives that sheet again.
    m_seed = Named(new QLineEdit(this), "seed", QStringLiteral("卷号"));
    m_seed->setPlaceholderText(QStringLiteral("空：每次新题"));
    m_seed->setToolTip(QStringLiteral("印在卷子下方的卷号，如 2024-3：填上它，再印出同样的卷子"));
    // Lets in digits, hyphens and spaces, half or full width, up to 20 characters. It does not
    // check their order: a text such as "--" passes here, and seed() decides whether it can be
    // read.
    m_seed->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9０-９\\-－ 　]{0,20}")), m_seed));
    m_drawAgain = Button(this, QStringLiteral("换一批"), "drawAgain");
    // The boxes are made in the order of AllHeaderFields; setDesign() and headerFields() use a
    // field's place there as the index into m_fields.
    for (const auto field : numora::worksheet::AllHeaderFields) {
        const QString caption = numora::worksheet::HeaderFieldCaption(field);
        m_fields.push_back(Named(new QCheckBox(caption, this),
            qPrintable(QStringLiteral("headerField%1").arg(m_fields.size())),
            QStringLiteral("表头：%1").arg(caption)));
    }

    auto* settings = new QGridLayout;
    settings->addWidget(Caption(this, QStringLiteral("预设"), m_presets), 0, 0);
    settings->addWidget(m_presets, 0, 1, 1, 3);
    settings->addWidget(Caption(this, QStringLiteral("标题"), m_title), 0, 4);
    settings->addWidget(m_title, 0, 5, 1, 3);
    settings->addWidget(Caption(this, QStringLiteral("份数"), m_sheets), 1, 0);
    settings->addWidget(m_sheets, 1, 1);
    settings->addWidget(Caption(this, QStringLiteral("列数"), m_columns), 1, 2);
    settings->addWidget(m_columns, 1, 3);
    settings->addWidget(m_answers, 1, 4);
    settings->addWidget(Caption(this, QStringLiteral("卷号"), m_seed), 1, 5);
    settings->addWidget(m_seed, 1, 6);
    settings->addWidget(m_drawAgain, 1, 7);
    auto* fields = new QHBoxLayout;
    for (QCheckBox* field : m_fields)
        fields->addWidget(field);
    fields->addStretch();
    settings->addWidget(new QLabel(QStringLiteral("表头"), this), 2, 0);
    settings->addLayout(fields, 2, 1, 1, 7);

    // Made without a parent: the scroll area takes ownership in setWidget().
    auto* sectionsHolder = new QWidget;
    m_sectionList = new QVBoxLayout(sectionsHolder);
    m_sectionList->setContentsMargins(0, 0, 0, 0);
    m_sectionList->setSpacing(4);
    // The stretch stays last and keeps the sections at the top; addSection() inserts at the number
    // of sections, which is just before it.
    m_sectionList->addStretch();
    auto* scroll = m_sectionScroll = new QScrollArea(this);
    scroll->setWidget(sectionsHolder);
    scroll->setWidgetResizable(true);
    // A section wider than the column could not be scrolled to its right edge, which is why
    // SectionEditor keeps its rows narrow.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Otherwise Tab would stop at the scroll area itself on its way to the sections.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setAccessibleName(QStringLiteral("各节"));

    m_addSection = Button(this, QStringLiteral("添加一节"), "addSection");
    m_problem = Named(new QLabel(this), "problem", QStringLiteral("设计的问题"));
    m_problem->setWordWrap(true);
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette warning = m_problem->palette();
    warning.setColor(QPalette::WindowText, QColor(0xb0, 0, 0));
    m_problem->setPalette(warning);
    m_open = Button(this, QStringLiteral("打开设计…"), "openDesign");
    m_save = Button(this, QStringLiteral("保存设计…"), "saveDesign");
    m_print = Button(this, QStringLiteral("打印…"), "print");
    m_export = Button(this, QStringLiteral("导出为 PDF…"), "exportPdf");
    m_open->setToolTip(QStringLiteral("Ctrl+O"));
    m_save->setToolTip(QStringLiteral("Ctrl+S"));
    m_print->setToolTip(QStringLiteral("Ctrl+P"));
    m_export->setToolTip(QStringLiteral("Ctrl+Shift+E"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : { m_open, m_save, m_print, m_export })
        buttons->addWidget(button);

    auto* left = new QVBoxLayout;
    left->addLayout(settings);
    left->addWidget(scroll, 1);
    left->addWidget(m_addSection, 0, Qt::AlignLeft);
    left->addWidget(m_problem);
    left->addLayout(buttons);

    m_preview = new DesignPreview(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    auto* layout = new QHBoxLayout(this);
    auto* leftHolder = new QWidget(this);
    leftHolder->setLayout(left);
    // The left column keeps its width, so the preview gains or loses whatever the window does.
    leftHolder->setFixedWidth(560);
    left->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(leftHolder);
    layout->addWidget(m_preview, 1);

    // activated comes from the teacher's choice and not from setCurrentIndex(), so code can reset
    // the list without applying a preset.
    connect(m_presets, &QComboBox::activated, this, &WorksheetDesigner::applyPreset);
    connect(m_title, &QLineEdit::textEdited, this, &WorksheetDesigner::designChanged);
    connect(m_columns, &QComboBox::currentIndexChanged, this, &WorksheetDesigner::designChanged);
    // The sheets, the answer page and the 卷号 are not part of a Design: changing them renews the
    // preview but does not mark the design as edited or detach it from its preset.
    connect(m_sheets, &QSpinBox::valueChanged, this, &WorksheetDesigner::settingsChanged);
    connect(m_answers, &QCheckBox::toggled, this, &WorksheetDesigner::settingsChanged);
    connect(m_seed, &QLineEdit::textEdited, this, &WorksheetDesigner::settingsChanged);
    connect(m_drawAgain, &QPushButton::clicked, this, &WorksheetDesigner::drawAgain);
    for (QCheckBox* field : m_fields)
        connect(field, &QCheckBox::toggled, this, &WorksheetDesigner::designChanged);
    // addSection() leaves the change mark to its caller, because setDesign() uses it too, for a
    // design that has not been edited.
    connect(m_addSection, &QPushButton::clicked, this, [this] {
        addSection({});
        designChanged();
    });
    connect(m_open, &QPushButton::clicked, this, &WorksheetDesigner::openDesignFile);
    connect(m_save, &QPushButton::clicked, this, [this] { saveDesignFile(); });
    connect(m_print, &QPushButton::clicked, this, &WorksheetDesigner::print);
    connect(m_export, &QPushButton::clicked, this, &WorksheetDesigner::exportPdf);
}

void WorksheetDesigner::open()
{
    // Clears the minimized state alone, so a maximized window comes back maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    // Placed on the first opening only; later the window stays where the teacher has put it.
    if (!m_placed) {
        m_placed = true;
        placeBesideMainWindow();
    }
    // The first time, the keyboard starts where reading does.
    if (!focusWidget())
        m_presets->setFocus();
    show();
    raise();
    activateWindow();
}

// Sets this window's size and position so that it fits, frame included, in the free area of the
// main window's screen.
void WorksheetDesigner::placeBesideMainWindow()
{
    // Without a main window or a screen, the size from the constructor stays and the window system
    // chooses the place.
    if (m_mainWindow == nullptr || m_mainWindow->screen() == nullptr)
        return;
    // Before this window is first shown its frame is not known; the main window's, drawn by the
    // same window manager, stands in for it.
    const QRect mainFrame = m_mainWindow->frameGeometry();
    const QRect mainInside = m_mainWindow->geometry();
    // The frame's thickness on each side. A main frame starting at (100, 100) around an inside
    // starting at (101, 131) gives 1 on the left and 31 at the top.
    const QMargins frame(mainInside.left() - mainFrame.left(), mainInside.top() - mainFrame.top(),
        mainFrame.right() - mainInside.right(), mainFrame.bottom() - mainInside.bottom());
    const QRect free = m_mainWindow->screen()->availableGeometry();
    // The limit applies to the size with the frame: margins of 1, 31, 1 and 1 make 1280 × 680 into
    // 1282 × 712, which is then cut to the free area if that is smaller.
    const QSize outer = (DesignerSize.grownBy(frame)).boundedTo(free.size());
    // resize() takes the inside size, so the margins come off again, while move() below places the
    // frame's corner.
    resize(outer.shrunkBy(frame));
    move(TopLeftBeside(free, mainFrame, outer));
}

void WorksheetDesigner::choosePreset(const QString& name)
{
    // The preset is fetched before setDesign() starts, so a failure to fetch it leaves the present
    // design and m_appliedPreset as they were.
    RunGuarded(m_dialogs, [this, &name] {
        setDesign(PresetDesign(name));
        // Set after setDesign(), which resets both the list and m_appliedPreset to the teacher's
        // own design.
        m_appliedPreset = m_presets->findData(name);
        m_presets->setCurrentIndex(m_appliedPreset);
    });
}

// Acts on a row the teacher has chosen. Whenever it applies nothing, it puts the list back on
// m_appliedPreset, so that the list does not name a preset the window does not hold.
void WorksheetDesigner::applyPreset(int index)
{
    // Nothing to apply: the first entry and the term lines hold no preset, and applying the
    // present preset again without edits would change nothing.
    if (index == OwnDesign || isTermLine(index)
        || (index == m_appliedPreset && !isWindowModified())) {
        m_presets->setCurrentIndex(m_appliedPreset);
        return;
    }
    // A cancelled question or a failed save keeps the edited design.
    if (!maybeSave()) {
        m_presets->setCurrentIndex(m_appliedPreset);
        return;
    }
    choosePreset(m_presets->itemData(index).toString());
}

bool WorksheetDesigner::isTermLine(int index) const
{
    return !(m_presets->model()->flags(m_presets->model()->index(index, 0)) & Qt::ItemIsEnabled);
}

// Moves what the closed list shows and nothing else; m_appliedPreset still names the design in use
// until Enter applies the row shown.
void WorksheetDesigner::browsePresets(int by)
{
    // `by` entries up or down, passing over the terms' lines, and stopping at either end.
    const int direction = by < 0 ? -1 : 1;
    int index = m_presets->currentIndex();
    // Take rows 0 own design, 1 term, 2 and 3 presets, 4 term, 5 preset. One step down from 3
    // skips 4 and lands on 5; one step up from 2 skips 1 and lands on 0.
    for (int step = 0; step < std::abs(by); ++step) {
        int next = index + direction;
        while (next >= 0 && next < m_presets->count() && isTermLine(next))
            next += direction;
        // Past either end the last row reached is kept, so a step count larger than the list
        // simply goes to its end.
        if (next < 0 || next >= m_presets->count())
            break;
        index = next;
    }
    m_presets->setCurrentIndex(index);
}

std::vector<numora::worksheet::HeaderField> WorksheetDesigner::headerFields() const
{
    // The field must be one of AllHeaderFields, as its place there is the index of its box.
    const auto checked = [this](numora::worksheet::HeaderField field) {
        const auto place = std::ranges::find(numora::worksheet::AllHeaderFields, field);
        return m_fields[static_cast<std::size_t>(
                            place - numora::worksheet::AllHeaderFields.begin())]
            ->isChecked();
    };
    // The design's own order for the fields it had, then the ones ticked since in the boxes'.
    std::vector<numora::worksheet::HeaderField> fields;
    // If the boxes stand as a, b, c and the design had b, a, then ticking c gives b, a, c.
    // Unticking b leaves a, c; ticking it again puts b back in front, since m_fieldOrder is
    // unchanged.
    for (const auto field : m_fieldOrder)
        if (checked(field))
            fields.push_back(field);
    // The search in the fields already taken keeps one from appearing twice.
    for (const auto field : numora::worksheet::AllHeaderFields)
        if (checked(field) && std::ranges::find(fields, field) == fields.end())
            fields.push_back(field);
    return fields;
}

// Makes the closed preset list browse first and apply on Enter. While its popup is open, the popup
// handles keys and wheel by itself and everything is passed on.
bool WorksheetDesigner::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (watched != m_presets
        || (type != QEvent::KeyPress && type != QEvent::Wheel && type != QEvent::FocusOut)
        || m_presets->view()->isVisible())
        return QWidget::eventFilter(watched, event);
    // The closed list would choose the next preset at once on an arrow key or the wheel, and the
    // design would be replaced by merely passing over the presets.
    switch (type) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys with Ctrl, Alt or Shift are left to the combo box and the shortcuts. The keypad
        // flag is allowed, as it merely tells where the key sits.
        if (key->modifiers() & ~Qt::KeypadModifier)
            break;
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            browsePresets(-1);
            return true;
        case Qt::Key_Down:
        case Qt::Key_Right:
            browsePresets(1);
            return true;
        case Qt::Key_PageUp:
        case Qt::Key_Home:
            // As many steps as there are rows are enough to reach the end from anywhere, so Page
            // Up acts like Home, and Page Down like End.
            browsePresets(-m_presets->count());
            return true;
        case Qt::Key_PageDown:
        case Qt::Key_End:
            browsePresets(m_presets->count());
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The row shown, browsed to or not, is applied as if it had been clicked in the open
            // list.
            applyPreset(m_presets->currentIndex());
            return true;
        default:
            break;
        }
        break;
    }
    case QEvent::Wheel:
        // Without the focus the event goes on to the filter that WheelNeedsFocus installed.
        if (m_presets->hasFocus()) {
            // A positive delta is the wheel turned away from the user and moves up the list. One
            // event moves one row, however large its delta; a purely sideways one moves none but
            // is still taken.
            const int steps = static_cast<QWheelEvent*>(event)->angleDelta().y();
            if (steps != 0)
                browsePresets(steps > 0 ? -1 : 1);
            return true;
        }
        break;
    // Opening the list takes the focus away as well, with PopupFocusReason; resetting then would
    // move the open list off the row browsed to. The event is passed on in either case.
    case QEvent::FocusOut:
        // A preset browsed to and left without choosing it: the list shows the design again.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            m_presets->setCurrentIndex(m_appliedPreset);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void WorksheetDesigner::keyPressEvent(QKeyEvent* event)
{
    // Esc that no control took (an open list closes itself and takes it) closes the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Takes a design from outside the window, after asking about unsaved edits. The window opens
// whether or not the design was taken, and the result tells which.
bool WorksheetDesigner::openNewDesign(const numora::worksheet::Design& design)
{
    const bool replace = maybeSave();
    if (replace) {
        setDesign(design);
        // Comes after setDesign(), which clears the mark: this design has not been saved from
        // here, so closing or replacing it should ask.
        setWindowModified(true);
    }
    open();
    return replace;
}

// True means that the present design may be replaced: it had no edits, they were saved, or the
// teacher gave them up. False covers Cancel, a save that was cancelled or failed, and another
// dialog being open.
bool WorksheetDesigner::maybeSave()
{
    if (!isWindowModified())
        return true;
    // Never a second dialog over the first.
    if (!canOpenDialog())
        return false;
    // The question is about what the window shows.
    if (!isVisible() || isMinimized())
        open();
    m_dialogOpen = true;
    const DesignFileDialogs::UnsavedAnswer answer = m_fileDialogs.askToSaveEdits(this);
    // Cleared before the answer is acted on, because saveDesignFile() begins with canOpenDialog()
    // and would refuse while this is set.
    m_dialogOpen = false;
    switch (answer) {
    case DesignFileDialogs::UnsavedAnswer::Save:
        return saveDesignFile();
    case DesignFileDialogs::UnsavedAnswer::Discard:
        return true;
    case DesignFileDialogs::UnsavedAnswer::Cancel:
        break;
    }
    return false;
}

// Replaces everything that belongs to the design and leaves the sheets, the answer page and the 卷号
// alone. m_filling keeps the controls' signals from counting as edits meanwhile.
void WorksheetDesigner::setDesign(const numora::worksheet::Design& design)
{
    m_filling = true;
    m_title->setText(QString::fromStdString(design.title));
    // The column number is brought into the range that the list offers, so that findData() finds a
    // row.
    m_columns->setCurrentIndex(
        m_columns->findData(std::clamp(design.columns, 0, limits::LargestColumns)));
    // The boxes have a fixed order, so the design's own is remembered here for headerFields().
    m_fieldOrder = design.fields;
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setChecked(
            std::ranges::find(design.fields, numora::worksheet::AllHeaderFields[i])
            != design.fields.end());
    // Deleted at once, unlike in removeSection(), so this must not be called from a signal of one
    // of these editors.
    for (SectionEditor* editor : m_sections)
        delete editor;
    m_sections.clear();
    for (const auto& section : design.sections)
        addSection(section);
    // choosePreset() overwrites this afterwards; for a file or a new design it stays.
    m_appliedPreset = OwnDesign;
    m_presets->setCurrentIndex(OwnDesign);
    m_filling = false;
    setWindowModified(false);
    // Called directly and not through the timer, so that canPrint() and problemText() fit the new
    // design as soon as this returns.
    updatePreview();
}

// Reads the whole design from the controls, or throws numora::Error with a text for the teacher.
// The first section at fault ends the reading.
numora::worksheet::Design WorksheetDesigner::design() const
{
    numora::worksheet::Design design;
    design.title = m_title->text().toStdString();
    design.columns = m_columns->currentData().toInt();
    design.fields = headerFields();
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        try {
            design.sections.push_back(CheckedSection(m_sections[i]->section()));
        } catch (const numora::Error& mistake) {
            // Sections are counted from 1, as in their titles: the one at index 1 is reported as 第
            // 2 节：… with the box's name and its mistake after it.
            throw numora::Error(QStringLiteral("第 %1 节：%2")
                                    .arg(i + 1)
                                    .arg(QString::fromUtf8(mistake.what()))
                                    .toStdString());
        }
    }
    if (design.sections.empty())
        throw numora::Error("练习卷至少要有一节");
    return design;
}

void WorksheetDesigner::addSection(const numora::worksheet::Section& section)
{
    // Made without a parent; inserting it into the list's layout gives it one.
    auto* editor = new SectionEditor;
    editor->setSection(section);
    // The index is taken before the editor joins m_sections, so it equals the number of editors
    // already there and puts the new one below them.
    m_sectionList->insertWidget(static_cast<int>(m_sections.size()), editor);
    m_sections.push_back(editor);
    connect(editor, &SectionEditor::changed, this, &WorksheetDesigner::designChanged);
    connect(
        editor, &SectionEditor::removeRequested, this, [this, editor] { removeSection(editor); });
    connect(
        editor, &SectionEditor::moveUpRequested, this, [this, editor] { moveSection(editor, -1); });
    connect(editor, &SectionEditor::moveDownRequested, this,
        [this, editor] { moveSection(editor, 1); });
    // Also renews the Tab order, which QWidget allows only between widgets of one window, so the
    // editor must be in the layout by now.
    renumberSections();
}

void WorksheetDesigner::removeSection(SectionEditor* editor)
{
    const auto found = std::ranges::find(m_sections, editor);
    if (found == m_sections.end())
        return;
    const auto index = found - m_sections.begin();
    // Out of the vector first, so that numbering, Tab order and preview no longer count it while
    // it waits to be deleted.
    m_sections.erase(found);
    // The button that asked is the editor's own: it goes once the click has been handled.
    editor->hide();
    editor->deleteLater();
    renumberSections();
    // The focus goes to the section that moved into the gap, or to the new last one: removing
    // index 2 of three focuses index 1. Without any section left it goes to the button that adds
    // one.
    if (!m_sections.empty())
        m_sections[std::min<std::size_t>(index, m_sections.size() - 1)]
            ->focusOrder()
            .front()
            ->setFocus();
    else
        m_addSection->setFocus();
    designChanged();
}

void WorksheetDesigner::moveSection(SectionEditor* editor, int by)
{
    const auto found = std::ranges::find(m_sections, editor);
    if (found == m_sections.end())
        return;
    const auto from = found - m_sections.begin();
    const auto to = from + by;
    // Moving the first section up or the last one down does nothing and does not mark the design
    // as changed.
    if (to < 0 || to >= static_cast<std::ptrdiff_t>(m_sections.size()))
        return;
    std::swap(m_sections[from], m_sections[to]);
    // Taken out and put back at its new index: moving A in A, B, C by 1 leaves B, C and then gives
    // B, A, C. The layout thus keeps the order of m_sections.
    m_sectionList->removeWidget(editor);
    m_sectionList->insertWidget(static_cast<int>(to), editor);
    renumberSections();
    designChanged();
}

void WorksheetDesigner::renumberSections()
{
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        m_sections[i]->setNumber(static_cast<int>(i + 1));
    // The Tab order runs through the sections in their new order, so it is rebuilt with every
    // renumbering.
    setTabOrder();
}

void WorksheetDesigner::setTabOrder()
{
    // Reading order: the settings, then the sections from the top, then what is below them.
    QList<QWidget*> order { m_presets, m_title, m_sheets, m_columns, m_answers, m_seed,
        m_drawAgain };
    for (QCheckBox* field : m_fields)
        order.append(field);
    for (SectionEditor* editor : m_sections)
        order.append(editor->focusOrder());
    order << m_addSection << m_open << m_save << m_print << m_export;
    // Links each control to the one before it. The class name is needed because this member
    // function hides QWidget's.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void WorksheetDesigner::designChanged()
{
    if (m_filling)
        return;
    // Any change makes the design the teacher's own rather than the preset's.
    m_appliedPreset = OwnDesign;
    m_presets->setCurrentIndex(OwnDesign);
    // Shows the "*" in the title and makes maybeSave() ask before the design is replaced.
    setWindowModified(true);
    settingsChanged();
}

void WorksheetDesigner::settingsChanged()
{
    if (m_filling)
        return;
    // A typed 卷号 fixes the problems, so drawing another batch has no effect while the box holds
    // text.
    m_drawAgain->setEnabled(m_seed->text().isEmpty());
    // A running timer is left alone: restarting it at every key would hold the preview back until
    // the typing paused.
    if (!m_previewTimer.isActive())
        m_previewTimer.start();
}

// The number that the first sheet gets, from which the problems are composed. An empty box gives
// the drawn seed and sheet 1; otherwise the typed text is read, and numora::Error is thrown if it
// cannot be.
PaperNumber WorksheetDesigner::seed() const
{
    if (m_seed->text().trimmed().isEmpty())
        return { m_drawnSeed, 1 };
    if (const std::optional<PaperNumber> typed = PaperNumber::read(m_seed->text()))
        return *typed;
    throw numora::Error(
        PaperNumber::mistake(m_seed->text().trimmed(), MessageLanguage::Chinese).toStdString());
}

// Composes the given number of sheets from the controls as they are now. The preview, print() and
// exportPdf() all come through here with the same seed(), so the sheet previewed is the first one
// printed.
std::vector<WorksheetPage> WorksheetDesigner::pages(int sheets) const
{
    const numora::worksheet::Design design = this->design();
    const PaperNumber first = seed();
    auto pages = DesignWorksheetPages(design, ComposeFromPaperNumber(design, sheets, first));
    // The answer pages follow all the sheets.
    if (!m_answers->isChecked())
        pages.resize(static_cast<std::size_t>(sheets));
    // Numbered from the same first number that the problems were composed with, so that a printed
    // 卷号, typed back, leads to its sheet.
    NumberPapers(pages, sheets, first);
    // Changes the written answers alone: with "," as the separator, 3.5 becomes 3,5. The first
    // point in an answer is replaced, and an answer without one stays as it is.
    if (m_decimalSeparator != ".") {
        for (WorksheetPage& page : pages) {
            for (PageSection& section : page.sections) {
                for (auto& problem : section.problems) {
                    const auto point = problem.writtenAnswer.find('.');
                    if (point != std::string::npos)
                        problem.writtenAnswer.replace(point, 1, m_decimalSeparator);
                }
            }
        }
    }
    return pages;
}

// Composes the first sheet, then sets the message, the marked section and the two output buttons
// from the outcome. Mistakes end here as text in the window, not as a dialog, since this runs
// while the teacher is typing.
void WorksheetDesigner::updatePreview()
{
    // When print(), exportPdf() or setDesign() call this directly, a preview still waiting would
    // only compose the same again.
    m_previewTimer.stop();
    // Stays empty when all goes well; that is what m_canPrint is derived from below.
    QString problem;
    std::optional<std::size_t> refused;
    try {
        if (m_sheets->value() > limits::LargestSheets)
            throw numora::Error(QStringLiteral("份数最多 %1 份，%2 份太多了")
                                    .arg(limits::LargestSheets)
                                    .arg(m_sheets->value())
                                    .toStdString());
        // Only the first sheet: however many are set, the preview costs the same.
        std::vector<WorksheetPage> shown = pages(1);
        // Reached once the pages are complete, so a failure in composing them does not touch the
        // preview.
        m_preview->setPages(std::move(shown));
    } catch (const numora::worksheet::SectionRefusal& refusal) {
        // The last preview that could be drawn stays; nothing typed is touched.
        problem = RefusalText(refusal);
        refused = refusal.facts().section;
    } catch (const std::exception& failure) {
        problem = QString::fromUtf8(failure.what());
        // Such a failure does not say which section it came from, so the sections are read once
        // more to find it.
        refused = unreadableSection();
    }
    showRefusedSection(refused);
    m_canPrint = problem.isEmpty();
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
    m_print->setEnabled(m_canPrint);
    m_export->setEnabled(m_canPrint);
    emit previewUpdated();
}

// The index, from 0, of the first section whose controls cannot be read, or nothing if they all
// can, as when the 卷号 alone is wrong.
std::optional<std::size_t> WorksheetDesigner::unreadableSection() const
{
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        try {
            m_sections[i]->section();
        } catch (const numora::Error&) {
            return i;
        }
    }
    return std::nullopt;
}

void WorksheetDesigner::showRefusedSection(std::optional<std::size_t> section)
{
    // The index is used on m_sections below, so one beyond the end is dropped.
    if (section && *section >= m_sections.size())
        section.reset();
    // An empty optional equals no index, so without a refused section every mark is taken off.
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        m_sections[i]->setRefused(section == i);
    // Shown once each time another section is refused, not again at every key typed; once the
    // sections are laid out, as they are not yet when a design has just been filled in.
    if (section && section != m_refusedSection) {
        // Run from the event loop, by which time the section may have been removed; the QPointer
        // is then null.
        QTimer::singleShot(0, this, [this, editor = QPointer<SectionEditor>(m_sections[*section])] {
            if (!editor)
                return;
            // The scroll range follows the sections' layout, which waits among the posted events.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            m_sectionScroll->ensureWidgetVisible(editor, 0, 0);
        });
    }
    // Stored when it is empty too, so that a section put right and then refused again is scrolled
    // to again.
    m_refusedSection = section;
}

bool WorksheetDesigner::canPrint() const
{
    return m_canPrint;
}

QString WorksheetDesigner::problemText() const
{
    return m_problem->text();
}

// One dialog at a time, whether opened here or a message box of m_dialogs. Shortcuts such as
// Ctrl+S can arrive without a button being clicked, so the actions ask this themselves.
bool WorksheetDesigner::canOpenDialog() const
{
    return !m_dialogOpen && !m_dialogs.isBoxOpen();
}

void WorksheetDesigner::print()
{
    // The preview may lag behind the last change, so it is brought up to date first and m_canPrint
    // speaks for what the controls hold now.
    updatePreview();
    if (!m_canPrint || !canOpenDialog())
        return;
    m_dialogOpen = true;
    // All the sheets are composed here, inside the guard, as the preview has composed only one.
    RunGuarded(m_dialogs, [this] { m_printDialogs.print(this, pages(m_sheets->value())); });
    m_dialogOpen = false;
}

void WorksheetDesigner::exportPdf()
{
    updatePreview();
    if (!m_canPrint || !canOpenDialog())
        return;
    m_dialogOpen = true;
    // The path is asked for first, so a cancelled dialog costs no composing of the sheets; an
    // empty path means cancelled.
    const QString path = m_printDialogs.choosePdfPath(this);
    m_dialogOpen = false;
    if (!path.isEmpty())
        RunGuarded(
            m_dialogs, [this, &path] { ExportWorksheetPdf(path, pages(m_sheets->value())); });
}

void WorksheetDesigner::openDesignFile()
{
    // Unsaved edits are settled before a file is chosen. canOpenDialog() is asked first because
    // maybeSave() does not ask it when there are no edits.
    if (!canOpenDialog() || !maybeSave())
        return;
    m_dialogOpen = true;
    const QString path = m_fileDialogs.chooseDesignToOpen(this);
    m_dialogOpen = false;
    if (!path.isEmpty())
        RunGuarded(m_dialogs, [this, &path] {
            // Read completely before any control is touched, so a file that cannot be read leaves
            // the present design in place.
            const auto file = DesignFileAt(path, MessageLanguage::Chinese);
            // A 卷号 kept with the design gives its sheets again; without one, new problems.
            m_seed->setText(file.paperNumber ? file.paperNumber->text() : QString());
            // setText() does not send textEdited, so settingsChanged() does not run and the button
            // is set here.
            m_drawAgain->setEnabled(m_seed->text().isEmpty());
            // Comes last because it updates the preview, which already needs the file's 卷号 in the
            // box.
            setDesign(file.design);
        });
}

// True only once the file has been written. A dialog already open, a cancelled one or a failure
// gives false, which makes maybeSave() keep the design.
bool WorksheetDesigner::saveDesignFile()
{
    if (!canOpenDialog())
        return false;
    bool saved = false;
    RunGuarded(m_dialogs, [this, &saved] {
        // A 卷号 that is set is kept with the design, so that its sheets can be printed again.
        const std::optional<PaperNumber> paperNumber
            = m_seed->text().trimmed().isEmpty() ? std::nullopt : std::optional(seed());
        // The text is made before a path is asked for, so a design that cannot be read is refused
        // without first sending the teacher through the file dialog.
        const QByteArray text = numora::worksheet::WriteDesign(design(), paperNumber);
        m_dialogOpen = true;
        const QString path = m_fileDialogs.chooseDesignSavePath(this);
        m_dialogOpen = false;
        if (path.isEmpty())
            return;
        // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed save
        // leaves an existing file as it was.
        QSaveFile file(path);
        // Tested from left to right: opening, writing every byte, then committing. The first step
        // that fails skips the rest and leads to the message.
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
            throw numora::Error(QStringLiteral("无法保存“%1”：%2")
                                    .arg(QDir::toNativeSeparators(path), file.errorString())
                                    .toStdString());
        saved = true;
        // The sole change to the window: the name of the file is not kept, so the next save asks
        // for a path again.
        setWindowModified(false);
    });
    return saved;
}

void WorksheetDesigner::drawAgain()
{
    // Kept until the next draw, so that later previews, the print and the PDF show the same batch.
    m_drawnSeed = DrawnSeed(m_drawSeed);
    updatePreview();
}
