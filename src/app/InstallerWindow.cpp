#include "InstallerWindow.h"

InstallerWindow::InstallerWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle("Tavo Installer");
    setCentralWidget(new QWidget(this));
    resize(720, 480);
}
