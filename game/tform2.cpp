// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/tform2.h"

#include "app/dialogs.h"
#include "app/handler_guard.h"
#include "app/key_codes.h"
#include "app/owned_window.h"
#include "app/timer.h"
#include "app/window_font.h"
#include "app/window_placement.h"
#include "core/core.h"
#include "game/celebration_animation.h"
#include "game/falling_problem_label.h"
#include "game/game_layout.h"
#include "game/keyboard_hook.h"

#include <QFont>
#include <QLabel>
#include <QShowEvent>

#include <string_view>

namespace {

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TForm2::TForm2(QWidget* owner, const numora::SettingsView& settings, numora::RandomSource& random,
    Dialogs& dialogs, std::string decimalSeparator)
    : QWidget(owner, OwnedWindowFlags())
    , m_settings(settings)
    , m_random(random)
    , m_dialogs(dialogs)
    , m_game(std::move(decimalSeparator))
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    setFont(WindowFont(11));
    resize(layout::ClientWidth, layout::ClientHeight);
    createLabels();

    m_hook = new KeyboardHook(
        [this](int virtualKey) {
            bool handled = false;
            HandleAppMessage(virtualKey, handled);
            return handled;
        },
        this);
}

TForm2::~TForm2() = default;

// Children are stacked in the order they are made, the first at the bottom: the falling labels,
// then the picture over them, then the four fixed labels over both.
void TForm2::createLabels()
{
    const QFont fallingFont = WindowFont(layout::FallingFontPixels);
    for (int i = 1; i <= GameModel::LabelCount; ++i) {
        const layout::Place place = layout::FallingLabels.at(static_cast<std::size_t>(i - 1));
        auto* label = new FallingProblemLabel(QStringLiteral("Label1"), this);
        label->setObjectName(QStringLiteral("Label%1").arg(i));
        label->setFont(fallingFont);
        // A problem too wide for the label loses its beginning, not its end.
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setGeometry(place.left, place.top, layout::FallingWidth, layout::FallingHeight);
        m_labels.at(static_cast<std::size_t>(i - 1)) = label;
        m_game.placeLabel(i, place.left, place.top);
    }

    m_timer1 = new Timer(this, FallInterval, false);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    connect(m_timer1, &Timer::tick, this, [this] { runGuarded(&TForm2::Timer1Timer); });

    m_image2 = new QLabel(this);
    m_image2->setObjectName(QStringLiteral("Image2"));
    m_image2->setGeometry(
        layout::PictureLeft, layout::PictureTop, layout::PictureWidth, layout::PictureHeight);
    m_image2->hide();
    m_celebration = new CelebrationAnimation(m_image2, QStringLiteral(":/celebration.gif"), this);

    m_timer2 = new Timer(this, CelebrationInterval, true);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    // Its ticks only hide the picture: while none is shown, they need not wake the program.
    m_timer2->setIdle(true);
    connect(m_timer2, &Timer::tick, this, [this] { runGuarded(&TForm2::Timer2Timer); });

    for (const layout::FixedLabel& fixed : layout::FixedLabels) {
        auto* label = new QLabel(QString::fromUtf8(fixed.text), this);
        label->setObjectName(QString::fromLatin1(fixed.name));
        label->setFont(WindowFont(fixed.fontPixels));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->move(fixed.left, fixed.top);
        if (fixed.width > 0)
            label->resize(fixed.width, fixed.height);
        else
            label->adjustSize();
        if (std::string_view(fixed.name) == layout::TypedAnswerLabel)
            m_label12 = label;
        if (std::string_view(fixed.name) == layout::RemainingTimeLabel)
            m_label14 = label;
    }

    m_timer3 = new Timer(this, CountdownInterval, false);
    m_timer3->setObjectName(QStringLiteral("Timer3"));
    connect(m_timer3, &Timer::tick, this, [this] { runGuarded(&TForm2::Timer3Timer); });
}

void TForm2::runGuarded(void (TForm2::*handler)())
{
    RunGuarded(m_dialogs, [this, handler] { (this->*handler)(); });
}

int TForm2::outerHeight() const
{
    return frameGeometry().height();
}

void TForm2::startGame()
{
    // Everything that can fail comes first, so that a refused start leaves the game as it was.
    const GameModel::StartPlan plan = m_game.prepareStart(m_settings, m_random);

    CentreOnPrimaryScreen(this);
    m_game.start(plan);
    showFallingLabels();
    showTexts();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    KeepOffTaskBar(this);
    show();
    if (!m_shownOnce) {
        m_shownOnce = true;
        RecentreWhenFrameKnown(this);
    }
    raise();
    activateWindow();
    m_timer3->setEnabled(true);
    m_timer1->setInterval(plan.speed);
    m_timer1->setEnabled(true);
}

void TForm2::Timer1Timer()
{
    // While a box is open the ticks go on, but no further box opens.
    const std::optional<std::string> report
        = m_game.fallTick(m_settings, m_random, outerHeight(), !m_dialogs.isBoxOpen());
    showFallingLabels();
    if (report)
        m_dialogs.showError(FromUtf8(*report));
}

void TForm2::Timer2Timer()
{
    // Nothing is left to hide until a right answer shows the picture again.
    m_timer2->setIdle(true);
    // Asks for the picture's own state: the window may be hidden.
    if (!m_image2->isVisibleTo(this))
        return;
    m_image2->hide();
    m_celebration->setAnimating(false);
}

void TForm2::Timer3Timer()
{
    const bool ended = m_game.countdownTick();
    showTexts();
    if (!ended)
        return;
    m_timer3->setEnabled(false);
    m_timer1->setEnabled(false);
    m_game.park();
    showFallingLabels();
    m_dialogs.showMessage(QStringLiteral("答对问题%1").arg(m_game.correctCount()));
}

void TForm2::FormShow()
{
    // From the first show on, the hook sees every key-down of the program, to its end.
    m_hook->install();
}

void TForm2::HandleAppMessage(int virtualKey, bool& handled)
{
    // A key pressed in an open box belongs to that box: it runs its own loop, which the hook
    // does not watch.
    if (m_dialogs.isBoxOpen())
        return;
    m_game.typeKey(virtualKey);
    showTexts();
    if (virtualKey != vk::Enter)
        return;

    bool submitted = false;
    RunGuarded(m_dialogs, [this, &submitted] {
        const std::vector<GameModel::Match> matches = m_game.submit(m_settings, outerHeight());
        submitted = true;
        showFallingLabels();
        celebrate(matches);
    });
    // An Enter whose count cannot be read goes no further than its report.
    handled = !submitted;
}

void TForm2::celebrate(const std::vector<GameModel::Match>& matches)
{
    // Each match shows the picture where its label was; only the last place is ever painted.
    // Moved before it is shown, the picture repaints no place it only passes through.
    if (matches.empty())
        return;
    m_celebration->setSpeed(CelebrationSpeed);
    m_celebration->setAnimating(true);
    m_image2->move(matches.back().left, matches.back().top);
    m_image2->show();
    m_timer2->setIdle(false);
}

void TForm2::showFallingLabels()
{
    for (int i = 1; i <= GameModel::LabelCount; ++i) {
        const GameModel::FallingLabel& state = m_game.label(i);
        QLabel* label = m_labels.at(static_cast<std::size_t>(i - 1));
        label->setText(FromUtf8(state.text));
        label->move(state.left, state.top);
    }
}

void TForm2::showTexts()
{
    m_label12->setText(FromUtf8(m_game.shownAnswer()));
    m_label14->setText(FromUtf8(m_game.remainingTime()));
}

void TForm2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt also sends a show event when the window comes back from being minimised; installing
    // the hook twice changes nothing.
    if (!event->spontaneous())
        FormShow();
}
