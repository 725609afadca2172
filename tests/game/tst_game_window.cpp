// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/fake_settings.h"
#include "tests/support/game_window_testing.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/scripted_random.h"

#include "app/key_codes.h"
#include "app/message_box_dialogs.h"
#include "app/timer.h"
#include "app/window_font.h"
#include "app/window_placement.h"
#include "core/core.h"
#include "game/celebration_animation.h"
#include "game/falling_problem_label.h"
#include "game/tform2.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <QVBoxLayout>

#include <memory>

using numora::Setting;

class GameWindowTest : public QObject
{
    Q_OBJECT

private:
    Timer* timer(int number) const
    {
        return m_form->findChild<Timer*>(QStringLiteral("Timer%1").arg(number));
    }
    QLabel* label(int number) const
    {
        return m_form->findChild<QLabel*>(QStringLiteral("Label%1").arg(number));
    }
    GameWindowTesting internals() const { return GameWindowTesting(*m_form); }
    QLabel* picture() const { return m_form->findChild<QLabel*>(QStringLiteral("Image2")); }
    int outerHeight() const { return m_form->frameGeometry().height(); }
    static QList<QMessageBox*> openBoxes()
    {
        QList<QMessageBox*> boxes;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
                boxes.append(box);
        return boxes;
    }

    // A game of three labels with 5+7=, 3+4= and 9-2=.
    void startThreeProblems()
    {
        m_random.queueProblem(5, '+', 7);
        m_random.queueProblem(3, '+', 4);
        m_random.queueProblem(9, '-', 2);
        m_form->startGame();
    }
    void press(int virtualKey)
    {
        bool handled = false;
        m_form->HandleAppMessage(virtualKey, handled);
    }
    void type(const char* digits)
    {
        for (const char* c = digits; *c; ++c)
            press(vk::Digit0 + (*c - '0'));
    }

    FakeSettings m_settings;
    ScriptedRandom m_random;
    RecordingDialogs m_dialogs;
    std::unique_ptr<QWidget> m_owner;
    std::unique_ptr<TForm2> m_form;

private slots:
    void init()
    {
        m_settings = FakeSettings();
        m_random = ScriptedRandom();
        m_dialogs = RecordingDialogs();
        m_owner = std::make_unique<QWidget>();
        m_form = std::make_unique<TForm2>(m_owner.get(), m_settings, m_random, m_dialogs, ".");
    }
    void cleanup()
    {
        m_form.reset();
        m_owner.reset();
    }

    // The window as the program creates it: hidden, owned by the main window, and every control
    // where the game expects it, stacked falling labels, picture, fixed labels from the bottom.
    void createdHiddenWithItsLayout()
    {
        QVERIFY(m_form->isHidden());
        QCOMPARE(m_form->objectName(), "Form2");
        QCOMPARE(m_form->windowTitle(), "Form2");
        QVERIFY(m_form->isWindow());
        QCOMPARE(m_form->parentWidget(), m_owner.get());
        QCOMPARE(m_form->size(), QSize(984, 557));
        QVERIFY(!internals().isHookInstalled());

        for (int i = 1; i <= 10; ++i) {
            QVERIFY(label(i)->x() >= 0 && label(i)->geometry().right() < m_form->width());
            QCOMPARE(label(i)->text(), "Label1");
            QCOMPARE(label(i)->font().pixelSize(), 20);
            QCOMPARE(label(i)->alignment(), Qt::AlignRight | Qt::AlignTop);
        }
        QVERIFY(picture()->isHidden());
        QCOMPARE(label(11)->text(), "输入的答案：");
        QCOMPARE(label(13)->text(), "计时：");
        QCOMPARE(label(14)->font().families(), WindowFont(16).families());
        // The captions and their values stand inside the window, side by side on one line.
        const QRect client(QPoint(0, 0), m_form->size());
        for (const auto& [caption, value] : { std::pair(11, 12), std::pair(13, 14) }) {
            QVERIFY(client.contains(label(caption)->geometry()));
            QVERIFY(client.contains(label(value)->geometry()));
            QVERIFY(label(caption)->x() < label(value)->x());
            QCOMPARE(label(caption)->y(), label(value)->y());
        }
        QVERIFY(!label(11)->geometry().intersects(label(13)->geometry()));

        QWidgetList stack;
        for (QObject* child : m_form->children())
            if (auto* widget = qobject_cast<QWidget*>(child))
                stack.append(widget);
        QCOMPARE(stack.indexOf(label(10)) + 1, stack.indexOf(picture()));
        QVERIFY(stack.indexOf(picture()) < stack.indexOf(label(11)));

        QVERIFY(!timer(1)->isEnabled());
        QCOMPARE(timer(1)->interval(), 300);
        QVERIFY(timer(2)->isEnabled());
        QCOMPARE(timer(2)->interval(), 700);
        QVERIFY(!timer(3)->isEnabled());
        QCOMPARE(timer(3)->interval(), 1000);
    }

    // A start centres the window by its outer size on the whole primary screen, parks all ten
    // labels, shows the time box's text as it is, and starts the countdown and the fall.
    void startCentresParksAndRuns()
    {
        m_settings.set(Setting::Time, "060");
        m_settings.set(Setting::Speed, "250");
        startThreeProblems();

        QVERIFY(m_form->isVisible());
        QVERIFY(internals().isHookInstalled());
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        QCOMPARE(m_form->frameGeometry().topLeft(),
            CentredTopLeft(screen, m_form->frameGeometry().size()));
        for (int i = 1; i <= 10; ++i)
            QCOMPARE(label(i)->y(), -50);
        QCOMPARE(label(9)->x(), 663);
        QCOMPARE(label(1)->text(), "5+7=");
        QCOMPARE(label(3)->text(), "9-2=");
        QCOMPARE(label(4)->text(), "Label1");
        QCOMPARE(label(14)->text(), "060");
        QVERIFY(timer(3)->isEnabled());
        QVERIFY(timer(1)->isEnabled());
        QCOMPARE(timer(1)->interval(), 250);
    }

    // A restart keeps the countdown's schedule, and the fall's too unless the speed changed.
    void restartRestartsFallOnlyForNewSpeed()
    {
        startThreeProblems();
        QSignalSpy fall(timer(1), &Timer::scheduleStarted);
        QSignalSpy countdown(timer(3), &Timer::scheduleStarted);
        type("4");
        press(vk::Enter);
        m_settings.set(Setting::Count, "1");
        m_form->startGame();
        QCOMPARE(fall.count(), 0);
        QCOMPARE(countdown.count(), 0);
        m_settings.set(Setting::Speed, "100");
        m_form->startGame();
        QCOMPARE(fall.count(), 1);
        QCOMPARE(countdown.count(), 0);
        QCOMPARE(internals().correctCount(), 0);
    }

    // A refused start reports through the caller and changes nothing: before the first game the
    // window stays hidden; a running game goes on at its speed.
    void refusedStartChangesNothing()
    {
        m_settings.set(Setting::Count, "");
        QVERIFY_THROWS_EXCEPTION(numora::Error, m_form->startGame());
        QVERIFY(m_form->isHidden());
        QVERIFY(!timer(3)->isEnabled());
        QVERIFY(!timer(1)->isEnabled());
        QVERIFY(!internals().isHookInstalled());

        m_settings.set(Setting::Count, "3");
        startThreeProblems();
        m_form->Timer3Timer();
        m_settings.set(Setting::Speed, "10");
        m_settings.set(Setting::Time, "soon");
        QVERIFY_THROWS_EXCEPTION(numora::Error, m_form->startGame());
        QCOMPARE(timer(1)->interval(), 300);
        QCOMPARE(label(14)->text(), "59");
        QCOMPARE(label(1)->text(), "5+7=");
    }

    // At exactly 0 the countdown stops both timers, parks the labels and tells the score; the
    // game also ends while its window is closed.
    void countdownEndsTheGame_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("window open") << false;
        QTest::newRow("window closed") << true;
    }
    void countdownEndsTheGame()
    {
        QFETCH(bool, closed);
        m_settings.set(Setting::Time, "2");
        startThreeProblems();
        if (closed) {
            m_form->close();
            QVERIFY(m_form->isHidden());
            QVERIFY(timer(1)->isEnabled());
        }
        m_form->Timer1Timer();
        type("12");
        press(vk::Enter);
        m_form->Timer3Timer();
        QCOMPARE(label(14)->text(), "1");
        QVERIFY(m_dialogs.messages.isEmpty());
        m_form->Timer3Timer();
        QCOMPARE(label(14)->text(), "0");
        QCOMPARE(m_dialogs.messages, QStringList { "答对问题1" });
        QVERIFY(!timer(3)->isEnabled());
        QVERIFY(!timer(1)->isEnabled());
        for (int i = 1; i <= 10; ++i)
            QCOMPARE(label(i)->y(), -50);
        QCOMPARE(m_form->isHidden(), closed);
    }

    // The fall moves the label widgets; a count box that does not convert is reported once, and
    // not at all while another box is open.
    void fallReportsBadCountOnce()
    {
        startThreeProblems();
        m_random.queue({ 3, 4, 5 });
        m_form->Timer1Timer();
        QCOMPARE(label(1)->y(), -47);
        QCOMPARE(label(3)->y(), -45);
        QCOMPARE(*internals().answer(2), "7");

        m_settings.set(Setting::Count, "3.");
        m_dialogs.boxOpen = true;
        m_form->Timer1Timer();
        m_dialogs.boxOpen = false;
        m_form->Timer1Timer();
        m_form->Timer1Timer();
        QCOMPARE(m_dialogs.errors, QStringList { "'3.' is not a valid integer value" });
        QCOMPARE(label(1)->y(), -47);
    }

    // Keys typed before the first show do nothing; after it, digits typed anywhere in the
    // program build the answer once per key-down and still reach their own widget.
    void everyKeyCountsOnce_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("sheet box") << "box";
        QTest::newRow("button") << "button";
        QTest::newRow("game window") << "game";
        QTest::newRow("through the window system") << "window";
    }
    void everyKeyCountsOnce()
    {
        QFETCH(QString, target);
        QWidget sheet;
        auto* column = new QVBoxLayout(&sheet);
        auto* panel = new QWidget(&sheet);
        column->addWidget(panel);
        auto* panelColumn = new QVBoxLayout(panel);
        auto* box = new QLineEdit(panel);
        auto* button = new QPushButton(QStringLiteral("出题"), panel);
        panelColumn->addWidget(box);
        panelColumn->addWidget(button);
        sheet.show();

        QTest::keyClick(box, Qt::Key_1);
        QCOMPARE(internals().typedAnswer(), "");
        startThreeProblems();
        box->clear();

        QWidget* receiver = target == "box" ? box
            : target == "button"            ? button
            : target == "game"              ? static_cast<QWidget*>(m_form.get())
                                            : nullptr;
        if (receiver) {
            QTest::keyClick(receiver, Qt::Key_1);
            QTest::keyClick(receiver, Qt::Key_Exclam, Qt::ShiftModifier); // no physical key here
            QTest::keyClick(receiver, Qt::Key_2, Qt::KeypadModifier);
            QTest::keyClick(receiver, Qt::Key_Minus);
        } else {
            QApplication::setActiveWindow(&sheet);
            button->setFocus();
            QTest::keyClick(sheet.windowHandle(), Qt::Key_1);
            QTest::keyClick(sheet.windowHandle(), Qt::Key_2, Qt::KeypadModifier);
            QTest::keyClick(sheet.windowHandle(), Qt::Key_Minus);
        }
        QCOMPARE(internals().typedAnswer(), "12-");
        QCOMPARE(label(12)->text(), "12-");
        if (target == "box")
            QCOMPARE(box->text(), "1!2-");
    }

    // An Enter whose count cannot be read is reported and goes no further; the typed answer
    // stays. Keys typed into an open box belong to it.
    void enterWithBadCountIsReportedAndStopped()
    {
        startThreeProblems();
        QLineEdit box;
        box.show();
        QSignalSpy returned(&box, &QLineEdit::returnPressed);
        QTest::keyClick(&box, Qt::Key_1);
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(returned.count(), 1);
        m_settings.set(Setting::Count, "");
        QTest::keyClick(&box, Qt::Key_1);
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(returned.count(), 1);
        QCOMPARE(m_dialogs.errors, QStringList { "'' is not a valid integer value" });
        QCOMPARE(internals().typedAnswer(), "1");
        QCOMPARE(label(12)->text(), "1");

        m_dialogs.boxOpen = true;
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClick(&box, Qt::Key_5);
        m_dialogs.boxOpen = false;
        QCOMPARE(m_dialogs.errors.size(), 1);
        QCOMPARE(internals().typedAnswer(), "1");
    }

    // A match shows the picture, animating at the highest speed, where the highest-numbered
    // matching label was, and sends the label below the window; Label12 keeps the typed text.
    void matchShowsPictureWhereTheLabelWas()
    {
        startThreeProblems();
        m_random.queue({ 10, 12, 14 });
        m_form->Timer1Timer();
        // The celebration tick wakes the program only while there is a picture to hide.
        QVERIFY(timer(2)->isIdle());
        type("7");
        press(vk::Enter);
        QCOMPARE(internals().correctCount(), 2);
        QVERIFY(picture()->isVisibleTo(m_form.get()));
        QVERIFY(!timer(2)->isIdle());
        QCOMPARE(picture()->pos(), QPoint(304, -36));
        QCOMPARE(picture()->size(), QSize(137, 65));
        QCOMPARE(label(2)->y(), outerHeight());
        QCOMPARE(label(3)->y(), outerHeight());
        QCOMPARE(label(12)->text(), "7");
        QCOMPARE(internals().typedAnswer(), "");

        CelebrationAnimation& celebration = internals().celebration();
        QVERIFY(celebration.isAnimating());
        QCOMPARE(celebration.speed(), 1000);
        QCOMPARE(internals().celebrationFrameCount(), 32);
        QCOMPARE(internals().celebrationFrameDuration(), 32);

        // The celebration tick works on the picture itself, also while the window is closed.
        m_form->close();
        m_form->Timer2Timer();
        QVERIFY(picture()->isHidden());
        QVERIFY(!celebration.isAnimating());
        QVERIFY(timer(2)->isIdle());
    }

    // Within one celebration period a second match moves the picture and its playback goes on;
    // after a celebration tick the next showing starts again at the first frame.
    void playbackRestartsOnlyAfterCelebrationTick()
    {
        m_settings.set(Setting::Count, "2");
        m_random.queueProblem(1, '+', 1);
        m_random.queueProblem(2, '+', 2);
        m_form->startGame();
        type("2");
        press(vk::Enter);
        CelebrationAnimation& celebration = internals().celebration();
        QCOMPARE(internals().celebrationFrameDuration(), 32);
        QCOMPARE(internals().celebrationFrame(), 0);
        const qint64 firstPicture = picture()->pixmap().cacheKey();
        QVERIFY(!picture()->pixmap().isNull());
        // The first picture lasts four frames; then the view shows the next one.
        QTRY_VERIFY(picture()->pixmap().cacheKey() != firstPicture);
        QVERIFY(internals().celebrationFrame() >= 4);
        const int frame = internals().celebrationFrame();
        type("4");
        press(vk::Enter);
        QCOMPARE(picture()->pos(), QPoint(168, -50));
        QVERIFY(internals().celebrationFrame() >= frame);

        m_form->Timer2Timer();
        m_form->Timer2Timer(); // a tick that finds the picture hidden does nothing
        QVERIFY(picture()->isHidden());
        QVERIFY(!celebration.isAnimating());
        m_random.queueProblem(1, '+', 1);
        m_random.queueProblem(2, '+', 2);
        m_form->startGame();
        type("2");
        press(vk::Enter);
        QVERIFY(celebration.isAnimating());
        QCOMPARE(internals().celebrationFrame(), 0);
        QCOMPARE(picture()->pixmap().cacheKey(), firstPicture);
    }

    // The falling labels copy kept pictures of their texts; the window must look exactly as it
    // does when every label draws its text anew: labels over one another, under the fixed
    // labels, cut off at the window's edges, and a problem wider than its label.
    void fallingLabelsLookAsDrawn()
    {
        const struct
        {
            int index;
            QPoint place;
            const char* text;
        } labels[] = { { 1, { 40, 100 }, "5+7=" }, { 2, { 100, 110 }, "2147483647*2147483647=" },
            { 3, { 120, 100 }, "" }, { 4, { 60, 475 }, "12-3=" }, { 5, { 500, -10 }, "30+30=" },
            { 6, { 900, 300 }, "17-9=" }, { 7, { 400, 540 }, "1+1=" } };
        for (const auto& [index, place, text] : labels) {
            internals().fallingLabel(index)->move(place);
            internals().fallingLabel(index)->setText(QString::fromLatin1(text));
        }
        const auto falling = [this](int index) {
            return qobject_cast<FallingProblemLabel*>(internals().fallingLabel(index));
        };

        QImage copied(m_form->size(), QImage::Format_RGB32);
        m_form->render(&copied);
        for (int i = 1; i <= 10; ++i)
            QVERIFY(falling(i)->lastPaintCopied());
        for (int i = 1; i <= 10; ++i)
            falling(i)->setPictureKept(false);
        QImage drawn(m_form->size(), QImage::Format_RGB32);
        m_form->render(&drawn);
        QVERIFY(!falling(1)->lastPaintCopied());
        QCOMPARE(copied, drawn);
    }

    // The picture covers the labels under it; its ground is the colour the window paints, so
    // that only the light shows and not its rectangle.
    void celebrationGroundIsTheWindowFace()
    {
        const QColor face = m_form->grab().toImage().pixelColor(900, 400);
        QImageReader reader(QStringLiteral(":/celebration.gif"));
        QCOMPARE(reader.imageCount(), 32);
        for (int frame = 0; frame < reader.imageCount(); ++frame) {
            const QImage image = reader.read();
            const int right = image.width() - 1;
            const int bottom = image.height() - 1;
            for (const QPoint corner :
                { QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom) })
                QCOMPARE(image.pixelColor(corner), face);
        }
    }

    // With the real boxes and timers: the report of a failed respawn waits until the fall tick
    // has returned, so the labels go on falling while it is open, and the ticks open no second
    // box.
    void fallGoesOnWhileReportIsOpen()
    {
        MessageBoxDialogs dialogs("Numora");
        numora::ClockSeededRandom random;
        m_settings.set(Setting::Speed, "5");
        TForm2 form(m_owner.get(), m_settings, random, dialogs, ".");
        form.startGame();
        m_settings.set(Setting::Minimum, "x"); // every respawn from now on fails

        const auto tops = [&form] {
            QList<int> result;
            for (int i = 1; i <= 3; ++i)
                result << GameWindowTesting(form).fallingLabel(i)->y();
            return result;
        };
        QString report;
        QList<int> topsWhenOpened;
        bool fellWhileOpen = false;
        int boxesAtOnce = 0;
        QDeadlineTimer giveUp;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, [&] {
            const QList<QMessageBox*> boxes = openBoxes();
            boxesAtOnce = std::max(boxesAtOnce, int(boxes.size()));
            if (boxes.isEmpty())
                return;
            if (report.isEmpty()) {
                report = boxes.front()->text();
                topsWhenOpened = tops();
                giveUp.setRemainingTime(5000);
                return;
            }
            fellWhileOpen = tops() != topsWhenOpened;
            if (fellWhileOpen || giveUp.hasExpired())
                boxes.front()->button(QMessageBox::Ok)->click();
        });
        poll.start();
        QTRY_VERIFY_WITH_TIMEOUT(!report.isEmpty() && !dialogs.isBoxOpen(), 20000);
        QCOMPARE(report, "'x' is not a valid integer value.");
        QVERIFY(fellWhileOpen);
        QCOMPARE(boxesAtOnce, 1);
    }

    // With the real boxes and timers: the countdown goes on while a report is open, so the game
    // ends on time under it, and the end message waits for the report to close.
    void countdownGoesOnWhileReportIsOpen()
    {
        MessageBoxDialogs dialogs("Numora");
        numora::ClockSeededRandom random;
        m_settings.set(Setting::Time, "2");
        TForm2 form(m_owner.get(), m_settings, random, dialogs, ".");
        form.startGame();
        dialogs.showError(QStringLiteral("Out of memory"));

        QLabel* remaining = form.findChild<QLabel*>(QStringLiteral("Label14"));
        QStringList shown; // each box's text, in the order they opened
        QString remainingWhenOpened;
        bool endedWhileOpen = false;
        int boxesAtOnce = 0;
        QDeadlineTimer giveUp;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, [&] {
            const QList<QMessageBox*> boxes = openBoxes();
            boxesAtOnce = std::max(boxesAtOnce, int(boxes.size()));
            if (boxes.isEmpty())
                return;
            QMessageBox* box = boxes.front();
            if (shown.isEmpty() || shown.back() != box->text()) {
                shown << box->text();
                if (shown.size() == 1) {
                    remainingWhenOpened = remaining->text();
                    giveUp.setRemainingTime(15000);
                }
            }
            if (shown.size() > 1) {
                box->button(QMessageBox::Ok)->click();
                return;
            }
            endedWhileOpen = remaining->text() == "0";
            if (endedWhileOpen || giveUp.hasExpired())
                box->button(QMessageBox::Ok)->click();
        });
        poll.start();
        QTRY_VERIFY_WITH_TIMEOUT(shown.size() == 2 && !dialogs.isBoxOpen(), 30000);
        QCOMPARE(remainingWhenOpened, "2");
        QVERIFY(endedWhileOpen);
        QCOMPARE(shown, QStringList({ "Out of memory.", "答对问题0" }));
        QCOMPARE(boxesAtOnce, 1);
    }
};

QTEST_MAIN(GameWindowTest)
#include "tst_game_window.moc"
