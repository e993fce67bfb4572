/*
 * Exposes a Button to assistive technologies through Qt's accessibility interface. When no
 * accessible name is set, the button's title serves as its name. A press action is listed ahead of
 * the widget's own actions and is carried out by clicking the button.
 */
#include "components/ButtonAccessibility.h"

#include "components/AccessibilityFactory.h"
#include "components/Button.h"

namespace components {

ButtonAccessibility::ButtonAccessibility(Button* button)
    : QAccessibleWidget(button, QAccessible::Button) {}

void ButtonAccessibility::install() {
    installAccessibility<Button, ButtonAccessibility>();
}

Button* ButtonAccessibility::button() const {
    return static_cast<Button*>(widget());
}

QString ButtonAccessibility::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        return button()->title();
    }
    return QAccessibleWidget::text(kind);
}

QStringList ButtonAccessibility::actionNames() const {
    // A screen reader's default action is the first: pressing, as for Qt's
    // own buttons, not taking the focus.
    return QStringList{pressAction()} << QAccessibleWidget::actionNames();
}

void ButtonAccessibility::doAction(const QString& action) {
    // A press goes through the button's own click path; any other action name is left to
    // QAccessibleWidget.
    if (action == pressAction()) {
        button()->performClick();
        return;
    }
    QAccessibleWidget::doAction(action);
}

} // namespace components
