#pragma once

#include <QMainWindow>

// The installer's one window. Closing it only hides it: the application keeps
// running, and launching the installer again brings this same window back.
class InstallerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit InstallerWindow(QWidget* parent = nullptr);

    // Shows the content and takes its size, which the user cannot change.
    void setContent(QWidget* content);
};
