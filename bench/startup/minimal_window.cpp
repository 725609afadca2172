// SPDX-License-Identifier: GPL-3.0-or-later
// The least a Qt Widgets program does to show a window: what the program's start-up is measured
// against. Same client size as the main window, so both paint the same area. With --chinese it
// also shows one caption in Chinese, and so pays for loading a Chinese font as the program must.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const bool chinese = argc > 1 && QByteArray(argv[1]) == "--chinese";
    QWidget window;
    window.setWindowTitle(
        chinese ? QStringLiteral("Minimal Chinese window") : QStringLiteral("Minimal window"));
    window.setFixedSize(824, 671);
    if (chinese)
        new QLabel(QStringLiteral("出题"), &window);
    window.show();
    return application.exec();
}
