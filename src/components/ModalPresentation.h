#pragma once

#include <QPointer>
#include <unordered_map>

class QWidget;

namespace components {

class MaskWindow;

// Shows a view as a dialog and takes it away again: over a window's content,
// on a MaskView that keeps the window's own controls from being used while
// the application runs on; or, when there is no window to show it over, in a
// MaskWindow of its own, optionally application-modal. Main thread only.
//
// Presenting never takes ownership of the view: it is put back, hidden and
// without a parent, when its presentation ends.
class ModalPresentation {
public:
    static constexpr double fadeDuration = 0.3;

    // Shows the view centred over the window given, else over the active
    // window, else over the first visible main window; that window is shown,
    // restored from minimised and raised first. The mask fades in and,
    // when asked, editing in the window ends once it is in. Without a
    // suitable window the view gets a window of its own. Does nothing while
    // the view is already shown on a mask. Returns at once.
    static void presentAsModalDialogIn(QWidget& view, QWidget* window, bool endEditing);

    // Shows the view in a MaskWindow centred on the screen and returns the
    // window. Modal, the call returns only once the view was dismissed (the
    // window is then hidden and about to go). A view already shown this way
    // only brings its window to the front.
    //
    // A view may take over this step by declaring an invokable
    // `QWidget* presentAsDialogInNewWindow(bool isModal, bool showCloseButton)`
    // that ends in presentInNewWindow(); presenting it any other way still
    // runs its version.
    static QPointer<MaskWindow> presentAsDialogInNewWindow(QWidget& view, bool isModal,
                                                           bool showCloseButton);
    // The shared part of every new-window presentation.
    static QPointer<MaskWindow> presentInNewWindow(QWidget& view, bool isModal,
                                                   bool showCloseButton);

    // Ends the presentation the view takes part in: the dialog itself, the
    // view that hosts the mask, or any view of the dialog's window. Does
    // nothing when there is none.
    static void dismissModalDialog(QWidget& view);

    // Takes the keyboard focus from whatever has it in the view's window,
    // which ends any text editing there.
    static void endEditing(QWidget& view);

    // The windows of the views shown non-modally in windows of their own.
    static const std::unordered_map<const QWidget*, QPointer<MaskWindow>>& presentedDialogWindows();

private:
    static void presentInside(QWidget& content, bool endEditing, QWidget& view);
};

} // namespace components
