#include "InstallerWindow.h"

#include "kit/Termination.h"

#include <QCloseEvent>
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

void InstallerWindow::closeEvent(QCloseEvent* event) {
    if (closing_ == Closing::hides) {
        QMainWindow::closeEvent(event);
        return;
    }
    // The window stays until the application ends; whether it does (the user
    // may be asked first) is the quit request's answer.
    event->ignore();
    kit::requestTermination();
}
