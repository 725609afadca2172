// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game_model.h"

#include "app/key_codes.h"

#include "core/core.h"

#include <algorithm>
#include <utility>

GameModel::GameModel(std::string decimalSeparator)
    : m_decimalSeparator(std::move(decimalSeparator))
{ }

void GameModel::placeLabel(int index, int left, int top)
{
    FallingLabel& label = m_labels.at(index - 1);
    label.left = left;
    label.top = top;
}

std::int32_t GameModel::ReadCount(const numora::SettingsView& settings)
{
    // Only ten labels and ten slots exist; a larger count must never reach beyond them.
    return std::min<std::int32_t>(
        numora::StrToInt(settings.text(numora::Setting::Count)), LabelCount);
}

GameModel::StartPlan GameModel::prepareStart(
    const numora::SettingsView& settings, numora::RandomSource& random)
{
    StartPlan plan;
    plan.time = settings.text(numora::Setting::Time);
    // The countdown converts the remaining time on every tick; a start refuses a time that could
    // never count down rather than report the same failure every second.
    numora::StrToInt(plan.time);
    const std::int32_t count = ReadCount(settings);
    for (std::int32_t i = 0; i < count; ++i)
        plan.problems.push_back(numora::ComposeProblem(settings, random));
    plan.speed = numora::StrToInt(settings.text(numora::Setting::Speed));
    return plan;
}

void GameModel::start(const StartPlan& plan)
{
    park();
    m_correctCount = 0;
    m_remainingTime = plan.time;
    for (std::size_t i = 0; i < plan.problems.size() && i < m_labels.size(); ++i)
        setProblem(m_labels[i], plan.problems[i]);
    // A successful start converted the count and composed; either failure may be reported anew.
    m_countFailureReported = false;
    if (!plan.problems.empty())
        m_composeFailureReported = false;
}

bool GameModel::countdownTick()
{
    const std::int32_t remaining = numora::StrToInt(m_remainingTime);
    // Wraps like the rest of the program's 32-bit arithmetic instead of overflowing.
    const auto next = static_cast<std::int32_t>(static_cast<std::uint32_t>(remaining) - 1u);
    m_remainingTime = numora::IntToStr(next);
    return numora::StrToInt(m_remainingTime) == 0;
}

void GameModel::park()
{
    for (FallingLabel& label : m_labels)
        label.top = ParkedTop;
}

std::optional<std::string> GameModel::fallTick(const numora::SettingsView& settings,
    numora::RandomSource& random, int outerHeight, bool canReport)
{
    random.reseed();
    std::int32_t count = 0;
    try {
        count = ReadCount(settings);
    } catch (const numora::Error& failure) {
        // Nothing moves until the box converts again; the pupil hears about it once.
        if (!canReport || m_countFailureReported)
            return std::nullopt;
        m_countFailureReported = true;
        return failure.what();
    }
    m_countFailureReported = false;

    for (std::int32_t i = 0; i < count; ++i) {
        FallingLabel& label = m_labels[static_cast<std::size_t>(i)];
        if (!label.scored)
            label.answer = evaluate(label.text);
        label.top += random.below(StepBound);
        if (label.top <= outerHeight)
            continue;

        label.top = 0;
        label.left = random.below(LeftBound);
        std::optional<std::string> report;
        try {
            setProblem(label, numora::ComposeProblem(settings, random));
            m_composeFailureReported = false;
        } catch (const numora::Error& failure) {
            // The label keeps its old problem and falls again with it.
            if (canReport && !m_composeFailureReported) {
                m_composeFailureReported = true;
                report = failure.what();
            }
        }
        // One respawn per tick: the labels after it wait for the next one.
        return report;
    }
    return std::nullopt;
}

void GameModel::typeKey(int virtualKey)
{
    if (virtualKey == vk::Minus || virtualKey == vk::Subtract)
        m_typedAnswer += '-';
    else if (virtualKey >= vk::Digit0 && virtualKey <= vk::Digit0 + 9)
        m_typedAnswer += static_cast<char>('0' + (virtualKey - vk::Digit0));
    else if (virtualKey >= vk::Numpad0 && virtualKey <= vk::Numpad0 + 9)
        m_typedAnswer += static_cast<char>('0' + (virtualKey - vk::Numpad0));
    m_shownAnswer = m_typedAnswer;
}

std::vector<GameModel::Match> GameModel::submit(
    const numora::SettingsView& settings, int outerHeight)
{
    m_shownAnswer = m_typedAnswer;
    const std::int32_t count = ReadCount(settings);
    std::vector<Match> matches;
    // Nothing typed answers nothing, even a label without an answer.
    if (!m_typedAnswer.empty()) {
        for (std::int32_t i = 0; i < count; ++i) {
            FallingLabel& label = m_labels[static_cast<std::size_t>(i)];
            if (!label.answer || *label.answer != m_typedAnswer)
                continue;
            // Wraps rather than overflow, as all the program's integers do.
            m_correctCount
                = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_correctCount) + 1u);
            matches.push_back({ i + 1, label.left, label.top });
            label.top = outerHeight;
            // The same problem must not score twice: no answer until a new problem arrives.
            label.answer.reset();
            label.scored = true;
        }
    }
    m_typedAnswer.clear();
    return matches;
}

void GameModel::setProblem(FallingLabel& label, std::string problem)
{
    label.text = std::move(problem);
    label.scored = false;
    label.answer = evaluate(label.text);
}

std::optional<std::string> GameModel::evaluate(const std::string& problem) const
{
    std::string answer;
    try {
        if (!numora::EvaluateProblem(problem, answer, m_decimalSeparator))
            return std::nullopt;
    } catch (const numora::Error&) {
        // A divisor of 0 gives a problem without an answer; it falls and respawns like any other.
        return std::nullopt;
    }
    return answer;
}
