#include "InstallerWindow.h"

#include <QLayout>

InstallerWindow::InstallerWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle("Tavo Installer");
    setCentralWidget(new QWidget(this));
    resize(720, 480);
}

void InstallerWindow::setContent(QWidget* content) {
    setCentralWidget(content);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}
