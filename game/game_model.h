// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace numora {
class RandomSource;
class SettingsView;
} // namespace numora

// The falling-problems game without its window: each falling label's problem, position and answer
// slot, the typed answer, the score and the countdown. The window calls the operations from its
// handlers and mirrors the state onto its labels.
class GameModel
{
public:
    static constexpr int LabelCount = 10;
    static constexpr int ParkedTop = -50; // a 25-pixel label there lies wholly above the window
    static constexpr std::int32_t StepBound = 20; // a fall step is 0 to 19 pixels
    static constexpr std::int32_t LeftBound = 800; // a respawn left is 0 to 799 pixels

    struct FallingLabel
    {
        std::string text = "Label1";
        int left = 0;
        int top = 0;
        // The expected answer of the problem shown; none when the text holds no problem, the
        // problem cannot be evaluated, or the label has scored and waits for a new problem.
        std::optional<std::string> answer;
        bool scored = false;
    };

    // What a start needs, gathered before it changes anything.
    struct StartPlan
    {
        std::string time;
        std::vector<std::string> problems;
        std::int32_t speed = 0;
    };

    // A label that an Enter scored, with the place it had before it was sent down.
    struct Match
    {
        int index;
        int left;
        int top;
    };

    explicit GameModel(std::string decimalSeparator = ".");

    // Falling labels are numbered 1 to 10.
    const FallingLabel& label(int index) const { return m_labels.at(index - 1); }
    void placeLabel(int index, int left, int top);

    const std::string& typedAnswer() const { return m_typedAnswer; }
    // Label12's text: the typed answer as of the last key-down, kept after an Enter.
    const std::string& shownAnswer() const { return m_shownAnswer; }
    // Label14's text: the remaining seconds.
    const std::string& remainingTime() const { return m_remainingTime; }
    std::int32_t correctCount() const { return m_correctCount; }

    // The count setting as the game uses it: above 10 it is taken as 10.
    static std::int32_t ReadCount(const numora::SettingsView& settings);

    // Converts time, count and speed and composes the problems, in the order a start reads them.
    // Throws numora::Error on the first failure and changes nothing.
    StartPlan prepareStart(const numora::SettingsView& settings, numora::RandomSource& random);
    // Parks all ten labels, clears the score, sets the countdown and puts the planned problems on
    // labels 1 to count.
    void start(const StartPlan& plan);

    // One countdown step; true when it reaches exactly 0. Throws numora::Error when the remaining
    // time is not an integer.
    bool countdownTick();
    void park();

    // One fall step of labels 1 to count. Returns a message to report, if any: a count box that
    // does not convert and a respawn whose problem cannot be composed are each reported once,
    // again only after the same step has succeeded. With `canReport` false nothing is reported and
    // nothing is marked as reported.
    std::optional<std::string> fallTick(const numora::SettingsView& settings,
        numora::RandomSource& random, int outerHeight, bool canReport);

    // A key-down with its virtual-key code: digits and minus extend the typed answer, which is
    // shown after every key-down.
    void typeKey(int virtualKey);
    // Enter: every label 1 to count whose answer equals the typed answer scores, in ascending
    // order, and is sent to `outerHeight`; the typed answer is emptied. Throws numora::Error when
    // the count box does not convert, and then keeps the typed answer.
    std::vector<Match> submit(const numora::SettingsView& settings, int outerHeight);

private:
    void setProblem(FallingLabel& label, std::string problem);
    std::optional<std::string> evaluate(const std::string& problem) const;

    std::string m_decimalSeparator;
    std::array<FallingLabel, LabelCount> m_labels {};
    std::string m_typedAnswer;
    std::string m_shownAnswer;
    std::string m_remainingTime;
    std::int32_t m_correctCount = 0;
    bool m_countFailureReported = false;
    bool m_composeFailureReported = false;
};
