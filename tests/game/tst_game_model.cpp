// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/fake_settings.h"
#include "tests/support/scripted_random.h"

#include "app/key_codes.h"
#include "core/core.h"
#include "game/game_model.h"

#include <QTest>

using numora::Setting;

namespace {

// The height handed to fallTick and submit. A label at top 600 is still in play and one at 601
// respawns; submit puts a scored label at exactly 600, so its next step of 1 or more brings a new
// problem.
constexpr int OuterHeight = 600;

// Turns the model's std::string into a QString so that QCOMPARE has the same type on both sides
// and can print both values.
QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

// Gives an absent answer a text of its own, which no typed digits or minus signs can equal, so a
// failed comparison shows whether the answer was wrong or missing.
QString Answer(const std::optional<std::string>& answer)
{
    return answer ? ToQString(*answer) : QStringLiteral("<none>");
}

} // namespace

// Drives GameModel without a window, from scripted random draws and settings held as texts. Most
// tests start a game in two steps: prepareStart reads the settings and composes the problems, then
// start takes the result. After that they call fallTick, countdownTick, typeKey or submit and look
// at the labels. The model takes draws strictly in order, so the values queued must follow the
// order in which it asks for them.
class GameModelTest : public QObject
{
    Q_OBJECT

private:
    // A started game with 5+7=, 3+4= and 9-2= on labels 1 to 3, all parked at -50.
    void startThreeProblems()
    {
        // The answers are 12, 7 and 7. Labels 2 and 3 share one on purpose, as the scoring tests
        // need a typed text that matches two labels. The nine draws queued here are used up by
        // prepareStart, so whatever a test queues next goes to the first fall tick.
        m_random.queueProblem(5, '+', 7);
        m_random.queueProblem(3, '+', 4);
        m_random.queueProblem(9, '-', 2);
        m_game.start(m_game.prepareStart(m_settings, m_random));
    }
    void type(const QString& digits)
    {
        // The minus sign needs its own branch because digitValue() gives -1 for a character that
        // is no digit, which would send the key code just before Digit0.
        for (QChar c : digits)
            m_game.typeKey(c == u'-' ? vk::Minus : vk::Digit0 + c.digitValue());
    }

    FakeSettings m_settings;
    // Gives 0 once its queue is empty, so a fall tick with nothing queued runs normally but leaves
    // the labels at their heights.
    ScriptedRandom m_random;
    GameModel m_game;

private slots:
    // Qt Test runs this before each test function and again before each data row. Draws left in
    // the queue, changed settings or a failure already reported would otherwise carry over and
    // shift the results of the next row.
    void init()
    {
        m_settings = FakeSettings();
        m_random = ScriptedRandom();
        m_game = GameModel();
    }

    // A start must be all or nothing: a refused one leaves a running game exactly as it was, and
    // the first setting that fails, in the order a start reads them, names the failure.
    void refusedStartChangesNothing_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("message");
        QTest::newRow("time empty") << ""
                                    << "3"
                                    << "1"
                                    << "300"
                                    << "'' is not a valid integer value";
        // Three settings are bad here, and the message must name the time: it is read before the
        // count, and the count before the speed. The rows below make the earlier settings valid
        // one by one, which pins the order time, count, range, speed.
        QTest::newRow("time with full stop") << "1.5"
                                             << "x"
                                             << "1"
                                             << "y"
                                             << "'1.5' is not a valid integer value";
        QTest::newRow("count") << "60"
                               << "x"
                               << "1"
                               << "y"
                               << "'x' is not a valid integer value";
        QTest::newRow("range") << "60"
                               << "3"
                               << "a"
                               << "y"
                               << "'a' is not a valid integer value";
        QTest::newRow("speed") << "60"
                               << "3"
                               << "1"
                               << "fast"
                               << "'fast' is not a valid integer value";
    }
    void refusedStartChangesNothing()
    {
        QFETCH(QString, time);
        QFETCH(QString, count);
        QFETCH(QString, minimum);
        QFETCH(QString, speed);
        QFETCH(QString, message);
        startThreeProblems();
        // These steps move the game away from its freshly started state: one correct answer, label
        // 1 at the outer height without an answer, label 2 at a place of its own and the time at
        // 59. A refused start that reset any of this would then show up below.
        type("12");
        m_game.submit(m_settings, OuterHeight);
        QCOMPARE(m_game.correctCount(), 1);
        m_game.placeLabel(2, 30, 40);
        m_game.countdownTick();
        // A full copy of the model, taken before the settings are spoilt, serves as the expected
        // state.
        const GameModel before = m_game;

        m_settings.set(Setting::Time, time.toStdString());
        m_settings.set(Setting::Count, count.toStdString());
        m_settings.set(Setting::Minimum, minimum.toStdString());
        m_settings.set(Setting::Speed, speed.toStdString());
        try {
            // The failure must come from prepareStart, before start is ever called. That split is
            // what makes a start all or nothing: the step that can refuse works on the side and
            // leaves the model alone.
            m_game.prepareStart(m_settings, m_random);
            QFAIL("the start went through");
        } catch (const numora::Error& failure) {
            QCOMPARE(QString::fromUtf8(failure.what()), message);
        }
        QCOMPARE(m_game.correctCount(), before.correctCount());
        QCOMPARE(m_game.remainingTime(), before.remainingTime());
        // Goes through all ten labels, not just the three with problems, since a start parks every
        // one of them.
        for (int i = 1; i <= 10; ++i) {
            QCOMPARE(m_game.label(i).text, before.label(i).text);
            QCOMPARE(m_game.label(i).top, before.label(i).top);
            QCOMPARE(m_game.label(i).answer, before.label(i).answer);
        }
    }

    // Labels 1 to count get problems and their answers at once; all ten are parked; the time
    // box's text reaches the countdown unconverted; the typed answer survives a start.
    void startPutsProblemsOnLabelsOneToCount_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("composed");
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("10") << "10" << 10;
        // The count is limited to the ten labels there are, so 25 queues and composes ten
        // problems; a negative count composes none.
        QTest::newRow("above 10 taken as 10") << "25" << 10;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("negative") << "-4" << 0;
    }
    void startPutsProblemsOnLabelsOneToCount()
    {
        QFETCH(QString, count);
        QFETCH(int, composed);
        m_settings.set(Setting::Count, count.toStdString());
        // The leading zero shows whether the text was converted: a number turned back into text
        // would read 60.
        m_settings.set(Setting::Time, "060");
        // Moves a label before the start to show that parking resets the top alone. Label 4 goes
        // from top 59 to -50 but keeps its left of 416.
        m_game.placeLabel(4, 416, 59);
        type("4");
        // Label i gets the problem i+1=, so its text and its answer i + 1 both tell which label it
        // landed on. For label 3 that is 3+1= and 4.
        for (int i = 0; i < composed; ++i)
            m_random.queueProblem(i + 1, '+', 1);

        m_game.start(m_game.prepareStart(m_settings, m_random));

        for (int i = 1; i <= 10; ++i) {
            const GameModel::FallingLabel& label = m_game.label(i);
            QCOMPARE(label.top, GameModel::ParkedTop);
            if (i <= composed) {
                QCOMPARE(ToQString(label.text), QStringLiteral("%1+1=").arg(i));
                QCOMPARE(Answer(label.answer), QString::number(i + 1));
            } else {
                // Labels above the count keep the text they were created with and have no answer
                // to score.
                QCOMPARE(label.text, "Label1");
                QVERIFY(!label.answer);
            }
        }
        QCOMPARE(m_game.label(4).left, 416);
        QCOMPARE(m_game.remainingTime(), "060");
        QCOMPARE(m_game.correctCount(), 0);
        QCOMPARE(m_game.typedAnswer(), "4");
    }

    void countdownStopsOnlyAtExactlyZero_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("endsAtTick"); // 0: never within the ticks shown
        QTest::newRow("3") << "3" << QStringList { "2", "1", "0" } << 3;
        QTest::newRow("1") << "1" << QStringList { "0" } << 1;
        // The first tick converts the text, so 060 becomes 60 and shows as 59, without the zero.
        QTest::newRow("leading zero") << "060" << QStringList { "59", "58" } << 0;
        // The end is tested after the subtraction and for 0 exactly. A start at 0 goes to -1 on
        // its first tick and so does not end there.
        QTest::newRow("0 counts through negatives") << "0" << QStringList { "-1", "-2", "-3" } << 0;
        // One below the lowest 32-bit value must wrap to the highest, 2147483647, and must not
        // count as the end.
        QTest::newRow("lowest wraps") << "-2147483648" << QStringList { "2147483647" } << 0;
    }
    void countdownStopsOnlyAtExactlyZero()
    {
        QFETCH(QString, time);
        QFETCH(QStringList, shown);
        QFETCH(int, endsAtTick);
        m_settings.set(Setting::Time, time.toStdString());
        // No problems are needed for the countdown, so none have to be queued.
        m_settings.set(Setting::Count, "0");
        m_game.start(m_game.prepareStart(m_settings, m_random));
        for (int tick = 1; tick <= shown.size(); ++tick) {
            // Ticks are numbered from 1, so an endsAtTick of 0 equals none of them and every tick
            // must return false.
            QCOMPARE(m_game.countdownTick(), tick == endsAtTick);
            QCOMPARE(ToQString(m_game.remainingTime()), shown.at(tick - 1));
        }
    }

    // Each label refreshes its slot, then steps down by a draw below 20, from one re-seed.
    void fallStepsLabelsOneToCount()
    {
        startThreeProblems();
        m_random.queue({ 0, 19, 7 });
        const int reseeds = m_random.reseeds;
        // Drops the bounds recorded while the problems were composed, leaving those of the coming
        // tick to compare.
        m_random.bounds.clear();
        QVERIFY(!m_game.fallTick(m_settings, m_random, OuterHeight, true));
        QCOMPARE(m_random.reseeds, reseeds + 1);
        // Three draws and no more: labels above the count take none. From -50 the draws 0, 19 and
        // 7 give the tops -50, -31 and -43.
        QCOMPARE(m_random.bounds, (std::vector<std::int32_t> { 20, 20, 20 }));
        QCOMPARE(m_game.label(1).top, -50);
        QCOMPARE(m_game.label(2).top, -31);
        QCOMPARE(m_game.label(3).top, -43);
        QCOMPARE(m_game.label(4).top, -50);

        // Lowered, the count leaves the labels above it where they are.
        m_settings.set(Setting::Count, "1");
        // The count is read again on every tick, so one draw is enough now and label 1 goes from
        // -45 - 5 to -45.
        m_random.queue({ 5 });
        m_game.fallTick(m_settings, m_random, OuterHeight, true);
        QCOMPARE(m_game.label(1).top, -45);
        QCOMPARE(m_game.label(2).top, -31);
    }

    // A label respawns only once below the outer height (equal is not enough), at top 0 and a
    // random left, with a new problem and its answer; the labels after it wait for the next tick.
    void fallRespawnsOneLabelPerTick()
    {
        startThreeProblems();
        m_game.placeLabel(1, 10, OuterHeight - 5);
        m_game.placeLabel(2, 20, OuterHeight);
        m_game.placeLabel(3, 30, OuterHeight);
        // Label 1 goes from 595 to 600 and the other two stay at 600. None is below the line, so
        // no respawn draws are taken.
        m_random.queue({ 5, 0, 0 });
        m_game.fallTick(m_settings, m_random, OuterHeight, true);
        QCOMPARE(m_game.label(1).top, OuterHeight);
        QCOMPARE(m_game.label(2).top, OuterHeight);

        // Label 1 stays at 600 with the draw 0. Label 2 reaches 601 and respawns, taking 799 as
        // its left and the next three draws for its problem. The tick ends there, so label 3 has
        // no draw and stays where it is.
        m_random.queue({ 0, 1, 799 });
        // A subtraction puts the larger number first, so 8 and 20 become 20-8= and the answer
        // stays positive.
        m_random.queueProblem(8, '-', 20);
        m_game.fallTick(m_settings, m_random, OuterHeight, true);
        QCOMPARE(m_game.label(1).top, OuterHeight);
        QCOMPARE(m_game.label(2).top, 0);
        QCOMPARE(m_game.label(2).left, 799);
        QCOMPARE(m_game.label(2).text, "20-8=");
        QCOMPARE(Answer(m_game.label(2).answer), "12");
        QCOMPARE(m_game.label(3).top, OuterHeight);
        QCOMPARE(m_game.label(3).left, 30);

        // A taller window moves the respawn line.
        m_random.queue({ 1, 0, 1 });
        m_game.fallTick(m_settings, m_random, OuterHeight + 100, true);
        QCOMPARE(m_game.label(1).top, OuterHeight + 1);
    }

    // A label only has the answer of the problem it shows: no sign and no answer means no slot,
    // never the slot of the label before it; a divisor of 0 is no failure to report.
    void labelsWithoutProblemHaveNoAnswer()
    {
        m_settings.fourOperations = true;
        m_settings.set(Setting::Minimum, "0");
        m_settings.set(Setting::Maximum, "3");
        m_settings.set(Setting::Count, "4");
        // With a minimum of 0 the first two draws are the operands themselves, and the third picks
        // the sign: 0 for +, 2 for * and 3 for /.
        m_random.queue({ 2, 3, 0 }); // 2+3=
        m_random.queue({ 2, 0, 3 }); // 2/0=
        m_random.queue({ 0, 0, 3 }); // 0/0=
        m_random.queue({ 3, 2, 2 }); // 3*2=
        m_game.start(m_game.prepareStart(m_settings, m_random));
        QCOMPARE(m_game.label(2).text, "2/0=");
        // Raising the count after the start brings in label 5, which was never given a problem.
        // The tick that follows refreshes the answers of labels 1 to 5, and its empty queue keeps
        // them parked.
        m_settings.set(Setting::Count, "5");
        QVERIFY(!m_game.fallTick(m_settings, m_random, OuterHeight, true));
        QCOMPARE(Answer(m_game.label(1).answer), "5");
        QVERIFY(!m_game.label(2).answer);
        QVERIFY(!m_game.label(3).answer);
        QCOMPARE(Answer(m_game.label(4).answer), "6");
        QVERIFY(!m_game.label(5).answer); // "Label1" follows 3*2= but has no answer
    }

    // The same failure must not come back on every tick: a count box that does not convert
    // moves nothing and is reported once, again only after it has converted.
    void fallWithBadCountReportsOnce()
    {
        startThreeProblems();
        m_settings.set(Setting::Count, "");
        // With the last argument false the failure is held back and does not count as reported, so
        // the next call with true still returns it.
        QCOMPARE(m_game.fallTick(m_settings, m_random, OuterHeight, false), std::nullopt);
        QCOMPARE(m_game.fallTick(m_settings, m_random, OuterHeight, true),
            "'' is not a valid integer value");
        QCOMPARE(m_game.fallTick(m_settings, m_random, OuterHeight, true), std::nullopt);
        QCOMPARE(m_game.label(1).top, -50);
        QCOMPARE(Answer(m_game.label(1).answer), "12");

        // One tick with a count that converts is what arms the report again; the bad text after it
        // is then returned as a new failure.
        m_settings.set(Setting::Count, "3");
        m_game.fallTick(m_settings, m_random, OuterHeight, true);
        m_settings.set(Setting::Count, "x");
        QCOMPARE(m_game.fallTick(m_settings, m_random, OuterHeight, true),
            "'x' is not a valid integer value");
    }

    // A respawn whose problem cannot be composed keeps the old problem and reports once, until a
    // compose succeeds again.
    void respawnWithBadRangeKeepsProblemAndReportsOnce()
    {
        startThreeProblems();
        m_settings.set(Setting::Count, "1");
        m_settings.set(Setting::Maximum, "big");
        m_game.placeLabel(1, 10, OuterHeight);
        // The step of 1 takes the label to 601 and 77 becomes its left. Composing comes after the
        // move, so the label is back at the top with its old text and answer when the range fails.
        m_random.queue({ 1, 77 });
        QCOMPARE(m_game.fallTick(m_settings, m_random, OuterHeight, true),
            "'big' is not a valid integer value");
        QCOMPARE(m_game.label(1).top, 0);
        QCOMPARE(m_game.label(1).left, 77);
        QCOMPARE(m_game.label(1).text, "5+7=");
        QCOMPARE(Answer(m_game.label(1).answer), "12");

        m_game.placeLabel(1, 10, OuterHeight);
        m_random.queue({ 1 });
        QCOMPARE(m_game.fallTick(m_settings, m_random, OuterHeight, true), std::nullopt);

        m_settings.set(Setting::Maximum, "30");
        m_game.placeLabel(1, 10, OuterHeight);
        // This respawn composes 1+1= and so re-arms the report. The bad maximum that follows must
        // be returned again.
        m_random.queue({ 1, 0 });
        m_random.queueProblem(1, '+', 1);
        QCOMPARE(m_game.fallTick(m_settings, m_random, OuterHeight, true), std::nullopt);
        m_settings.set(Setting::Maximum, "big");
        m_game.placeLabel(1, 10, OuterHeight);
        m_random.queue({ 1 });
        QVERIFY(m_game.fallTick(m_settings, m_random, OuterHeight, true));
    }

    void keysBuildTheTypedAnswer_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("typed");
        QTest::newRow("main digits") << QList<int> { 48, 49, 57 } << "019";
        QTest::newRow("keypad digits") << QList<int> { 96, 101, 105 } << "059";
        QTest::newRow("both minus keys") << QList<int> { 189, 109 } << "--";
        QTest::newRow("backspace erases nothing") << QList<int> { 49, 8, 50 } << "12";
        // 47 and 58 lie just outside the main digits 48 to 57, and 95 and 106 just outside the
        // keypad digits 96 to 105, so a range test that is off by one would add a character here.
        QTest::newRow("other keys") << QList<int> { 65, 190, 110, 16, 37, 47, 58, 95, 106 } << "";
    }
    void keysBuildTheTypedAnswer()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, typed);
        for (int key : keys)
            m_game.typeKey(key);
        QCOMPARE(ToQString(m_game.typedAnswer()), typed);
        QCOMPARE(ToQString(m_game.shownAnswer()), typed);
    }

    // Every label 1 to count whose answer equals the typed text scores, in ascending order; the
    // typed answer is emptied whatever happened, and Label12 keeps showing it.
    void enterScoresEveryMatchingLabel_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("scored");
        QTest::newRow("one match") << "3"
                                   << "12" << QList<int> { 1 };
        QTest::newRow("two labels with one answer") << "3"
                                                    << "7" << QList<int> { 2, 3 };
        // Answers are compared as text, not as numbers, so 07 does not match 7.
        QTest::newRow("leading zero is no match") << "3"
                                                  << "07" << QList<int> {};
        // A count of 10 takes in the seven labels without a problem. An empty typed text must not
        // match their missing answers.
        QTest::newRow("nothing typed scores nothing") << "10"
                                                      << "" << QList<int> {};
        QTest::newRow("count lowered") << "2"
                                       << "7" << QList<int> { 2 };
        QTest::newRow("count above 10") << "11"
                                        << "7" << QList<int> { 2, 3 };
        QTest::newRow("count 0") << "0"
                                 << "12" << QList<int> {};
    }
    void enterScoresEveryMatchingLabel()
    {
        QFETCH(QString, count);
        QFETCH(QString, typed);
        QFETCH(QList<int>, scored);
        startThreeProblems();
        m_game.placeLabel(2, 100, 200);
        m_game.placeLabel(3, 300, 400);
        m_settings.set(Setting::Count, count.toStdString());
        type(typed);

        // Each match carries the place the label had when it was hit, since submit moves the label
        // itself to the outer height.
        const std::vector<GameModel::Match> matches = m_game.submit(m_settings, OuterHeight);

        QCOMPARE(static_cast<int>(matches.size()), scored.size());
        for (std::size_t m = 0; m < matches.size(); ++m) {
            const int index = scored.at(static_cast<qsizetype>(m));
            QCOMPARE(matches[m].index, index);
            // Indexed by label number, so element 0 is a filler. Label 1 was never placed and
            // still has left 0 and the parked top -50.
            const int left[] = { 0, 0, 100, 300 };
            const int top[] = { 0, -50, 200, 400 };
            QCOMPARE(matches[m].left, left[index]);
            QCOMPARE(matches[m].top, top[index]);
            QCOMPARE(m_game.label(index).top, OuterHeight);
        }
        QCOMPARE(m_game.correctCount(), scored.size());
        QCOMPARE(m_game.typedAnswer(), "");
        QCOMPARE(ToQString(m_game.shownAnswer()), typed);
    }

    // One problem scores once: the answered label has no answer, through the fall's refresh,
    // until it respawns with a new problem.
    void scoredLabelHasNoAnswerUntilItRespawns()
    {
        startThreeProblems();
        m_settings.set(Setting::Count, "1");
        type("12");
        QCOMPARE(m_game.submit(m_settings, OuterHeight).size(), 1u);
        type("12");
        QVERIFY(m_game.submit(m_settings, OuterHeight).empty());

        // A step of 0 leaves the label at exactly 600, so it does not respawn, yet the tick
        // refreshes its answer. The refresh must not bring back the 12 of the problem already
        // scored.
        m_random.queue({ 0 });
        m_game.fallTick(m_settings, m_random, OuterHeight, true);
        QVERIFY(!m_game.label(1).answer);
        type("12");
        QVERIFY(m_game.submit(m_settings, OuterHeight).empty());

        // A step of 1 takes the label past the line, 5 is its new left, and 6+6= has the same
        // answer as before. The second point therefore comes from the new problem, not from the
        // old one.
        m_random.queue({ 1, 5 });
        m_random.queueProblem(6, '+', 6);
        m_game.fallTick(m_settings, m_random, OuterHeight, true);
        QCOMPARE(m_game.label(1).text, "6+6=");
        type("12");
        QCOMPARE(m_game.submit(m_settings, OuterHeight).size(), 1u);
        QCOMPARE(m_game.correctCount(), 2);
    }

    // The count is converted before anything else is touched, so a throwing submit leaves the
    // typed answer, the score and the labels as they were. Once the count is mended, the player
    // can press Enter again without retyping.
    void enterWithBadCountKeepsTypedAnswer()
    {
        startThreeProblems();
        m_settings.set(Setting::Count, "");
        type("12");
        QVERIFY_THROWS_EXCEPTION(numora::Error, m_game.submit(m_settings, OuterHeight));
        QCOMPARE(m_game.typedAnswer(), "12");
        QCOMPARE(m_game.correctCount(), 0);
        QCOMPARE(m_game.label(1).top, -50);
    }
};

// The model needs no window or fonts, so the test runs with a QCoreApplication and no display.
QTEST_GUILESS_MAIN(GameModelTest)
#include "tst_game_model.moc"
