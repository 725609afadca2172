// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/fake_settings.h"
#include "tests/support/game_window_testing.h"
#include "tests/support/recording_dialogs.h"

#include "app/timer.h"
#include "core/core.h"
#include "game/tform2.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <random>

using numora::Setting;

// A long game at a fall of 1 ms with ten labels and problems that may divide by 0, while keys
// and Enter arrive at random; meant to run under the address and undefined-behaviour sanitizers.
// Every run prints its seed; NUMORA_SOAK_SEED=<seed> replays the same keys and problems.

namespace {

std::uint32_t SoakSeed()
{
    bool given = false;
    const std::uint32_t seed = qEnvironmentVariable("NUMORA_SOAK_SEED").toUInt(&given);
    return given ? seed : std::random_device {}();
}

} // namespace
class GameSoakTest : public QObject
{
    Q_OBJECT

private slots:
    void longGameKeepsAnswersWithTheirProblems()
    {
        FakeSettings settings;
        settings.set(Setting::Speed, "1");
        settings.set(Setting::Count, "10");
        settings.set(Setting::Time, "100000");
        settings.set(Setting::Minimum, "0");
        settings.set(Setting::Maximum, "9");
        settings.fourOperations = true;
        const std::uint32_t seed = SoakSeed();
        qInfo("seed %u (replay with NUMORA_SOAK_SEED=%u)", seed, seed);
        // The problems' generator reads a clock that the seed starts, so a replay draws the same.
        std::uint32_t clock = seed;
        numora::ClockSeededRandom random([&clock] { return clock += 0x9E3779B9u; });
        RecordingDialogs dialogs;
        QWidget owner;
        TForm2 form(&owner, settings, random, dialogs, ".");
        const GameWindowTesting internals(form);
        form.startGame();

        auto* fall = form.findChild<Timer*>(QStringLiteral("Timer1"));
        QSignalSpy ticks(fall, &Timer::tick);
        std::mt19937 keys(seed);
        const Qt::Key digits[] = { Qt::Key_0, Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,
            Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9 };
        int rounds = 0;
        while (ticks.count() < 3000) {
            QTest::qWait(1);
            ++rounds;
            const unsigned pick = keys() % 16;
            if (pick < 10) {
                QTest::keyClick(
                    &form, digits[pick], pick % 2 ? Qt::KeypadModifier : Qt::NoModifier);
            } else if (pick == 10) {
                QTest::keyClick(&form, Qt::Key_Minus);
            } else if (pick == 11) {
                QTest::keyClick(&form, Qt::Key_Return);
            } else if (pick == 12) {
                // Type the answer of a shown label now and then, so that matches happen too.
                const int index = 1 + static_cast<int>(keys() % 10);
                if (const std::optional<std::string>& answer = internals.answer(index)) {
                    for (char c : *answer) {
                        if (c >= '0' && c <= '9')
                            QTest::keyClick(&form, digits[c - '0']);
                        else if (c == '-')
                            QTest::keyClick(&form, Qt::Key_Minus);
                    }
                }
                QTest::keyClick(&form, Qt::Key_Enter, Qt::KeypadModifier);
            }

            for (int i = 1; i <= 10; ++i) {
                const GameModel::FallingLabel& label = internals.game().label(i);
                QCOMPARE(internals.fallingLabel(i)->text(), QString::fromStdString(label.text));
                QCOMPARE(internals.fallingLabel(i)->pos(), QPoint(label.left, label.top));
                if (label.scored) {
                    QVERIFY(!label.answer);
                    continue;
                }
                std::string expected;
                bool evaluated = false;
                try {
                    evaluated = numora::EvaluateProblem(label.text, expected, ".");
                } catch (const numora::Error&) { }
                QCOMPARE(label.answer, evaluated ? std::optional(expected) : std::nullopt);
            }
        }
        QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join(u'\n')));
        QVERIFY(dialogs.messages.isEmpty());
        qInfo("%d rounds, %lld fall ticks, %d correct", rounds, ticks.count(),
            internals.correctCount());
        QVERIFY(internals.correctCount() > 0);
    }
};

QTEST_MAIN(GameSoakTest)
#include "tst_game_soak.moc"
