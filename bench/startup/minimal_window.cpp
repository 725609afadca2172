// The least a Qt Widgets program does to show a window: what the program's start-up is measured
// against. Same client size as the main window, so both paint the same area.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal window"));
    window.setFixedSize(824, 671);
    window.show();
    return application.exec();
}
