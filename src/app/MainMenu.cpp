/*
 * Builds a menu bar whose window actions act on whatever window the delegate reports at the moment
 * of the click, not the window the bar hangs on. Editing commands are replayed to the focused
 * widget as their standard key presses. About keeps a single non-modal box across clicks. Hide
 * either hides or minimises, following how the window closes. Quit and Bring All to Front go
 * straight to the delegate's slots.
 */
#include "MainMenu.h"

#include "AppDelegate.h"
#include "InstallerWindow.h"
#include "support/Environment.h"
#include "support/Localized.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>

namespace {

// An editing command goes to the focused widget as the key that asks for it, so
// any text field (line, multi-line, spin box) does it its own way.
void sendToFocusedWidget(QKeySequence::StandardKey command) {
    QWidget* focused = QApplication::focusWidget();
    const auto bindings = QKeySequence::keyBindings(command);
    // With no focused widget, or no key bound to the command on this platform, nothing is sent.
    if (!focused || bindings.isEmpty()) {
        return;
    }
    // Only the first key combination of the first binding is replayed; alternative bindings for
    // the same command are ignored.
    const QKeyCombination key = bindings.first()[0];
    QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
    QApplication::sendEvent(focused, &press);
}

void showAbout(QWidget* window) {
    // One box, brought forward again by later clicks.
    static QPointer<QMessageBox> shown;
    // The QPointer turns null once the box is closed and deleted, so the next click after that
    // builds a new box.
    if (shown) {
        shown->show();
        shown->raise();
        shown->activateWindow();
        return;
    }
    const auto& environment = support::Environment::current();
    auto* about = new QMessageBox(
        QMessageBox::NoIcon, support::localized("About Tavo Installer"),
        support::localized("Tavo Installer") + "\n" +
            support::localized("Version %@ (%@)", {QString::fromStdString(environment.appVersion),
                                                   QString::fromStdString(environment.appBuild)}),
        QMessageBox::Ok, window);
    // Qt's own title for the button is English.
    about->button(QMessageBox::Ok)->setText(support::localized("OK"));
    // Deleting on close is what empties the static pointer above.
    about->setAttribute(Qt::WA_DeleteOnClose);
    // Non-modal, so the installer window stays usable while the box is open.
    about->setWindowModality(Qt::NonModal);
    about->show();
    shown = about;
}

// "Hide" hides the window where the desktop brings a hidden window back (the
// dock); elsewhere nothing could, so it is minimised instead.
void putAway(QWidget& window) {
    // A window that is not an InstallerWindow falls back to the platform's default way of closing.
    const auto* installerWindow = qobject_cast<const InstallerWindow*>(&window);
    const InstallerWindow::Closing closing =
        installerWindow ? installerWindow->closing() : InstallerWindow::platformClosing;
    if (closing == InstallerWindow::Closing::hides) {
        window.hide();
    } else {
        window.showMinimized();
    }
}

} // namespace

QMenuBar* buildMainMenu(QMainWindow& window, AppDelegate& delegate) {
    auto* bar = new QMenuBar(&window);

    QMenu* application = bar->addMenu("Tavo Installer");
    // The window is the connection's context, so the connection ends with the window; delegate is
    // captured by reference and must outlive it.
    QObject::connect(application->addAction("About Tavo Installer"), &QAction::triggered, &window,
                     [&delegate] { showAbout(delegate.window()); });
    application->addSeparator();
    QObject::connect(application->addAction("Hide Tavo Installer"), &QAction::triggered, &window,
                     [&delegate] {
                         // With no window from the delegate, Hide does nothing; Minimize and Close
                         // below behave the same.
                         if (QWidget* shown = delegate.window()) {
                             putAway(*shown);
                         }
                     });
    application->addSeparator();
    QAction* quit = application->addAction("Quit Tavo Installer");
    quit->setShortcut(QKeySequence::Quit);
    // Quit goes to the delegate's terminate slot rather than closing the window.
    QObject::connect(quit, &QAction::triggered, &delegate, &AppDelegate::terminate);

    QMenu* edit = bar->addMenu("Edit");
    // A null title marks a separator, and its command is never read.
    const std::pair<const char*, QKeySequence::StandardKey> editing[] = {
        {"Undo", QKeySequence::Undo},
        {"Redo", QKeySequence::Redo},
        {nullptr, {}},
        {"Cut", QKeySequence::Cut},
        {"Copy", QKeySequence::Copy},
        {"Paste", QKeySequence::Paste},
        {"Delete", QKeySequence::Delete},
        {"Select All", QKeySequence::SelectAll},
    };
    for (const auto& [title, command] : editing) {
        if (!title) {
            edit->addSeparator();
            continue;
        }
        QAction* action = edit->addAction(title);
        // The shortcut is the same standard key that sendToFocusedWidget replays to the focused
        // widget.
        action->setShortcut(command);
        QObject::connect(action, &QAction::triggered, &window,
                         [command] { sendToFocusedWidget(command); });
    }

    QMenu* windowMenu = bar->addMenu("Window");
    QAction* minimize = windowMenu->addAction("Minimize");
    // Qt::CTRL stands for the Command key on macOS.
    minimize->setShortcut(Qt::CTRL | Qt::Key_M);
    QObject::connect(minimize, &QAction::triggered, &window, [&delegate] {
        if (QWidget* shown = delegate.window()) {
            shown->showMinimized();
        }
    });
    QAction* close = windowMenu->addAction("Close");
    close->setShortcut(QKeySequence::Close);
    QObject::connect(close, &QAction::triggered, &window, [&delegate] {
        if (QWidget* shown = delegate.window()) {
            // For an InstallerWindow, close() runs its closeEvent, so Close may hide the window or
            // ask the application to quit.
            shown->close();
        }
    });
    windowMenu->addSeparator();
    // Bring All to Front reuses the delegate's openWindow slot.
    QObject::connect(windowMenu->addAction("Bring All to Front"), &QAction::triggered, &delegate,
                     &AppDelegate::openWindow);

    // The window takes ownership of the bar; the returned pointer is valid only while the window
    // lives.
    window.setMenuBar(bar);
    return bar;
}
