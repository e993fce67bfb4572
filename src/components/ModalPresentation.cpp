#include "components/ModalPresentation.h"

#include "components/Fade.h"
#include "components/MaskView.h"
#include "components/MaskWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QMetaObject>
#include <QScreen>

namespace components {

namespace {

std::unordered_map<const QWidget*, QPointer<MaskWindow>>& dialogWindows() {
    static std::unordered_map<const QWidget*, QPointer<MaskWindow>> windows;
    return windows;
}

QWidget* mainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(widget) != nullptr && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

// The view that holds a window's own content, if there is one.
QWidget* contentView(QWidget& window) {
    if (auto* main = qobject_cast<QMainWindow*>(&window)) {
        return main->centralWidget();
    }
    return &window;
}

// Utility windows and pop-ups come and go; a dialog over one would hide
// what it is about.
bool isPanel(const QWidget& window) {
    const Qt::WindowType type = window.windowType();
    return type == Qt::Tool || type == Qt::Popup || type == Qt::ToolTip;
}

MaskView* maskOf(const QWidget* view) {
    if (view == nullptr) {
        return nullptr;
    }
    const QObjectList& children = view->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if ((*child)->isWidgetType()) {
            return qobject_cast<MaskView*>(*child);
        }
    }
    return nullptr;
}

// The mask of the presentation the view takes part in: the one it sits on,
// the one it hosts on top, or the one on top of its window's content.
MaskView* presentingMask(QWidget& view) {
    if (auto* mask = qobject_cast<MaskView*>(view.parentWidget())) {
        return mask;
    }
    if (MaskView* mask = maskOf(&view)) {
        return mask;
    }
    return maskOf(contentView(*view.window()));
}

void centre(QWidget& window) {
    if (QScreen* screen = window.screen()) {
        const QRect visible = screen->availableGeometry();
        window.move(visible.x() + (visible.width() - window.width()) / 2,
                    visible.y() + (visible.height() - window.height()) / 2);
    }
}

// A dialog in a window that is hidden or minimised would wait for an answer
// nobody can give: the window comes back first.
void bringToFront(QWidget& window) {
    if (window.isMinimized()) {
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    }
    if (!window.isVisible()) {
        window.show();
    }
    window.raise();
    window.activateWindow();
}

} // namespace

void ModalPresentation::presentAsModalDialogIn(QWidget& view, QWidget* window, bool endEditing) {
    if (auto* mask = qobject_cast<MaskView*>(view.parentWidget()); mask && mask->isShowed()) {
        return;
    }
    QWidget* target = window != nullptr ? window->window() : QApplication::activeWindow();
    if (target == nullptr) {
        target = mainWindow();
    }
    QWidget* content = target != nullptr ? contentView(*target) : nullptr;
    if (content == nullptr || isPanel(*target)) {
        presentAsDialogInNewWindow(view, false, false);
        return;
    }
    bringToFront(*target);
    presentInside(*content, endEditing, view);
}

void ModalPresentation::presentInside(QWidget& content, bool endEditing, QWidget& view) {
    // The field the view gave the focus to while it was being made (a
    // sign-in's user name) takes it once the view shows, so that typing
    // starts there; ending the editing beneath must not take it away. Taken
    // before the view moves into the mask, which forgets it.
    QPointer<QWidget> wanted(view.focusWidget());
    auto* mask = new MaskView(&content);
    mask->host(view);
    mask->raise();
    mask->setShowed(true);
    mask->hide();
    QPointer<QWidget> edited(&content);
    Fade::fadeIn(*mask, fadeDuration, [edited, endEditing, wanted] {
        if (endEditing && edited) {
            ModalPresentation::endEditing(*edited);
        }
        if (wanted && wanted->isVisible()) {
            wanted->setFocus(Qt::OtherFocusReason);
        }
    });
}

QPointer<MaskWindow> ModalPresentation::presentAsDialogInNewWindow(QWidget& view, bool isModal,
                                                                   bool showCloseButton) {
    if (view.metaObject()->indexOfMethod("presentAsDialogInNewWindow(bool,bool)") >= 0) {
        QWidget* window = nullptr;
        QMetaObject::invokeMethod(&view, "presentAsDialogInNewWindow", Qt::DirectConnection,
                                  Q_RETURN_ARG(QWidget*, window), Q_ARG(bool, isModal),
                                  Q_ARG(bool, showCloseButton));
        return qobject_cast<MaskWindow*>(window);
    }
    return presentInNewWindow(view, isModal, showCloseButton);
}

QPointer<MaskWindow> ModalPresentation::presentInNewWindow(QWidget& view, bool isModal,
                                                           bool showCloseButton) {
    auto& windows = dialogWindows();
    if (const auto shown = windows.find(&view); shown != windows.end() && shown->second) {
        shown->second->raise();
        shown->second->activateWindow();
        return shown->second;
    }
    view.setMinimumSize(0, 0);
    auto* window = new MaskWindow(view);
    if (showCloseButton) {
        window->showCloseButton();
    }
    QObject::connect(window, &MaskWindow::hidden, window, [window, presented = &view] {
        auto& windows = dialogWindows();
        if (const auto entry = windows.find(presented);
            entry != windows.end() && entry->second == window) {
            windows.erase(entry);
        }
        window->deleteLater();
    });
    if (isModal) {
        QPointer<MaskWindow> modal(window);
        window->setWindowModality(Qt::ApplicationModal);
        window->show();
        centre(*window);
        window->raise();
        window->activateWindow();
        // Runs until the window is hidden: dismissed, closed, or taken away
        // with the application.
        QEventLoop loop;
        QObject::connect(window, &MaskWindow::hidden, &loop, &QEventLoop::quit);
        QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
        return modal;
    }
    window->show();
    centre(*window);
    window->raise();
    window->activateWindow();
    windows[&view] = window;
    return window;
}

void ModalPresentation::dismissModalDialog(QWidget& view) {
    dialogWindows().erase(&view);
    if (MaskView* mask = presentingMask(view); mask && mask->isShowed()) {
        mask->setShowed(false);
        QPointer<MaskView> fading(mask);
        Fade::fadeOut(*mask, fadeDuration, [fading] {
            if (fading) {
                fading->deleteLater();
            }
        });
        return;
    }
    if (auto* window = qobject_cast<MaskWindow*>(view.window())) {
        window->hide();
    }
}

void ModalPresentation::endEditing(QWidget& view) {
    if (QWidget* focused = view.window()->focusWidget()) {
        focused->clearFocus();
    }
}

const std::unordered_map<const QWidget*, QPointer<MaskWindow>>&
ModalPresentation::presentedDialogWindows() {
    return dialogWindows();
}

} // namespace components
