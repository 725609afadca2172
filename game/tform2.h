// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/game_model.h"

#include <QWidget>

#include <array>
#include <optional>
#include <string>

class CelebrationAnimation;
class Dialogs;
class KeyboardHook;
class QLabel;
class Timer;

namespace numora {
class RandomSource;
class SettingsView;
} // namespace numora

// The game window: ten falling labels, the typed answer, the countdown and the celebration
// picture, driven by three timers and the application-wide keyboard hook. Its state lives in a
// GameModel and is mirrored onto the labels after every handler.
class TForm2 : public QWidget
{
    Q_OBJECT

public:
    static constexpr int FallInterval = 300; // replaced by the speed setting at every start
    static constexpr int CelebrationInterval = 700;
    static constexpr int CountdownInterval = 1000;
    // A right answer asks the picture for this speed; the picture holds speeds within 0 to
    // CelebrationAnimation::MaximumSpeed, so it plays at that maximum.
    static constexpr int CelebrationSpeed = 1500;

    // `owner` is the main window: the game window stays in front of it and has no task-bar button
    // of its own. The window is created hidden.
    TForm2(QWidget* owner, const numora::SettingsView& settings, numora::RandomSource& random,
        Dialogs& dialogs, std::string decimalSeparator);
    ~TForm2() override;

    // The main window's "轻松一课": starts a game, or restarts the running one. A start that cannot
    // go through throws numora::Error and changes nothing.
    void startGame();

    void Timer1Timer(); // the fall
    void Timer2Timer(); // hides the celebration picture
    void Timer3Timer(); // the countdown; throws numora::Error when it cannot convert
    void FormShow();
    // The keyboard hook: one key-down with its virtual-key code. Sets `handled` when the key must
    // go no further.
    void HandleAppMessage(int virtualKey, bool& handled);

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class GameWindowTesting;

    void createLabels();
    void runGuarded(void (TForm2::*handler)());
    int outerHeight() const;
    void showFallingLabels();
    void showTexts();
    void celebrate(const std::vector<GameModel::Match>& matches);

    const numora::SettingsView& m_settings;
    numora::RandomSource& m_random;
    Dialogs& m_dialogs;
    GameModel m_game;

    std::array<QLabel*, GameModel::LabelCount> m_labels {};
    Timer* m_timer1 = nullptr;
    QLabel* m_image2 = nullptr;
    Timer* m_timer2 = nullptr;
    QLabel* m_label12 = nullptr;
    Timer* m_timer3 = nullptr;
    QLabel* m_label14 = nullptr;
    CelebrationAnimation* m_celebration = nullptr;
    KeyboardHook* m_hook = nullptr;
    bool m_shownOnce = false;
};
