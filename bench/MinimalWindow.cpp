// The smallest Qt Widgets program with a window of the installer's size: the
// peer that the installer's launch is measured against.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Minimal Window");
    window.resize(560, 420);
    window.show();
    return QApplication::exec();
}
