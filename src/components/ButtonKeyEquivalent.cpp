/*
 * Turns a key string into Qt shortcuts parented to the button, each running the stored press
 * callback. setKey drops the old shortcuts before making the new ones.
 */
#include "components/ButtonKeyEquivalent.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <utility>

namespace components {

ButtonKeyEquivalent::ButtonKeyEquivalent(QWidget& button, std::function<void()> press)
    : button_(button), press_(std::move(press)) {}

ButtonKeyEquivalent::~ButtonKeyEquivalent() = default;

void ButtonKeyEquivalent::setKey(const QString& key) {
    if (key == key_) {
        return;
    }
    key_ = key;
    // Both pointers are QPointer, so deleting clears them. The Enter shortcut is made again only
    // for Return, so any other key leaves it null.
    delete shortcut_;
    delete enterShortcut_;
    if (key.isEmpty()) {
        return;
    }
    QKeySequence sequence;
    if (key == QStringLiteral("\r")) {
        sequence = QKeySequence(Qt::Key_Return);
        // The keypad's Enter counts as Return.
        enterShortcut_ = new QShortcut(QKeySequence(Qt::Key_Enter), &button_);
        QObject::connect(enterShortcut_, &QShortcut::activated, &button_, press_);
    } else if (key == QStringLiteral("\x1b")) {
        sequence = QKeySequence(Qt::Key_Escape);
    } else {
        sequence = QKeySequence(key);
    }
    shortcut_ = new QShortcut(sequence, &button_);
    QObject::connect(shortcut_, &QShortcut::activated, &button_, press_);
}

} // namespace components
