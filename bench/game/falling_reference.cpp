// SPDX-License-Identifier: GPL-3.0-or-later
// The least a Qt Widgets program does to show what the game shows with nobody answering: ten
// plain labels of the game's size and font size falling by 0 to 19 pixels every 300 ms in a
// window of the game's size, each back at the top with another problem once past the bottom,
// and a countdown label changed every second. What the game's CPU is measured against, in the
// same run, so that the figure can be read apart from how loaded the machine is.
#include <QApplication>
#include <QLabel>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>

#include <array>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Falling reference"));
    window.resize(984, 557);

    QFont font = window.font();
    font.setPixelSize(20);
    QRandomGenerator random(20261215);
    const auto problem = [&random] {
        return QStringLiteral("%1+%2=").arg(random.bounded(1, 31)).arg(random.bounded(1, 31));
    };
    constexpr std::array lefts { 40, 168, 304, 416, 536, 592, 8, 216, 663, 32 };
    std::array<QLabel*, lefts.size()> labels {};
    for (std::size_t i = 0; i < lefts.size(); ++i) {
        labels[i] = new QLabel(problem(), &window);
        labels[i]->setFont(font);
        labels[i]->setAlignment(Qt::AlignRight | Qt::AlignTop);
        labels[i]->setGeometry(lefts[i], 0, 150, 25);
    }
    auto* countdown = new QLabel(QStringLiteral("60"), &window);
    countdown->setGeometry(68, 480, 61, 19);

    QTimer fall;
    QObject::connect(&fall, &QTimer::timeout, [&] {
        for (QLabel* label : labels) {
            int top = label->y() + random.bounded(20);
            if (top > window.height()) {
                top = 0;
                label->setText(problem());
            }
            label->move(label->x(), top);
        }
    });
    QTimer tick;
    int remaining = 60;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        remaining = remaining > 0 ? remaining - 1 : 60;
        countdown->setText(QString::number(remaining));
    });
    fall.start(300);
    tick.start(1000);
    window.show();
    return application.exec();
}
