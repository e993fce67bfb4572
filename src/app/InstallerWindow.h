#pragma once

#include <QMainWindow>

// The installer's one window, whose size the user cannot change.
//
// What closing it means follows the desktop. Where an application lives on
// without windows (macOS, with its dock and its menu bar), closing only hides
// the window: the installer keeps running and launching it again brings this
// same window back. Elsewhere a hidden window could never be reached again, so
// closing it asks the application to quit, as "Quit" does.
class InstallerWindow : public QMainWindow {
    Q_OBJECT
public:
    enum class Closing { hides, quits };

    // This desktop's way.
    static constexpr Closing platformClosing =
#ifdef Q_OS_MACOS
        Closing::hides;
#else
        Closing::quits;
#endif

    explicit InstallerWindow(QWidget* parent = nullptr);

    // Shows the content and takes its size, which the user cannot change.
    void setContent(QWidget* content);

    Closing closing() const {
        return closing_;
    }
    void setClosing(Closing closing) {
        closing_ = closing;
    }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Closing closing_ = platformClosing;
};
