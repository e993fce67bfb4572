#pragma once

#include <QPointer>
#include <QString>
#include <functional>

class QShortcut;
class QWidget;

namespace components {

// The key that clicks a button from anywhere in its window while the window is
// active and the button visible: "\r" (Return, and the keypad's Enter),
// "\x1b" (Escape) or a key sequence such as "Ctrl+W". Empty for none.
class ButtonKeyEquivalent {
public:
    // Pressing the key runs `press` (which checks that the button is enabled).
    ButtonKeyEquivalent(QWidget& button, std::function<void()> press);
    ~ButtonKeyEquivalent();

    const QString& key() const { return key_; }
    void setKey(const QString& key);

private:
    QWidget& button_;
    std::function<void()> press_;
    QString key_;
    QPointer<QShortcut> shortcut_;
    QPointer<QShortcut> enterShortcut_;
};

} // namespace components
