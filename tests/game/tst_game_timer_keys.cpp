// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/key_codes.h"
#include "app/timer.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

// Checks two building blocks apart from any game window: the Timer class and the VirtualKeyCode
// function. The timer tests set interval, enabled and idle state and watch the scheduleStarted and
// tick signals, some through state alone and some by letting the event loop run. The key test
// builds a QKeyEvent by hand for each table row and compares the resulting code. Qt Test runs a
// slot named with the suffix _data first and then calls the slot of the same name once per row.
// The tests share no state, since each builds its own objects.
class GameTimerKeysTest : public QObject
{
    Q_OBJECT

private slots:
    // The countdown and the fall rely on these: a start that repeats a timer's setting must not
    // push its next tick back, and a timer without a positive interval never ticks.
    void timerRestartsOnlyOnChange_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("newEnabled");
        QTest::addColumn<int>("newInterval");
        QTest::addColumn<int>("restarts");
        QTest::addColumn<bool>("scheduled");
        // Values are streamed in the order the columns were added: here enabled at 300, set again
        // to enabled at 300, so 0 restarts and still scheduled.
        QTest::newRow("same values keep the schedule") << true << 300 << true << 300 << 0 << true;
        QTest::newRow("new interval restarts") << true << 300 << true << 200 << 1 << true;
        QTest::newRow("enabling starts") << false << 300 << true << 300 << 1 << true;
        QTest::newRow("disabling stops") << true << 300 << false << 300 << 0 << false;
        QTest::newRow("interval 0 never ticks") << true << 300 << true << 0 << 0 << false;
        // Turning the timer on is not enough: enabled becomes true, yet with -5 nothing is
        // scheduled and no start is signalled.
        QTest::newRow("negative interval never ticks") << false << 300 << true << -5 << 0 << false;
        QTest::newRow("changes while disabled wait") << false << 300 << false << 100 << 0 << false;
    }
    void timerRestartsOnlyOnChange()
    {
        QFETCH(bool, enabled);
        QFETCH(int, interval);
        QFETCH(bool, newEnabled);
        QFETCH(int, newInterval);
        QFETCH(int, restarts);
        QFETCH(bool, scheduled);
        Timer timer(nullptr, interval, enabled);
        // This equality holds because every row begins with the positive interval 300, leaving
        // enabled alone to decide.
        QCOMPARE(timer.isScheduled(), enabled);
        // The spy is attached after construction, so a start made by the constructor is not
        // counted.
        QSignalSpy started(&timer, &Timer::scheduleStarted);
        // The interval has to change before the enabled flag. In the negative interval row,
        // enabling first would start the timer at 300 and break the expected 0 restarts.
        timer.setInterval(newInterval);
        timer.setEnabled(newEnabled);
        QCOMPARE(started.count(), restarts);
        QCOMPARE(timer.isScheduled(), scheduled);
        QCOMPARE(timer.isEnabled(), newEnabled);
        QCOMPARE(timer.interval(), newInterval);
    }

    void timerTicksWhileEnabled()
    {
        Timer timer(nullptr, 1, false);
        QSignalSpy ticks(&timer, &Timer::tick);
        QCoreApplication::processEvents();
        QCOMPARE(ticks.count(), 0);
        timer.setEnabled(true);
        QTRY_VERIFY(ticks.count() >= 2);
        // An interval of 0 must silence a running timer without disabling it. Clearing the spy
        // drops the earlier ticks, and the 20 ms wait spans many periods of the former 1 ms
        // interval.
        timer.setInterval(0);
        ticks.clear();
        QTest::qWait(20);
        QCOMPARE(ticks.count(), 0);
    }

    // An idle timer does not wake the program; waking it keeps the schedule it had, and so does
    // changing it while idle.
    void idleTimerKeepsItsSchedule()
    {
        // An interval far longer than the wait, so that a slow machine cannot carry the schedule
        // past a tick.
        Timer timer(nullptr, 60000, true);
        timer.setIdle(true);
        QVERIFY(timer.isScheduled());
        // An idle timer still counts as scheduled but reports -1 as its remaining time.
        QCOMPARE(timer.remainingTime(), -1);
        QTest::qWait(300);
        timer.setIdle(false);
        // A fresh start would wait a full interval.
        const int remaining = timer.remainingTime();
        // At least 300 ms of the 60000 have passed, so at most 59700 may remain. A restart on
        // waking would leave nearly 60000, and a timer still idle would fail the lower bound with
        // -1.
        QVERIFY2(remaining >= 0 && remaining <= 59700, qPrintable(QString::number(remaining)));

        Timer fast(nullptr, 1, true);
        QSignalSpy fastTicks(&fast, &Timer::tick);
        fast.setIdle(true);
        // Created after the timer went idle, this spy sees just the start caused by the new
        // interval. That start is signalled at once, while ticks hold off until the timer wakes.
        QSignalSpy started(&fast, &Timer::scheduleStarted);
        fast.setInterval(2);
        QCOMPARE(started.count(), 1);
        QTest::qWait(20);
        QCOMPARE(fastTicks.count(), 0);
        fast.setIdle(false);
        QTRY_VERIFY(fastTicks.count() >= 2);
    }

    // Only the physical key decides: Shift and the layout's characters play no part, the keypad
    // digits count only with Num Lock, and both Enter keys submit.
    void keyCodeFromPhysicalKey_data()
    {
        QTest::addColumn<int>("source");
        // Holds a scan code or a virtual key, depending on the source column.
        QTest::addColumn<quint32>("native");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        const int linux = static_cast<int>(NativeKeyCodes::LinuxScanCode);
        const int windows = static_cast<int>(NativeKeyCodes::WindowsVirtualKey);
        const int none = static_cast<int>(NativeKeyCodes::None);
        const int shift = Qt::ShiftModifier;
        const int keypad = Qt::KeypadModifier;
        // Qt Test requires each value to have its column's exact type, hence 10u and the int
        // casts. Main-row digits give 48 plus the digit, so 1 gives 49.
        QTest::newRow("x11 1") << linux << 10u << int(Qt::Key_1) << 0 << 49;
        QTest::newRow("x11 shift 1") << linux << 10u << int(Qt::Key_Exclam) << shift << 49;
        QTest::newRow("x11 9") << linux << 18u << int(Qt::Key_9) << 0 << 57;
        QTest::newRow("x11 0") << linux << 19u << int(Qt::Key_0) << 0 << 48;
        QTest::newRow("x11 french 2") << linux << 11u << int(Qt::Key_Eacute) << 0 << 50;
        QTest::newRow("x11 minus") << linux << 20u << int(Qt::Key_Minus) << 0 << 189;
        QTest::newRow("x11 shift minus") << linux << 20u << int(Qt::Key_Underscore) << shift << 189;
        QTest::newRow("x11 return") << linux << 36u << int(Qt::Key_Return) << 0 << 13;
        QTest::newRow("x11 keypad enter") << linux << 104u << int(Qt::Key_Enter) << keypad << 13;
        QTest::newRow("x11 keypad minus") << linux << 82u << int(Qt::Key_Minus) << keypad << 109;
        // Keypad digits give 96 plus the digit: 97 here, and 103 for 7.
        QTest::newRow("x11 keypad 1") << linux << 87u << int(Qt::Key_1) << keypad << 97;
        QTest::newRow("x11 keypad 0") << linux << 90u << int(Qt::Key_0) << keypad << 96;
        QTest::newRow("x11 keypad 7") << linux << 79u << int(Qt::Key_7) << keypad << 103;
        // The scan code is the same 87 as for keypad 1. Only the Qt key, End instead of 1, shows
        // that Num Lock is off, and the result 0 means the key does not count.
        QTest::newRow("x11 keypad without num lock")
            << linux << 87u << int(Qt::Key_End) << keypad << 0;
        QTest::newRow("x11 letter") << linux << 38u << int(Qt::Key_A) << 0 << 0;
        QTest::newRow("x11 backspace") << linux << 22u << int(Qt::Key_Backspace) << 0 << 0;
        QTest::newRow("x11 full stop") << linux << 60u << int(Qt::Key_Period) << 0 << 0;
        QTest::newRow("windows code as it comes")
            << windows << 0x31u << int(Qt::Key_Exclam) << shift << 49;
        QTest::newRow("windows keypad") << windows << 0x62u << int(Qt::Key_2) << keypad << 98;
        // With no native code the Qt key decides, and the keypad modifier separates 53 from 101 in
        // the next row.
        QTest::newRow("synthetic 5") << none << 0u << int(Qt::Key_5) << 0 << 53;
        QTest::newRow("synthetic keypad 5") << none << 0u << int(Qt::Key_5) << keypad << 101;
        QTest::newRow("synthetic minus") << none << 0u << int(Qt::Key_Minus) << 0 << 189;
        QTest::newRow("synthetic keypad minus")
            << none << 0u << int(Qt::Key_Minus) << keypad << 109;
        QTest::newRow("synthetic enter") << none << 0u << int(Qt::Key_Enter) << keypad << 13;
        QTest::newRow("synthetic return") << none << 0u << int(Qt::Key_Return) << 0 << 13;
        // A scan code of 0 falls back to the Qt key even for the Linux source, giving 48 + 3 = 51.
        QTest::newRow("x11 without scan code") << linux << 0u << int(Qt::Key_3) << 0 << 51;
        const int alt = Qt::AltModifier;
        const int altGr = Qt::AltModifier | Qt::ControlModifier;
        QTest::newRow("x11 alt 3 is a system key") << linux << 12u << int(Qt::Key_3) << alt << 0;
        QTest::newRow("windows alt enter is a system key")
            << windows << 0x0du << int(Qt::Key_Return) << alt << 0;
        // Alt alone turns a key into a system key with code 0, but Alt together with Ctrl, as
        // AltGr arrives, keeps 0x33, which is 51.
        QTest::newRow("windows altgr 3 still counts")
            << windows << 0x33u << int(Qt::Key_3) << altGr << 51;
        QTest::newRow("x11 ctrl 4 still counts")
            << linux << 13u << int(Qt::Key_4) << int(Qt::ControlModifier) << 52;
    }
    void keyCodeFromPhysicalKey()
    {
        QFETCH(int, source);
        QFETCH(quint32, native);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        const auto codes = static_cast<NativeKeyCodes>(source);
        // The native value goes only into the field its source reads; the other stays 0, as do
        // both for a synthetic event.
        const quint32 scanCode = codes == NativeKeyCodes::LinuxScanCode ? native : 0;
        const quint32 virtualKey = codes == NativeKeyCodes::WindowsVirtualKey ? native : 0;
        const QKeyEvent event(
            QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), scanCode, virtualKey, 0);
        QCOMPARE(VirtualKeyCode(event, codes), code);
    }
};

QTEST_MAIN(GameTimerKeysTest)
#include "tst_game_timer_keys.moc"
