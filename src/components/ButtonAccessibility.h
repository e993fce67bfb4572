#pragma once

#include <QAccessibleWidget>

namespace components {

class Button;

// What assistive technologies are told of a Button: a push button named by
// its title (unless given a name of its own) that can be pressed.
class ButtonAccessibility : public QAccessibleWidget {
public:
    explicit ButtonAccessibility(Button* button);

    // Makes every Button answer with this; once per process is enough.
    static void install();

    QString text(QAccessible::Text kind) const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

private:
    Button* button() const;
};

} // namespace components
