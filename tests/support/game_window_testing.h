// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/celebration_animation.h"
#include "game/game_model.h"
#include "game/keyboard_hook.h"
#include "game/tform2.h"

class QLabel;

// The tests' one way into the game window's internals: its game state, its labels, the
// celebration's playback and the keyboard hook, which the window does not show to the program.
class GameWindowTesting
{
public:
    explicit GameWindowTesting(const TForm2& form)
        : m_form(form)
    { }

    const GameModel& game() const { return m_form.m_game; }
    const std::string& typedAnswer() const { return game().typedAnswer(); }
    const std::optional<std::string>& answer(int index) const { return game().label(index).answer; }
    std::int32_t correctCount() const { return game().correctCount(); }

    QLabel* fallingLabel(int index) const { return m_form.m_labels.at(index - 1); }
    CelebrationAnimation& celebration() const { return *m_form.m_celebration; }
    int celebrationFrame() const { return celebration().currentFrame(); }
    int celebrationFrameCount() const { return celebration().frameCount(); }
    int celebrationFrameDuration() const { return celebration().frameDuration(); }
    bool isHookInstalled() const { return m_form.m_hook->isInstalled(); }

private:
    const TForm2& m_form;
};
