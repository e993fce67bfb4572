#include "components/KeyboardLinks.h"

#include "support/Palette.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>

namespace components {

namespace {

// What the label leaves out: it takes the focus from Tab without marking a
// link (the next Tab would), and opens its focused link on Return only.
class LinkKeys : public QObject {
public:
    explicit LinkKeys(QLabel& label) : QObject(&label), label_(label) {
        label.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::FocusIn) {
            markFirstLink(static_cast<const QFocusEvent&>(*event).reason());
            return false;
        }
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
            return false;
        }
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.key() != Qt::Key_Space || key.modifiers() != Qt::NoModifier) {
            return false;
        }
        if (type == QEvent::KeyPress && !key.isAutoRepeat()) {
            QKeyEvent open(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(watched, &open);
        }
        return true;
    }

private:
    // Once the label has taken the focus: the first link for Tab, the last
    // for Shift-Tab.
    void markFirstLink(Qt::FocusReason reason) {
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) {
            return;
        }
        const bool forward = reason == Qt::TabFocusReason;
        QMetaObject::invokeMethod(
            this,
            [this, forward] {
                if (label_.hasFocus()) {
                    QKeyEvent step(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                                   forward ? Qt::NoModifier : Qt::ShiftModifier);
                    QCoreApplication::sendEvent(&label_, &step);
                }
            },
            Qt::QueuedConnection);
    }

    QLabel& label_;
};

} // namespace

void makeLinksReachableByKeyboard(QLabel& label) {
    label.setFocusPolicy(Qt::TabFocus);
    label.setTextInteractionFlags(label.textInteractionFlags() | Qt::LinksAccessibleByKeyboard);
    // The label outlines the focused link in its text colour (its foreground
    // role's), which its rich text does not use: every part of that carries
    // its own colour.
    const support::Rgb accent = support::themeAccent();
    QPalette palette = label.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        for (const auto role : {QPalette::Text, QPalette::WindowText}) {
            palette.setColor(group, role, QColor(accent.red, accent.green, accent.blue));
        }
    }
    label.setPalette(palette);
    new LinkKeys(label);
}

} // namespace components
